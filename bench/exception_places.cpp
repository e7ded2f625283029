// Benchmark: what the line table costs. A compiled program raises and
// catches 100,000 exceptions (through one call, so that the raise walks a
// compiled caller), built with and without the image's line table, run
// alternately in this run; then 10,000 raises whose handler also reads
// e.Stack (the places turned into text). With the table a raise keeps its
// callers' return addresses; the lookup happens only when Stack is read.
// The compiled loop without exceptions is measured by compiled_loop, also
// with and without the table.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_clock.h"
#include "compiled_program.h"

namespace {

constexpr int kRaises = 100000;
constexpr int kStackReads = 10000;

// Raises `raises` times, then `reads` times reading e.Stack; traces the
// counts, then the microseconds of each part.
std::string program() {
  return "Module Bench\n"
         "  Sub Fail(n As Integer)\n"
         "    If n >= 0 Then Raise New OutOfBoundsException\n"
         "  End Sub\n"
         "  Sub Main()\n"
         "    Dim i, caught, chars As Integer\n"
         "    Dim t0 As Double = Microseconds\n"
         "    For i = 1 To " + std::to_string(kRaises) + "\n"
         "      Try\n"
         "        Fail i\n"
         "      Catch e As OutOfBoundsException\n"
         "        caught = caught + 1\n"
         "      End Try\n"
         "    Next\n"
         "    Dim t1 As Double = Microseconds\n"
         "    For i = 1 To " + std::to_string(kStackReads) + "\n"
         "      Try\n"
         "        Fail i\n"
         "      Catch e As OutOfBoundsException\n"
         "        chars = chars + Len(e.Stack)\n"
         "      End Try\n"
         "    Next\n"
         "    Dim t2 As Double = Microseconds\n"
         "    Trace Str(caught) + \" \" + Str(chars)\n"
         "    Trace Format(t1 - t0, \"0\")\n"
         "    Trace Format(t2 - t1, \"0\")\n"
         "    Quit\n"
         "  End Sub\n"
         "End Module\n";
}

struct Times {
  double raises = 1e30, reads = 1e30;
  std::string counts;
};

void runTimed(const std::string& dir, Times& t) {
  qxbench::runProgram(dir);
  auto lines = qxbench::traces(dir);
  if (lines.size() < 3) return;
  t.counts = lines[0];
  t.raises = std::min(t.raises, std::atof(lines[1].c_str()) * 1e-6);
  t.reads = std::min(t.reads, std::atof(lines[2].c_str()) * 1e-6);
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/qx-bench-raise-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string work = tmpl;
  if (!qxbench::buildProgram(work + "/lines", program()) ||
      !qxbench::buildProgram(work + "/bare", program(), "--no-line-table")) {
    std::fprintf(stderr, "exception_places: qxc build failed\n");
    return 1;
  }
  Times lines, bare;
  for (int round = 0; round < 5; round++) {
    runTimed(work + "/lines", lines);
    runTimed(work + "/bare", bare);
  }
  qxbench::report("100k raise + catch, with the line table", lines.raises, bare.raises, "without");
  qxbench::report("10k raise + catch + e.Stack, with the line table", lines.reads, bare.reads, "without");
  std::printf("  -> a raise and catch takes %.2f us with the table, %.2f us without (%.2fx); reading e.Stack adds %.2f us\n",
              lines.raises / kRaises * 1e6, bare.raises / kRaises * 1e6, lines.raises / bare.raises,
              (lines.reads / kStackReads - lines.raises / kRaises) * 1e6);
  std::printf("  -> results: %s with the table, %s without\n", lines.counts.c_str(), bare.counts.c_str());
  qxbench::run("rm -rf " + work);
  // With the table each Stack names Main.Fail and Main.Main; without, it is empty.
  bool ok = lines.counts.rfind("100000 ", 0) == 0 && bare.counts == "100000 0" && lines.counts != bare.counts;
  return ok ? 0 : 1;
}
