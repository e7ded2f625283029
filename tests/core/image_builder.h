// Builds class records and project tables in memory, laid out as they are
// after the image has been relocated (real pointers), for the tests of the
// class table, events and start-up.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/class_descriptor.h"

namespace qxtest {

struct OwnClass {
  int32_t size = 24;
  const char* name = nullptr;  // null: anonymous
  int32_t super = -1;
  QxClassHook ctor = nullptr, dtor = nullptr;
  bool isInterface = false;
  std::vector<int32_t> interfaces;
  std::vector<std::pair<const char*, void*>> methods;  // interfaces: code ignored
  std::vector<std::pair<const char*, void*>> handlers;
  std::vector<std::pair<const char*, uint32_t>> namedValues;
  std::vector<void*> vtable;
};

class ImageBuilder {
 public:
  ~ImageBuilder();
  QxString* constant(const char* text);  // kept alive by the builder
  const uint32_t* external(const char* name);
  const uint32_t* own(const OwnClass& c);
  // Word 0 count C, C record pointers, K, K item pointers.
  const uint32_t* projectTable(const std::vector<const uint32_t*>& classes,
                               const std::vector<const uint32_t*>& items);
  const uint32_t* words(std::vector<uint32_t> w);

 private:
  std::deque<std::vector<uint32_t>> blocks_;
  std::vector<QxString*> strings_;
};

template <typename F>
uint32_t word(F* p) {
  return reinterpret_cast<uint32_t>(p);
}

// The runtime's classes (built once per process).
void ensureRuntimeClasses();
QxClass* runtimeClass(const char* name);

}  // namespace qxtest
