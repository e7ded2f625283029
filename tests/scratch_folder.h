// Scratch folders for tests: fresh folders under $TMPDIR (or /tmp), removed
// when the test that made them passes and kept, with their path printed, when
// it fails. The test main also runs every test program inside a folder of its
// own, so runtime code that writes into the current folder (trace.log,
// development-mode files) never reaches the source tree.
#pragma once
#include <string>

namespace qx::test {

// A fresh empty folder named after `label`, made anew on every call. It
// belongs to the running test, or to the whole run when no test is running.
std::string scratchFolder(const std::string& label);

// The running test's own folder: made on its first use in the test, the same
// folder for the rest of that test.
std::string testFolder();

// For the test main: makes a folder for the run and enters it (before
// GoogleTest starts, so death-test children start there too).
void enterRunFolder();
// Registers the listener that settles each test's folders when it ends.
void watchScratchFolders();
// Prints the folders still held, all kept: the program is ending early.
void reportKeptFolders();

}  // namespace qx::test
