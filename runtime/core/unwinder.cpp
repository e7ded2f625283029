// The exception unwinder. Every read of the stack is checked against the
// thread's stack, and every read of code against the registered code
// ranges: nothing else is touched.
#include "core/unwinder.h"

#include "core/frame_records.h"
#include "core/runtime_checks.h"
#include "core/strings.h"
#include "platform/thread_stack.h"

namespace qx::unwind {
namespace {

namespace fr = qx::frame_records;

struct Range {
  uintptr_t begin, end;
};
constexpr int kMaxRanges = 16;
Range gRanges[kMaxRanges];
int gRangeCount = 0;
thread_local uintptr_t tBarrier = 0;
thread_local Cleanup* tCleanups = nullptr;
// The frame of the outermost dispatch under way on this thread, 0 for none:
// code running below it runs for that dispatch (a Destructor of a frame
// being released).
thread_local uintptr_t tDispatchFrame = 0;

// The frames up to f are being left: their clean-ups run, deepest first.
void runCleanupsUpTo(uintptr_t f) {
  while (tCleanups && tCleanups->frame <= f) {
    Cleanup* c = tCleanups;
    tCleanups = c->outer;
    c->run(c->data);
  }
}

struct Stack {
  uintptr_t low = 0, high = 0;
  bool holds(uintptr_t a, size_t n) const { return a >= low && a <= high && n <= high - a; }
  uint32_t& word(uintptr_t a) const { return *reinterpret_cast<uint32_t*>(a); }
};

// The range that holds [a, a + n), or null.
const Range* codeAt(uintptr_t a, size_t n) {
  for (int i = 0; i < gRangeCount; i++) {
    const Range& r = gRanges[i];
    if (a >= r.begin && a <= r.end && n <= r.end - a) return &r;
  }
  return nullptr;
}

const uint8_t* bytes(uintptr_t a) { return reinterpret_cast<const uint8_t*>(a); }

uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Clears a stack word holding a String or object reference and releases it.
void releaseString(const Stack& s, uintptr_t a) {
  if (!s.holds(a, 4)) return;
  auto v = reinterpret_cast<QxString*>(s.word(a));
  s.word(a) = 0;
  RuntimeUnlockString(v);
}
void releaseObject(const Stack& s, uintptr_t a) {
  if (!s.holds(a, 4)) return;
  auto v = reinterpret_cast<QxObject*>(s.word(a));
  s.word(a) = 0;
  qx::objects::release(v);
}

// Sets EBP and ESP and continues at the handler; never returns. A handler
// above the outermost dispatch ends every dispatch under way.
[[noreturn]] void jumpTo(uintptr_t handler, uintptr_t ebp, uintptr_t esp) {
  if (ebp >= tDispatchFrame) tDispatchFrame = 0;
  asm volatile(
      "movl %%ecx, %%esp\n\t"
      "movl %%edx, %%ebp\n\t"
      "jmp *%%eax"
      :
      : "a"(handler), "c"(esp), "d"(ebp)
      : "memory");
  __builtin_unreachable();
}

// The call-site entries at p (behind EB n 2F): releases the call's String
// and object arguments at args + off8. Returns the address of the closing
// 0, or 0 when the record runs off its code range; *noHandler tells
// whether an 0x07 entry was met.
uintptr_t readCallSite(const Stack& s, const Range& r, uintptr_t p, uintptr_t args, bool* noHandler) {
  *noHandler = false;
  while (p < r.end && bytes(p)[0] != fr::kEnd) {
    uint8_t kind = bytes(p)[0];
    if ((kind == fr::kArgumentString || kind == fr::kArgumentObject) && p + 1 < r.end) {
      uintptr_t at = args + bytes(p)[1];
      if (kind == fr::kArgumentString) releaseString(s, at);
      else releaseObject(s, at);
      p += 2;
      continue;
    }
    if (kind == fr::kNoHandler) *noHandler = true;
    p++;
  }
  return p < r.end ? p : 0;
}

// The first C9 C3 2F at or after p; the frame records start behind it.
uintptr_t findFrameRecords(const Range& r, uintptr_t p) {
  for (; p + 3 <= r.end; p++)
    if (bytes(p)[0] == fr::kLeave && bytes(p)[1] == fr::kReturn && bytes(p)[2] == fr::kMarker) return p + 3;
  return 0;
}

// The frame records of the compiled function whose frame is g: releases its
// locals in list order and enters the first handler that accepts x.
void readFrameRecords(const Stack& s, const Range& r, uintptr_t p, uintptr_t g,
                      uintptr_t callerEsp, QxObject* x, bool noHandler) {
  while (p < r.end && bytes(p)[0] != fr::kEnd) {
    uint8_t kind = bytes(p)[0];
    if ((kind == fr::kLocalString || kind == fr::kLocalObject) && p + 3 <= r.end) {
      uintptr_t at = g + static_cast<int16_t>(be16(bytes(p + 1)));
      if (kind == fr::kLocalString) releaseString(s, at);
      else releaseObject(s, at);
      p += 3;
    } else if (kind == fr::kHandler && p + 7 <= r.end) {
      int32_t index = be16(bytes(p + 1));
      uintptr_t handler = p + 3 + be32(bytes(p + 3));
      if (!noHandler && qx::checks::isa(x, index) && s.holds(g - 4, 4)) {
        auto old = reinterpret_cast<QxObject*>(s.word(g - 4));
        s.word(g - 4) = reinterpret_cast<uint32_t>(x);
        qx::objects::release(old);
        jumpTo(handler, g, callerEsp);
      }
      p += 7;
    } else {
      p++;
    }
  }
}

// One compiled frame g, entered through the call that returns to ret; f is
// the frame of the function that call reached.
void unwindCompiledFrame(const Stack& s, const Range& r, uintptr_t f, uintptr_t g,
                         uintptr_t ret, QxObject* x) {
  bool noHandler = false;
  uintptr_t end = readCallSite(s, r, ret + 3, f + 8, &noHandler);
  uintptr_t records = end ? findFrameRecords(r, end) : 0;
  if (records && s.holds(g, 8)) readFrameRecords(s, r, records, g, f + 8, x, noHandler);
  releaseObject(s, g - 4);  // no handler here: the exception slot goes
}

}  // namespace

void addCodeRange(const void* begin, size_t n) {
  if (gRangeCount == kMaxRanges) return;
  auto b = reinterpret_cast<uintptr_t>(begin);
  gRanges[gRangeCount++] = {b, b + n};
}

void clearCodeRanges() { gRangeCount = 0; }

bool isCompiledCallSite(uintptr_t a) {
  return codeAt(a, 3) && bytes(a)[0] == fr::kJumpShort && bytes(a)[2] == fr::kMarker;
}

void pushCleanup(Cleanup* c) {
  c->outer = tCleanups;
  tCleanups = c;
}

void popCleanup(Cleanup* c) {
  if (tCleanups == c) tCleanups = c->outer;
}

uintptr_t setBarrier(uintptr_t frame) {
  uintptr_t old = tBarrier;
  tBarrier = frame;
  return old;
}

__attribute__((noinline)) int compiledReturns(uintptr_t* out, int max) {
  Stack s;
  if (!qx::platform::currentStackBounds(&s.low, &s.high)) return 0;
  int n = 0;
  auto f = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  while (n < max && s.holds(f, 12) && (!tBarrier || f < tBarrier)) {
    uintptr_t g = s.word(f), ret = s.word(f + 4);
    if (codeAt(ret, 1)) out[n++] = ret;
    if (g <= f || !s.holds(g, 8)) break;
    f = g;
  }
  return n;
}

bool dispatching() {
  return tDispatchFrame && reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < tDispatchFrame;
}

namespace {

void walk(const Stack& s, uintptr_t f, QxObject* x) {
  while (s.holds(f, 12) && (!tBarrier || f < tBarrier)) {
    runCleanupsUpTo(f);
    uintptr_t g = s.word(f);
    uintptr_t ret = s.word(f + 4);
    if (isCompiledCallSite(ret)) unwindCompiledFrame(s, *codeAt(ret, 3), f, g, ret, x);
    if (g <= f || !s.holds(g, 8)) return;  // the chain has ended or is broken
    f = g;
  }
}

}  // namespace

__attribute__((noinline)) void dispatch(QxObject* x) {
  Stack s;
  if (!qx::platform::currentStackBounds(&s.low, &s.high)) return;
  auto f = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  bool outermost = !tDispatchFrame || f >= tDispatchFrame;
  if (outermost) tDispatchFrame = f;
  walk(s, f, x);
  if (outermost) tDispatchFrame = 0;
}

}  // namespace qx::unwind
