// Benchmark: the cost of the stack check on entry to every compiled
// function. The same call-heavy program (a doubly recursive Fibonacci) is
// built with and without the check and both are run alternately in this
// run; each time is that of a run minus a run with no work, so that start-up
// cancels. gcc -O0 on the same algorithm is printed for scale.
#include <cstdio>
#include <string>

#include "bench_clock.h"
#include "compiled_program.h"

namespace {

constexpr int kN = 32;

std::string program(int n) {
  return "Module Bench\n"
         "  Function Fib(n As Integer) As Integer\n"
         "    If n < 2 Then Return n\n"
         "    Return Fib(n - 1) + Fib(n - 2)\n"
         "  End Function\n"
         "  Sub Main()\n"
         "    Trace Str(Fib(" + std::to_string(n) + "))\n"
         "    Quit\n"
         "  End Sub\n"
         "End Module\n";
}

__attribute__((optimize("O0"))) int cFib(int n) { return n < 2 ? n : cFib(n - 1) + cFib(n - 2); }

}  // namespace

int main() {
  char tmpl[] = "/tmp/qx-bench-stack-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string work = tmpl;
  if (!qxbench::buildProgram(work + "/checked", program(kN)) ||
      !qxbench::buildProgram(work + "/unchecked", program(kN), "--no-stack-check") ||
      !qxbench::buildProgram(work + "/empty", program(0))) {
    std::fprintf(stderr, "stack_check: qxc build failed\n");
    return 1;
  }
  double checked = 0, unchecked = 0;
  qxbench::bestPair(
      5, [&] { qxbench::runProgram(work + "/checked"); }, [&] { qxbench::runProgram(work + "/unchecked"); }, checked,
      unchecked);
  double empty = qxbench::best(5, [&] { qxbench::runProgram(work + "/empty"); });
  volatile int sink = 0;
  double c = qxbench::best(5, [&] { sink = sink + cFib(kN); });
  std::string expected = std::to_string(cFib(kN));
  std::string gotChecked = qxbench::firstTrace(work + "/checked");
  std::string gotUnchecked = qxbench::firstTrace(work + "/unchecked");
  qxbench::report("Fib(32), 7M calls, with the stack check", checked - empty, unchecked - empty, "without");
  std::printf("  -> with the check %.2fx the time without; %.2fx gcc -O0 (%.3f ms); results %s / %s / %s\n",
              (checked - empty) / (unchecked - empty), (checked - empty) / c, c * 1e3, gotChecked.c_str(),
              gotUnchecked.c_str(), expected.c_str());
  qxbench::run("rm -rf " + work);
  return gotChecked == expected && gotUnchecked == expected ? 0 : 1;
}
