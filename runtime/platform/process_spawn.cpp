// Detached child processes through posix_spawnp. The child starts with the
// default signal dispositions, an empty signal mask and standard input from
// /dev/null; a small thread waits for it, so it is reaped whenever it ends.
#include "platform/process_spawn.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

extern char** environ;

namespace qx::platform {
namespace {

void* reap(void* pid) {
  pid_t child = static_cast<pid_t>(reinterpret_cast<intptr_t>(pid));
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return nullptr;
}

// A thread of its own waits for the child; without one (no thread could be
// made) the child is waited for at once only if it has already ended.
void reapLater(pid_t child) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, 64 * 1024);
  pthread_t t;
  if (pthread_create(&t, &attr, reap, reinterpret_cast<void*>(static_cast<intptr_t>(child))) != 0)
    waitpid(child, nullptr, WNOHANG);
  pthread_attr_destroy(&attr);
}

}  // namespace

bool spawnDetached(const char* program, const char* const* argv) {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_init(&actions);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t child = -1;
  int failed = posix_spawnp(&child, program, &actions, &attr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (failed) return false;
  reapLater(child);
  return true;
}

}  // namespace qx::platform
