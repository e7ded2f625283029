// Benchmark: an integer and string loop compiled by qxc and run by the
// runtime, against the same algorithm in C compiled without optimisation
// (gcc -O0), both measured in this run. The compiled program's time is
// that of a run of the loop minus a run of the same program with no
// iterations, so that process start-up and runtime initialisation cancel.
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

__attribute__((optimize("O0"))) int cIntegers(int n) {
  int acc = 0;
  for (int i = 1; i <= n; i++) {
    acc = acc + (i * 7) % 13;
    if (acc > 1000000) acc = acc - 1000000;
  }
  return acc;
}

__attribute__((optimize("O0"))) int cStrings(int n) {
  QxString* s = nullptr;
  for (int i = 1; i <= n; i++) {
    QxString* c = StringChr(65 + i % 26);
    QxString* t = RuntimeAddString(s, c);
    RuntimeUnlockString(c);
    RuntimeUnlockString(s);
    s = t;
    if (StringLen(s) > 200) {
      QxString* m = StringMid2(s, 100);
      RuntimeUnlockString(s);
      s = m;
    }
  }
  int len = StringLen(s);
  RuntimeUnlockString(s);
  return len;
}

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
  std::string expected = std::to_string(cIntegers(kIntLoops)) + " " + std::to_string(cStrings(kStringLoops));
  std::string got = qxbench::firstTrace(work + "/full");
  qxbench::report("3M integer + 100k string iterations, compiled by qxc", full - empty, c, "C at -O0");
  std::printf("  -> compiled code takes %.2fx the time of gcc -O0 (goal: within 2x); results %s / %s\n",
              (full - empty) / c, got.c_str(), expected.c_str());
  std::printf("  -> qxc build of the benchmark program: %.1f ms\n", compileTime * 1e3);
  qxbench::run("rm -rf " + work);
  return got == expected ? 0 : 1;
}
