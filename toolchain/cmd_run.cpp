// `qxc run [OPTIONS] FILE.qx|PROJECT.qxp [ARGS...]`: builds the program into
// a scratch folder, runs it in the current folder with ARGS and ends with
// its exit status (128 + the signal's number when a signal ended it).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "build_options.h"
#include "child_process.h"
#include "command.h"
#include "program_build.h"

namespace {

int runCommand(const qxc::ParsedArgs& args) {
  qxc::BuildSettings s;
  if (!qxc::readBuildSettings("run", args, s)) return 2;
  char tmpl[] = "/tmp/qxc-run-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("qxc run: cannot make a scratch folder");
    return 1;
  }
  std::string dir = tmpl;
  s.output = dir + "/program";
  int rc = qxc::buildProgram(s);
  if (rc == 0) {
    std::vector<std::string> argv{s.output};
    argv.insert(argv.end(), args.rest.begin(), args.rest.end());
    rc = qxc::runChild(argv);
    if (rc < 0) {
      std::perror("qxc run: cannot start the program");
      rc = 1;
    }
  }
  std::remove(s.output.c_str());
  rmdir(dir.c_str());
  return rc;
}

}  // namespace

static const bool qxc_registered_run = qxc::registerCommand({
    "run",
    "[OPTIONS] FILE.qx|PROJECT.qxp [ARGS...]",
    "build into a scratch folder, run with ARGS in the current folder, end with the program's status",
    qxc::withBuildOptions({}, true),
    runCommand,
    true,
});
