// Window definitions and classes for the window suites.
#include "ui_fixture.h"

#include "core/class_registry.h"
#include "core/compact_integer.h"
#include "core/class_table.h"
#include "core/runtime_classes.h"
#include "core/strings.h"
#include "ui/control_object.h"

namespace uitest {
namespace {

// Class table handed to the runtime; setForTesting is called again after every push, so the
// runtime always gets the current data() even if the vector grew.
std::vector<QxClass*> gTable;

void compact(std::vector<uint8_t>& out, int32_t v) { qx::compact::append(out, v); }

// Writes the byte length as a compact integer, then the raw bytes.
void counted(std::vector<uint8_t>& out, const std::string& s) {
  compact(out, static_cast<int32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// Each key is written before its value, both counted.
void pairs(std::vector<uint8_t>& out, const Pairs& p) {
  for (const auto& [k, v] : p) {
    counted(out, k);
    counted(out, v);
  }
}

}  // namespace

// Body layout: window pair count, window class, window pairs, control count, then per control its
// class, pair count and pairs, ending in a compact 0; the body is prefixed by its length in 4
// little-endian bytes, so a 30-byte body starts 1E 00 00 00.
std::vector<uint8_t> definition(int32_t windowClass, const Pairs& window, const std::vector<ControlEntry>& controls) {
  std::vector<uint8_t> body;
  compact(body, static_cast<int32_t>(window.size()));
  compact(body, windowClass);
  pairs(body, window);
  compact(body, static_cast<int32_t>(controls.size()));
  for (const ControlEntry& c : controls) {
    compact(body, c.classIndex);
    compact(body, static_cast<int32_t>(c.pairs.size()));
    pairs(body, c.pairs);
  }
  compact(body, 0);
  uint32_t n = static_cast<uint32_t>(body.size());
  std::vector<uint8_t> out;
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Function-local static shared by every suite; suites clear it in SetUp.
std::vector<std::string>& log() {
  static std::vector<std::string> l;
  return l;
}

// The push order fixes indices 0 to 4, which the suites use directly, for example kStaticText 4
// and window class 0.
void resetClasses() {
  qx::runtime_classes::buildAll();
  gTable.clear();
  gTable.reserve(256);
  for (const char* n : {"Window", "PushButton", "CheckBox", "RadioButton", "StaticText"})
    gTable.push_back(qx::registry::findC(n));
  qx::class_table::setForTesting(gTable.data(), static_cast<int32_t>(gTable.size()));
}

// A new class takes the runtime super's instance size and the named handlers; right after
// resetClasses the first one added gets index 5.
int32_t addClass(const char* runtimeSuper, std::vector<std::pair<const char*, void*>> handlers) {
  QxClass* super = qx::registry::findC(runtimeSuper);
  QxClass* c = qx::classes::create(nullptr, false);
  c->super = super;
  c->instanceSize = super->instanceSize;
  for (auto& [name, code] : handlers) {
    QxString* s = qx::strings::fromCString(name);
    qx::classes::appendHandler(c, s, code);
    RuntimeUnlockString(s);
  }
  gTable.push_back(c);
  qx::class_table::setForTesting(gTable.data(), static_cast<int32_t>(gTable.size()));
  return static_cast<int32_t>(gTable.size()) - 1;
}

int32_t addRuntimeClass(const char* name) {
  gTable.push_back(qx::registry::findC(name));
  qx::class_table::setForTesting(gTable.data(), static_cast<int32_t>(gTable.size()));
  return static_cast<int32_t>(gTable.size()) - 1;
}

// Built from the name's text as a C string, so it ends at the first NUL.
std::string nameOf(QxObject* control) { return qx::strings::text(qx::ui::controlFields(control)->name); }

}  // namespace uitest
