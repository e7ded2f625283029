// Helpers of the benchmarks that compile a program with qxc and time the
// runtime running it: where the tools are, building into a scratch folder,
// and timing a run in that folder.
#pragma once
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace qxbench {

// The folder holding qxc and qxrt (the benchmark programs live in bin/bench).
inline std::string toolDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(0, p.find_last_of('/') + 1) + "../";
}

inline int run(const std::string& cmd) { return std::system(cmd.c_str()); }

// Builds `source` into development-mode files in dir; flags go to qxc build.
inline bool buildProgram(const std::string& dir, const std::string& source, const std::string& flags = "") {
  run("rm -rf " + dir + " && mkdir -p " + dir);
  std::ofstream(dir + "/bench.qx") << source;
  return run(toolDir() + "qxc build " + dir + "/bench.qx --dev " + dir + (flags.empty() ? "" : " " + flags)) == 0;
}

// Runs the runtime on the program built in dir.
inline void runProgram(const std::string& dir) { run("cd " + dir + " && " + toolDir() + "qxrt > /dev/null 2>&1"); }

// The first line the program traced.
inline std::string firstTrace(const std::string& dir) {
  std::ifstream trace(dir + "/trace.log");
  std::string line;
  std::getline(trace, line);
  return line;
}

// Every line the program traced.
inline std::vector<std::string> traces(const std::string& dir) {
  std::ifstream trace(dir + "/trace.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(trace, line);) lines.push_back(line);
  return lines;
}

}  // namespace qxbench
