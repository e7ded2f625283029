// Running another program and waiting for it.
#include "child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qxc {

// Returns through one of three paths: -1 when fork or waitpid fails, 127 when the child cannot
// exec the program, otherwise the child's own status or 128 plus the ending signal.
int runChild(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // execvp wants non-const char pointers; the strings stay owned by argv, which outlives the call,
  // and the trailing null ends the list.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    execvp(args[0], args.data());
    std::perror(args[0]);
    // _exit rather than exit, so the forked child does not flush the parent's copied stdio buffers
    // or run its atexit handlers.
    _exit(127);
  }
  int status = 0;
  // A wait interrupted by a signal is retried; any other failure gives -1.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace qxc
