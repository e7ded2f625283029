// Property accessors reached through deferred imports take (object,
// selector[, value]): the selector is the property record's parameter word,
// which only the registering plug-in knows. A selector stub stores the
// registered parameter into the caller's selector argument and jumps on to
// the accessor, so compiled code may push any selector.
#pragma once
#include <cstdint>

namespace qx::loader {

class SelectorStubs {
 public:
  // Room for n stubs; false when no code memory could be had.
  bool reserve(uint32_t n);
  // The address of a stub that passes `parameter` to `accessor`; the
  // accessor itself when no room is left.
  uint32_t add(uint32_t accessor, uint32_t parameter);
  // Makes the stubs executable (they are never written again).
  void seal();

 private:
  uint8_t* code_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t used_ = 0;
};

}  // namespace qx::loader
