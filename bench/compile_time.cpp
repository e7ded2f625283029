// Benchmark: how qxc's compile time grows with the size of a program, for
// three shapes generated at 5,000 and 20,000 items: a chain of classes each
// inheriting the previous (each with a field and an override that reads
// the first class's field), functions of one module each calling the one
// before, and methods of one class each calling the one before. Four times
// the size may take at most 4.5 times as long (n log n), per shape.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_clock.h"
#include "compiled_program.h"

namespace {

std::string classChain(int n) {
  std::string s = "Class C0\n  Dim V0 As Integer\n  Function Get() As Integer\n    Return V0\n  End Function\nEnd Class\n";
  for (int i = 1; i < n; i++) {
    std::string k = std::to_string(i);
    s += "Class C" + k + " Inherits C" + std::to_string(i - 1) + "\n  Dim V" + k +
         " As Integer\n  Function Get() As Integer\n    Return V" + k + " + V0\n  End Function\nEnd Class\n";
  }
  return s + "Module M\n  Sub Main()\n    Dim c As New C" + std::to_string(n - 1) +
         "\n    Trace Str(c.Get())\n  End Sub\nEnd Module\n";
}

std::string moduleFunctions(int n) {
  std::string s = "Module M\n  Function F0(x As Integer) As Integer\n    Return x\n  End Function\n";
  for (int i = 1; i < n; i++) {
    std::string k = std::to_string(i);
    s += "  Function F" + k + "(x As Integer) As Integer\n    Return F" + std::to_string(i - 1) + "(x) + " + k +
         "\n  End Function\n";
  }
  return s + "  Sub Main()\n    Trace Str(F" + std::to_string(n - 1) + "(1))\n  End Sub\nEnd Module\n";
}

std::string classMethods(int n) {
  std::string s = "Class K\n  Dim N As Integer\n  Function M0(x As Integer) As Integer\n    Return x + N\n  End Function\n";
  for (int i = 1; i < n; i++) {
    std::string k = std::to_string(i);
    s += "  Function M" + k + "(x As Integer) As Integer\n    Return M" + std::to_string(i - 1) + "(x) + " + k +
         "\n  End Function\n";
  }
  return s + "End Class\nModule Main\n  Sub Main()\n    Dim k As New K\n    Trace Str(k.M" + std::to_string(n - 1) +
         "(1))\n  End Sub\nEnd Module\n";
}

// Best time of `qxc compile` on source over three runs; negative when it fails.
double compileTime(const std::string& dir, const std::string& name, const std::string& source) {
  std::string path = dir + "/" + name + ".qx";
  std::ofstream(path) << source;
  std::string cmd = qxbench::toolDir() + "qxc compile " + path + " -o " + dir + "/" + name + ".s";
  bool ok = true;
  double t = qxbench::best(3, [&] { ok = ok && qxbench::run(cmd) == 0; });
  return ok ? t : -1;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/qx-bench-compile-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string work = tmpl;
  const struct {
    const char* name;
    std::string (*generate)(int);
  } shapes[] = {{"classes", classChain}, {"functions", moduleFunctions}, {"methods", classMethods}};
  bool ok = true;
  for (const auto& shape : shapes) {
    double small = compileTime(work, std::string(shape.name) + "5k", shape.generate(5000));
    double large = compileTime(work, std::string(shape.name) + "20k", shape.generate(20000));
    if (small < 0 || large < 0) {
      std::fprintf(stderr, "compile_time: qxc compile failed on the %s\n", shape.name);
      ok = false;
      continue;
    }
    std::string what = std::string("qxc compile, 20,000 ") + shape.name;
    qxbench::report(what.c_str(), large, small, "5,000");
    std::printf("  -> growth for 4x the %s: %.2fx (goal: at most 4.5x)\n", shape.name, large / small);
  }
  qxbench::run("rm -rf " + work);
  return ok ? 0 : 1;
}
