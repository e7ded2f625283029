// The options that `qxc build` and `qxc run` share (runtime, plug-ins,
// code generation, line table, debugging), in one table for both.
#pragma once
#include <string>
#include <vector>

#include "command.h"
#include "program_build.h"

namespace qxc {

// own followed by the shared options; `forRun` leaves out --debug, whose
// files qxc run would only throw away.
std::vector<Option> withBuildOptions(std::vector<Option> own, bool forRun = false);

// Reads the shared options and the one input; false (after a message
// naming `command`) when the input is missing or more than one is given.
bool readBuildSettings(const char* command, const ParsedArgs& args, BuildSettings& s);

}  // namespace qxc
