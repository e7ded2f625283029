// Selector stubs: "movl $parameter, 8(%esp); jmp accessor", 16 bytes each.
// At the accessor's entry 4(%esp) is the object and 8(%esp) the selector,
// for getters and setters alike; the argument words belong to the callee.
#include "loader/selector_stubs.h"

#include <cstring>

#include "platform/code_memory.h"

namespace qx::loader {

namespace {

constexpr uint32_t kStubSize = 16;

void putU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

bool SelectorStubs::reserve(uint32_t n) {
  if (n == 0) return true;
  code_ = qx::platform::allocateCodeMemory(n * kStubSize);
  capacity_ = code_ ? n : 0;
  return code_ != nullptr;
}

uint32_t SelectorStubs::add(uint32_t accessor, uint32_t parameter) {
  if (used_ >= capacity_) return accessor;
  uint8_t* s = code_ + used_++ * kStubSize;
  uint32_t at = uint32_t(reinterpret_cast<uintptr_t>(s));
  const uint8_t head[] = {0xC7, 0x44, 0x24, 0x08};  // movl $imm32, 8(%esp)
  std::memcpy(s, head, 4);
  putU32(s + 4, parameter);
  s[8] = 0xE9;  // jmp rel32
  putU32(s + 9, accessor - (at + 13));
  std::memset(s + 13, 0xCC, kStubSize - 13);
  return at;
}

void SelectorStubs::seal() {
  if (code_) qx::platform::makeCodeExecutable(code_, capacity_ * kStubSize);
}

}  // namespace qx::loader
