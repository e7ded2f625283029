// Window definitions: the stream that RuntimeCreateWindow reads (the
// window's class index and property texts, its controls with theirs, and
// the bindings), encoded from a window declaration and decoded back.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qx::lang {

struct WindowDefinition {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  struct Control {
    int32_t classIndex = 0;
    Pairs properties;
  };
  // A binding: the controls by their place in the list, their part names
  // ("" for the control itself) and the binding class.
  struct Binding {
    int32_t source = 0;
    std::string sourcePart;
    int32_t target = 0;
    std::string targetPart;
    int32_t classIndex = 0;
  };
  int32_t classIndex = 0;
  Pairs properties;
  std::vector<Control> controls;
  std::vector<Binding> bindings;
};

// The block's content (without its u32 byte count).
std::vector<uint8_t> encodeWindowDefinition(const WindowDefinition& w);
// Reads a block's content; false when it ends early.
bool decodeWindowDefinition(const std::vector<uint8_t>& bytes, WindowDefinition& out);

struct ClassInfo;
// The definition of a declared window (class indexes must be assigned).
WindowDefinition windowDefinitionOf(const ClassInfo& window);

}  // namespace qx::lang
