// Stack overflow on POSIX: SIGSEGV on a per-thread alternate stack; a fault
// near the low end of an armed thread's stack moves the thread to the frame
// the runtime chooses and into its resume function.
#include "platform/stack_overflow.h"

#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <ucontext.h>
#include <unistd.h>

#include <mutex>

namespace qx::platform {
namespace {

constexpr size_t kSignalStackBytes = 32 * 1024;
// How far below and above the stack's low end a fault counts as running out.
constexpr uintptr_t kNearEnd = 64 * 1024 + kThreadGuardBytes;
// Room left between the resume function's first frame and the chosen frame.
constexpr uintptr_t kResumeGap = 1024;

OverflowFrameChooser gChoose = nullptr;
void (*gResume)() = nullptr;
const char* gMessage = "";
int gExitStatus = 1;
std::once_flag gInstallOnce;
struct sigaction gPrevious;  // the handler before ours, for faults that are no overflow

struct Armed {
  uintptr_t low = 0, high = 0;
  void* signalStack = nullptr;
};
thread_local Armed tArmed;

bool nearLowEnd(uintptr_t a, uintptr_t low) { return a + kNearEnd >= low && a < low + kNearEnd; }

[[noreturn]] void endProcess() {
  (void)!write(2, gMessage, strlen(gMessage));
  (void)!write(2, "\n", 1);
  _exit(gExitStatus);
}

void onFault(int sig, siginfo_t* info, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  greg_t* r = uc->uc_mcontext.gregs;
  const Armed& a = tArmed;
  auto addr = reinterpret_cast<uintptr_t>(info->si_addr);
  auto esp = static_cast<uintptr_t>(r[REG_ESP]);
  if (!a.high || !gChoose || !nearLowEnd(addr, a.low) || !nearLowEnd(esp, a.low)) {
    if ((gPrevious.sa_flags & SA_SIGINFO) && gPrevious.sa_sigaction) return gPrevious.sa_sigaction(sig, info, context);
    if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN && gPrevious.sa_handler)
      return gPrevious.sa_handler(sig);
    signal(sig, SIG_DFL);  // the fault repeats and ends the process as before
    return;
  }
  uintptr_t frame = gChoose(static_cast<uintptr_t>(r[REG_EBP]), esp, a.low, a.high);
  if (!frame || frame < a.low + kResumeGap + 64) endProcess();
  // A call of resume from the frame's function: 16-byte aligned at the call,
  // a return address of 0 that belongs to no code.
  uintptr_t sp = ((frame - kResumeGap) & ~uintptr_t{15}) - 4;
  *reinterpret_cast<uint32_t*>(sp) = 0;
  r[REG_ESP] = static_cast<greg_t>(sp);
  r[REG_EBP] = static_cast<greg_t>(frame);
  r[REG_EIP] = static_cast<greg_t>(reinterpret_cast<uintptr_t>(gResume));
}

void install() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = onFault;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, &gPrevious);
}

}  // namespace

void setOverflowHandling(OverflowFrameChooser choose, void (*resume)(), const char* message, int exitStatus) {
  gChoose = choose;
  gResume = resume;
  gMessage = message;
  gExitStatus = exitStatus;
}

bool armThreadForOverflow(uintptr_t low, uintptr_t high) {
  if (tArmed.signalStack) return true;
  void* mem = malloc(kSignalStackBytes);
  if (!mem) return false;
  stack_t ss;
  ss.ss_sp = mem;
  ss.ss_size = kSignalStackBytes;
  ss.ss_flags = 0;
  if (sigaltstack(&ss, nullptr) != 0) {
    free(mem);
    return false;
  }
  std::call_once(gInstallOnce, install);
  tArmed.low = low;
  tArmed.high = high;
  tArmed.signalStack = mem;
  return true;
}

void disarmThreadForOverflow() {
  if (!tArmed.signalStack) return;
  stack_t ss;
  memset(&ss, 0, sizeof ss);
  ss.ss_flags = SS_DISABLE;
  sigaltstack(&ss, nullptr);
  free(tArmed.signalStack);
  tArmed = Armed{};
}

}  // namespace qx::platform
