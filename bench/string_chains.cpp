// Benchmark: building a String with a chain of appends per round,
// s = s + Str(i) + ",", compiled by qxc and run by the runtime, at 100,000
// and 200,000 rounds: the growth ratio (linear is about 2) and the time
// against the same work with std::string, all measured in this run. The
// compiled program times its loop itself, so that process start-up does
// not enter the figures.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "compiled_program.h"

namespace {

std::string program(int rounds) {
  return "Module Bench\n"
         "  Sub Main()\n"
         "    Dim s As String\n"
         "    Dim i As Integer\n"
         "    Dim t0 As Double = Microseconds\n"
         "    For i = 1 To " + std::to_string(rounds) + "\n"
         "      s = s + Str(i) + \",\"\n"
         "    Next\n"
         "    Dim t1 As Double = Microseconds\n"
         "    Trace Str(Len(s))\n"
         "    Trace Format(t1 - t0, \"0\")\n"
         "    Quit\n"
         "  End Sub\n"
         "End Module\n";
}

size_t cppChain(int rounds) {
  std::string s;
  for (int i = 1; i <= rounds; i++) {
    s += std::to_string(i);
    s += ",";
  }
  return s.size();
}

// Best loop time (seconds) of the program in dir over `runs` runs; its length in `length`.
double compiledTime(const std::string& dir, int runs, std::string& length) {
  double best = 1e30;
  for (int r = 0; r < runs; r++) {
    qxbench::runProgram(dir);
    std::vector<std::string> lines = qxbench::traces(dir);
    if (lines.size() < 2) return 1e30;
    length = lines[0];
    best = std::min(best, std::atof(lines[1].c_str()) * 1e-6);
  }
  return best;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/qx-bench-chains-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string work = tmpl;
  const int sizes[] = {100000, 200000};
  double ours[2], cpp[2];
  bool ok = true;
  for (int k = 0; k < 2; k++) {
    std::string dir = work + "/n" + std::to_string(sizes[k]);
    if (!qxbench::buildProgram(dir, program(sizes[k]))) {
      std::fprintf(stderr, "string_chains: qxc build failed\n");
      return 1;
    }
    std::string length;
    ours[k] = compiledTime(dir, 5, length);
    volatile size_t sink = 0;
    cpp[k] = qxbench::best(5, [&] { sink = sink + cppChain(sizes[k]); });
    std::string expected = std::to_string(cppChain(sizes[k]));
    ok = ok && length == expected;
    std::string what = std::to_string(sizes[k] / 1000) + "k rounds of s = s + Str(i) + \",\", compiled by qxc";
    qxbench::report(what.c_str(), ours[k], cpp[k], "std::string +=");
    std::printf("  -> lengths %s / %s\n", length.c_str(), expected.c_str());
  }
  std::printf("  -> growth from 100k to 200k rounds: %.2fx (linear: about 2); std::string %.2fx\n", ours[1] / ours[0],
              cpp[1] / cpp[0]);
  std::printf("  -> at 200k rounds the compiled chain takes %.2fx the time of std::string (goal: within 2x)\n",
              ours[1] / cpp[1]);
  qxbench::run("rm -rf " + work);
  return ok ? 0 : 1;
}
