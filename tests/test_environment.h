// Where a test program finds the build: the source folder, the bin folder
// and the command that runs i386 programs here, from the environment ctest
// gives (QX_SOURCE_DIR, QX_BIN_DIR, QX_I386_LAUNCHER), with the values of the
// configuration as defaults for a program started by hand.
#pragma once
#include <string>

namespace qx::test {

// For the test main: fills in the variables that are not set.
void fillTestEnvironment();

// The launcher put before every i386 program a test starts ("" when they
// run directly), with a space after it when there is one.
std::string i386Launcher();

}  // namespace qx::test
