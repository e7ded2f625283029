// Adding plug-in properties, methods and events to a class.
#include "plugins/plugin_members.h"

#include "plugins/plugin_declarations.h"
#include "plugins/plugin_properties.h"

namespace qx::plugins {

// A null records pointer means no entries, whatever n says.
void addProperties(QxClass* c, const plugin_abi::PropertyRecord* records, uint32_t n) {
  for (uint32_t i = 0; records && i < n; i++) addProperty(c, records[i]);
}

void addMethods(QxClass* c, const plugin_abi::MethodRecord* records, uint32_t n) {
  for (uint32_t i = 0; records && i < n; i++) {
    Declaration d;
    // Records with no function are skipped just like those whose declaration does not parse.
    if (!records[i].function || !parseDeclaration(records[i].declaration, d)) continue;
    QxMethodRecord r{};
    // The full declaration text is kept as the record's name, while the class lists the method
    // under the parsed name alone. The setter pointer is stored as a 32-bit word, 0 when there is
    // none.
    r.name = records[i].declaration;
    r.word1 = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(records[i].setter));
    r.paramCount = static_cast<uint32_t>(d.params.size());
    r.code = records[i].function;
    QxString* name = qx::strings::fromCString(d.name.c_str());
    qx::classes::appendMethod(c, name, r);
    RuntimeUnlockString(name);
  }
}

void addEvents(QxClass* c, plugin_abi::EventRecord* records, uint32_t n) {
  for (uint32_t i = 0; records && i < n; i++) {
    Declaration d;
    if (!parseDeclaration(records[i].declaration, d)) continue;
    // The parameter text is rebuilt by paramText, so ByVal is dropped; the result is "" when there
    // is none.
    QxEventDecl* e = qx::classes::appendEvent(c, d.name.c_str(), d.paramText().c_str(), d.result.c_str());
    // Written back into the plug-in's own record for later GetEventInstance calls. A record that
    // fails to parse keeps whatever handle it had.
    records[i].handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e));
  }
}

}  // namespace qx::plugins
