// Benchmark: an integer and string loop compiled by qxc and run by the
// runtime, against the same algorithm in C compiled by gcc at -O0, -O1 and
// -O2, all measured in this run. The compiled program's time is that of a
// run of the loop minus a run of the same program with no iterations, so
// that process start-up and runtime initialisation cancel.
#include <cstdio>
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

// The program, with the loop counts substituted.
std::string program(int intLoops, int stringLoops) {
  return "Module Bench\n"
         "  Sub Main()\n"
         "    Dim i, acc As Integer\n"
         "    For i = 1 To " + std::to_string(intLoops) + "\n"
         "      acc = acc + (i * 7) Mod 13\n"
         "      If acc > 1000000 Then acc = acc - 1000000\n"
         "    Next\n"
         "    Dim s As String\n"
         "    For i = 1 To " + std::to_string(stringLoops) + "\n"
         "      s = s + Chr(65 + i Mod 26)\n"
         "      If Len(s) > 200 Then s = Mid(s, 100)\n"
         "    Next\n"
         "    Trace Str(acc) + \" \" + Str(Len(s))\n"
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

// Builds the program into development-mode files in dir.
bool build(const std::string& dir, int intLoops, int stringLoops) {
  return qxbench::buildProgram(dir, program(intLoops, stringLoops));
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/qx-bench-loop-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string work = tmpl;
  double t0 = qxbench::now();
  if (!build(work + "/full", kIntLoops, kStringLoops) || !build(work + "/empty", 0, 0)) {
    std::fprintf(stderr, "compiled_loop: qxc build failed\n");
    return 1;
  }
  double compileTime = (qxbench::now() - t0) / 2;
  double full = qxbench::best(3, [&] { qxbench::runProgram(work + "/full"); });
  double empty = qxbench::best(3, [&] { qxbench::runProgram(work + "/empty"); });
  volatile int sink = 0;
  double c = qxbench::best(3, [&] { sink = sink + cIntegers(kIntLoops) + cStrings(kStringLoops); });
  double c1 = qxbench::best(3, [&] { sink = sink + cIntegersO1(kIntLoops) + cStringsO1(kStringLoops); });
  double c2 = qxbench::best(3, [&] { sink = sink + cIntegersO2(kIntLoops) + cStringsO2(kStringLoops); });
  double ci = qxbench::best(3, [&] { sink = sink + cIntegers(kIntLoops); });
  double ci1 = qxbench::best(3, [&] { sink = sink + cIntegersO1(kIntLoops); });
  double ci2 = qxbench::best(3, [&] { sink = sink + cIntegersO2(kIntLoops); });
  std::string expected = std::to_string(cIntegers(kIntLoops)) + " " + std::to_string(cStrings(kStringLoops));
  std::string got = qxbench::firstTrace(work + "/full");
  double ours = full - empty;
  qxbench::report("3M integer + 100k string iterations, compiled by qxc", ours, c, "C at -O0");
  qxbench::report("  the same against", ours, c1, "C at -O1");
  qxbench::report("  the same against", ours, c2, "C at -O2");
  std::printf("  -> compiled code takes %.2fx the time of gcc -O0 (goal: at most 1x), %.2fx of -O1, %.2fx of -O2;"
              " results %s / %s\n",
              ours / c, ours / c1, ours / c2, got.c_str(), expected.c_str());
  std::printf("  -> the integer loop alone in C: -O0 %.3f ms, -O1 %.3f ms, -O2 %.3f ms\n", ci * 1e3, ci1 * 1e3,
              ci2 * 1e3);
  std::printf("  -> qxc build of the benchmark program: %.1f ms\n", compileTime * 1e3);
  qxbench::run("rm -rf " + work);
  return got == expected ? 0 : 1;
}
