// Benchmark: an integer and string loop compiled by qxc and run by the
// runtime, against the same algorithm in C compiled by gcc at -O0, -O1 and
// -O2, all measured in this run. The compiled program times its loops
// itself; it is also built with qxc -O0 to show what qxc's optimisations
// gain, and without the line table to show that the table costs the loops
// nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_clock.h"
#include "compiled_program.h"
#include "core/strings.h"

extern "C" {
QxString* StringChr(int32_t code);
int32_t StringLen(QxString* s);
QxString* StringMid2(QxString* s, int32_t start);
}

namespace {

constexpr int kIntLoops = 3000000;
constexpr int kStringLoops = 100000;

// The program, with the loop counts substituted. It times its two loops
// itself (Microseconds) and traces the results, then the microseconds of
// the integer loop and of the string loop, so that process start-up under
// a loaded machine does not enter the figures.
std::string program(int intLoops, int stringLoops) {
  return "Module Bench\n"
         "  Sub Main()\n"
         "    Dim i, acc As Integer\n"
         "    Dim t0 As Double = Microseconds\n"
         "    For i = 1 To " + std::to_string(intLoops) + "\n"
         "      acc = acc + (i * 7) Mod 13\n"
         "      If acc > 1000000 Then acc = acc - 1000000\n"
         "    Next\n"
         "    Dim t1 As Double = Microseconds\n"
         "    Dim s As String\n"
         "    For i = 1 To " + std::to_string(stringLoops) + "\n"
         "      s = s + Chr(65 + i Mod 26)\n"
         "      If Len(s) > 200 Then s = Mid(s, 100)\n"
         "    Next\n"
         "    Dim t2 As Double = Microseconds\n"
         "    Trace Str(acc) + \" \" + Str(Len(s))\n"
         "    Trace Format(t1 - t0, \"0\")\n"
         "    Trace Format(t2 - t1, \"0\")\n"
         "    Quit\n"
         "  End Sub\n"
         "End Module\n";
}

// The same algorithm in C, compiled at the optimisation level given.
#define QX_C_LOOPS(level, suffix)                                   \
  __attribute__((noipa, optimize(level))) int cIntegers##suffix(int n) { \
    int acc = 0;                                                    \
    for (int i = 1; i <= n; i++) {                                  \
      acc = acc + (i * 7) % 13;                                     \
      if (acc > 1000000) acc = acc - 1000000;                       \
    }                                                               \
    return acc;                                                     \
  }                                                                 \
  __attribute__((noipa, optimize(level))) int cStrings##suffix(int n) {  \
    QxString* s = nullptr;                                          \
    for (int i = 1; i <= n; i++) {                                  \
      QxString* c = StringChr(65 + i % 26);                         \
      QxString* t = RuntimeAddString(s, c);                         \
      RuntimeUnlockString(c);                                       \
      RuntimeUnlockString(s);                                       \
      s = t;                                                        \
      if (StringLen(s) > 200) {                                     \
        QxString* m = StringMid2(s, 100);                           \
        RuntimeUnlockString(s);                                     \
        s = m;                                                      \
      }                                                             \
    }                                                               \
    int len = StringLen(s);                                         \
    RuntimeUnlockString(s);                                         \
    return len;                                                     \
  }
QX_C_LOOPS("O0", )
QX_C_LOOPS("O1", O1)
QX_C_LOOPS("O2", O2)

// Builds the program into development-mode files in dir (flags: qxc's).
bool build(const std::string& dir, int intLoops, int stringLoops, const std::string& flags = "") {
  return qxbench::buildProgram(dir, program(intLoops, stringLoops), flags);
}

// Line n (from 1) that the program in dir traced.
std::string traceLine(const std::string& dir, int n) {
  std::ifstream trace(dir + "/trace.log");
  std::string line;
  for (int i = 0; i < n && std::getline(trace, line); i++) {
  }
  return line;
}

