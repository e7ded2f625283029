// Shared by the window suites: window definitions written in memory, a
// class table of runtime classes and test subclasses carrying handlers, and
// a log that the handlers write.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/class_descriptor.h"

namespace uitest {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct ControlEntry {
  int32_t classIndex;
  Pairs pairs;
};

// A definition block: u32 byte count, then the compact-coded content.
std::vector<uint8_t> definition(int32_t windowClass, const Pairs& window, const std::vector<ControlEntry>& controls);

// The log of handler calls ("Go.Open", "Window.Close" ...).
std::vector<std::string>& log();

// A subclass of a runtime class (by name) with handlers; registered in the
// class table under the returned index.
int32_t addClass(const char* runtimeSuper, std::vector<std::pair<const char*, void*>> handlers = {});
// A runtime class itself (by name), registered in the class table under the
// returned index.
int32_t addRuntimeClass(const char* name);
// Resets the class table of the suite to the bare runtime classes Window,
// PushButton, CheckBox, RadioButton and StaticText (indexes 0 to 4).
void resetClasses();

// A control's name as text.
std::string nameOf(QxObject* control);

}  // namespace uitest
