// In-memory class records and project tables for the tests.
#include "image_builder.h"

#include "core/class_registry.h"
#include "core/runtime_classes.h"

namespace qxtest {

ImageBuilder::~ImageBuilder() {
  // Descriptors keep the names they were given: constants are never freed.
}

// The string is kept in strings_, so the records that point at it can be read for the builder's
// lifetime.
QxString* ImageBuilder::constant(const char* text) {
  QxString* s = qx::strings::fromCString(text);
  strings_.push_back(s);
  return s;
}

// Blocks live in a deque, so push_back never moves earlier blocks, and pointers returned before
// stay valid.
const uint32_t* ImageBuilder::words(std::vector<uint32_t> w) {
  blocks_.push_back(std::move(w));
  return blocks_.back().data();
}

// An external record is two words: kind 1 and the name.
const uint32_t* ImageBuilder::external(const char* name) { return words({1, word(constant(name))}); }

// Layout: kind 0, size, name (or 0), super, hook words, flags, interfaces, methods (no code for
// interfaces), handlers (name, code, declaration 0), named values, vtable. Each list is preceded
// by its count.
const uint32_t* ImageBuilder::own(const OwnClass& c) {
  std::vector<uint32_t> w{0, static_cast<uint32_t>(c.size), c.name ? word(constant(c.name)) : 0,
                          static_cast<uint32_t>(c.super)};
  if (c.ctor || c.dtor) {
    w.insert(w.end(), {1, word(c.ctor), word(c.dtor)});
  } else {
    w.push_back(0);
  }
  w.push_back(c.isInterface ? 0x101 : 0x100);  // only the low byte counts
  w.push_back(static_cast<uint32_t>(c.interfaces.size()));
  for (int32_t i : c.interfaces) w.push_back(static_cast<uint32_t>(i));
  w.push_back(static_cast<uint32_t>(c.methods.size()));
  for (auto& [name, code] : c.methods) {
    w.push_back(word(constant(name)));
    if (!c.isInterface) w.push_back(word(code));
  }
  w.push_back(static_cast<uint32_t>(c.handlers.size()));
  for (auto& [name, code] : c.handlers) w.insert(w.end(), {word(constant(name)), word(code), 0});
  w.push_back(static_cast<uint32_t>(c.namedValues.size()));
  for (auto& [name, value] : c.namedValues) w.insert(w.end(), {word(constant(name)), value});
  w.push_back(static_cast<uint32_t>(c.vtable.size()));
  for (void* p : c.vtable) w.push_back(word(p));
  return words(std::move(w));
}

// Item pointers follow the class pointers, preceded by their own count.
const uint32_t* ImageBuilder::projectTable(const std::vector<const uint32_t*>& classes,
                                           const std::vector<const uint32_t*>& items) {
  std::vector<uint32_t> w{static_cast<uint32_t>(classes.size())};
  for (auto* c : classes) w.push_back(word(c));
  w.push_back(static_cast<uint32_t>(items.size()));
  for (auto* i : items) w.push_back(word(i));
  return words(std::move(w));
}

void ensureRuntimeClasses() { qx::runtime_classes::buildAll(); }

// Null when no runtime class has this name.
QxClass* runtimeClass(const char* name) {
  ensureRuntimeClasses();
  return qx::registry::findC(name);
}

}  // namespace qxtest