// Runs the program in dir and lowers the best integer and string loop
// times (seconds) by what it reported.
void runTimed(const std::string& dir, double& ints, double& strings) {
  qxbench::runProgram(dir);
  ints = std::min(ints, std::atof(traceLine(dir, 2).c_str()) * 1e-6);
  strings = std::min(strings, std::atof(traceLine(dir, 3).c_str()) * 1e-6);
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/qx-bench-loop-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string work = tmpl;
  double t0 = qxbench::now();
  if (!build(work + "/full", kIntLoops, kStringLoops) || !build(work + "/plain", kIntLoops, kStringLoops, "-O0") ||
      !build(work + "/nolines", kIntLoops, kStringLoops, "--no-line-table")) {
    std::fprintf(stderr, "compiled_loop: qxc build failed\n");
    return 1;
  }
  double compileTime = (qxbench::now() - t0) / 3;
  double ints = 1e30, strings = 1e30, plainInts = 1e30, plainStrings = 1e30, bareInts = 1e30, bareStrings = 1e30;
  for (int round = 0; round < 5; round++) {
    runTimed(work + "/full", ints, strings);
    runTimed(work + "/plain", plainInts, plainStrings);
    runTimed(work + "/nolines", bareInts, bareStrings);
  }
  volatile int sink = 0;
  double c = qxbench::best(3, [&] { sink = sink + cIntegers(kIntLoops) + cStrings(kStringLoops); });
  double c1 = qxbench::best(3, [&] { sink = sink + cIntegersO1(kIntLoops) + cStringsO1(kStringLoops); });
  double c2 = qxbench::best(3, [&] { sink = sink + cIntegersO2(kIntLoops) + cStringsO2(kStringLoops); });
  double ci = qxbench::best(3, [&] { sink = sink + cIntegers(kIntLoops); });
  double ci1 = qxbench::best(3, [&] { sink = sink + cIntegersO1(kIntLoops); });
  double ci2 = qxbench::best(3, [&] { sink = sink + cIntegersO2(kIntLoops); });
  std::string expected = std::to_string(cIntegers(kIntLoops)) + " " + std::to_string(cStrings(kStringLoops));
  std::string got = traceLine(work + "/full", 1), gotPlain = traceLine(work + "/plain", 1);
  double ours = ints + strings;
  qxbench::report("3M integer + 100k string iterations, compiled by qxc", ours, c, "C at -O0");
  qxbench::report("  the same against", ours, c1, "C at -O1");
  qxbench::report("  the same against", ours, c2, "C at -O2");
  qxbench::report("3M integer iterations alone, compiled by qxc", ints, ci, "C at -O0");
  qxbench::report("  the same against", ints, ci1, "C at -O1");
  qxbench::report("  the same against", ints, ci2, "C at -O2");
  qxbench::report("  the same built with qxc -O0 (counter in memory)", plainInts, ints, "optimised");
  qxbench::report("both loops, with the line table", ints + strings, bareInts + bareStrings, "without");
  std::printf("  -> both loops take %.2fx gcc -O0 (goal: at most 1x), %.2fx -O1, %.2fx -O2; results %s / %s / %s\n",
              ours / c, ours / c1, ours / c2, got.c_str(), gotPlain.c_str(), expected.c_str());
  std::printf("  -> the integer loop takes %.2fx gcc -O0, %.2fx -O1, %.2fx -O2; without qxc's optimisations %.2fx\n",
              ints / ci, ints / ci1, ints / ci2, plainInts / ints);
  std::printf("  -> with the line table the loops take %.2fx their time without it (goal: 1x)\n",
              (ints + strings) / (bareInts + bareStrings));
  std::printf("  -> qxc build of the benchmark program: %.1f ms\n", compileTime * 1e3);
  qxbench::run("rm -rf " + work);
  return got == expected && gotPlain == expected ? 0 : 1;
}
