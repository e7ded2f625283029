// Running another program and waiting for it: the assembler for qxc build,
// the built program for qxc run.
#pragma once
#include <string>
#include <vector>

namespace qxc {

// Runs argv (argv[0] looked up in PATH unless it names a folder) and
// returns its exit status, 128 + the signal's number when a signal ended
// it, or -1 when it could not be started.
int runChild(const std::vector<std::string>& argv);

}  // namespace qxc
