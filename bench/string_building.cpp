// Benchmark: building a String by appending 10-byte pieces in a loop (s = s + piece),
// compiled by qxc and run by the runtime, against std::string appends of the
// same pieces, both measured in this run. The compiled program's time is that
// of a run with the appends minus a run with none, so that process start-up
// and runtime initialisation cancel.
#include <cstdio>
#include <string>

#include "bench_clock.h"
#include "compiled_program.h"

namespace {

constexpr int kPieces = 1000000;
const char kPiece[] = "0123456789";  // 10 bytes

std::string program(int pieces) {
  return "Module Bench\n"
         "  Sub Main()\n"
         "    Dim s As String\n"
         "    Dim i As Integer\n"
         "    For i = 1 To " + std::to_string(pieces) + "\n"
         "      s = s + \"" + kPiece + "\"\n"
         "    Next\n"
         "    Trace Len(s)\n"
         "    Quit\n"
         "  End Sub\n"
         "End Module\n";
}

size_t cppAppends(int pieces) {
  std::string s;
  for (int i = 1; i <= pieces; i++) s += kPiece;
  return s.size();
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/qx-bench-append-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string work = tmpl;
  if (!qxbench::buildProgram(work + "/full", program(kPieces)) || !qxbench::buildProgram(work + "/empty", program(0))) {
    std::fprintf(stderr, "string_building: qxc build failed\n");
    return 1;
  }
  double full = qxbench::best(5, [&] { qxbench::runProgram(work + "/full"); });
  double empty = qxbench::best(5, [&] { qxbench::runProgram(work + "/empty"); });
  volatile size_t sink = 0;
  double cpp = qxbench::best(3, [&] { sink = sink + cppAppends(kPieces); });
  std::string got = qxbench::firstTrace(work + "/full");
  std::string expected = std::to_string(cppAppends(kPieces));
  qxbench::report("1M appends of 10 bytes (s = s + piece), compiled by qxc", full - empty, cpp, "std::string +=");
  std::printf("  -> compiled appends take %.2fx the time of std::string (goal: within 2x); lengths %s / %s\n",
              (full - empty) / cpp, got.c_str(), expected.c_str());
  qxbench::run("rm -rf " + work);
  return got == expected ? 0 : 1;
}
