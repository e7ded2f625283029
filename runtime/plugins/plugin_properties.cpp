// Plug-in property descriptors and the host's field accessors. A descriptor
// keeps the record's parameter word, which is what its getter and setter
// receive; the host's accessors read it as the position of the field inside
// the plug-in's instance data, which starts 92 bytes into the control, so a
// record may mix a plug-in getter with a host setter or the other way round.
#include "plugins/plugin_properties.h"

#include <cstdlib>

#include "core/field_accessors.h"
#include "plugins/plugin_declarations.h"
#include "plugins/plugin_pane.h"

namespace qx::plugins {
namespace {

constexpr int32_t kData = plugin_abi::kDataOffset;

enum class FieldKind { Int, Bool, String, Object };

FieldKind kindOf(const std::string& type) {
  if (type == "String") return FieldKind::String;
  if (type == "Boolean") return FieldKind::Bool;
  if (!isValueType(type)) return FieldKind::Object;
  return FieldKind::Int;
}

int32_t intField(QxObject* o, int32_t at) { return qx::objects::field<int32_t>(o, at + kData); }
void setIntField(QxObject* o, int32_t at, int32_t v) { qx::objects::field<int32_t>(o, at + kData) = v; }
int32_t boolField(QxObject* o, int32_t at) { return qx::objects::field<uint8_t>(o, at + kData) != 0; }
void setBoolField(QxObject* o, int32_t at, int32_t v) { qx::objects::field<uint8_t>(o, at + kData) = (v & 0xFF) != 0; }
QxString* stringField(QxObject* o, int32_t at) { return stringGetter(o, at + kData); }
void setStringField(QxObject* o, int32_t at, QxString* s) { stringSetter(o, at + kData, s); }
QxObject* objField(QxObject* o, int32_t at) { return objGetter(o, at + kData); }
void setObjField(QxObject* o, int32_t at, QxObject* v) { objSetter(o, at + kData, v); }

#define FN(f) reinterpret_cast<void*>(f)

void* hostGetter(FieldKind k) {
  switch (k) {
    case FieldKind::String: return FN(stringField);
    case FieldKind::Bool: return FN(boolField);
    case FieldKind::Object: return FN(objField);
    case FieldKind::Int: break;
  }
  return FN(intField);
}

void* hostSetter(FieldKind k, bool redraw) {
  switch (k) {
    case FieldKind::String: return redraw ? FN(stringInvalidateSetter) : FN(setStringField);
    case FieldKind::Bool: return redraw ? FN(boolInvalidateSetter) : FN(setBoolField);
    case FieldKind::Object: return redraw ? FN(objInvalidateSetter) : FN(setObjField);
    case FieldKind::Int: break;
  }
  return redraw ? FN(intInvalidateSetter) : FN(setIntField);
}

#undef FN

bool isHostField(void* accessor) { return reinterpret_cast<uintptr_t>(accessor) == plugin_abi::kHostField; }

// The host's accessors reach parameter bytes into the plug-in's data: the
// field must lie inside the class's instances (a plain class or an
// extended runtime class has no plug-in data at all).
bool fieldFits(const QxClass* c, uint32_t parameter, FieldKind k) {
  uint64_t end = uint64_t(kData) + parameter + (k == FieldKind::Bool ? 1 : 4);
  return end <= uint64_t(c->instanceSize);
}

}  // namespace

bool addProperty(QxClass* c, const plugin_abi::PropertyRecord& r) {
  if (!r.name || !r.type) return false;
  std::string type = knownType(r.type);
  if (type.empty()) return false;
  FieldKind kind = kindOf(type);
  if ((isHostField(r.getter) || isHostField(r.setter)) && !fieldFits(c, r.parameter, kind)) return false;
  QxPropertyNode* p = static_cast<QxPropertyNode*>(std::calloc(1, sizeof(QxPropertyNode)));
  p->name = qx::strings::fromCString(r.name);
  p->type = qx::strings::fromCString(type.c_str());
  p->flags = r.flags;
  p->getter = isHostField(r.getter) ? hostGetter(kind) : r.getter;
  p->setter = isHostField(r.setter) ? hostSetter(kind, r.flags & plugin_abi::kRedrawOnSet) : r.setter;
  p->parameter = r.parameter;
  p->next = c->properties;
  c->properties = p;
  return true;
}

}  // namespace qx::plugins

// The redrawing field setters: store the value (Strings and objects keep a
// reference to the new value and release the old one), then invalidate the
// control's pane.
using qx::plugins::invalidateControl;

extern "C" void intInvalidateSetter(QxObject* o, int32_t at, int32_t v) {
  qx::plugins::setIntField(o, at, v);
  invalidateControl(o);
}

extern "C" void boolInvalidateSetter(QxObject* o, int32_t at, int32_t v) {
  qx::plugins::setBoolField(o, at, v);
  invalidateControl(o);
}

extern "C" void stringInvalidateSetter(QxObject* o, int32_t at, QxString* s) {
  qx::plugins::setStringField(o, at, s);
  invalidateControl(o);
}

extern "C" void objInvalidateSetter(QxObject* o, int32_t at, QxObject* v) {
  qx::plugins::setObjField(o, at, v);
  invalidateControl(o);
}
