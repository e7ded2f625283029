// Helpers shared by the control definitions.
#include "controls.h"

namespace mavrol {

namespace {
// Placed in a getter or setter slot, this marker makes the host access the field at the record's
// offset itself.
void* const kHostField = reinterpret_cast<void*>(qx::plugin_abi::kHostField);
}

PropertyRecord hostField(const char* group, const char* name, const char* type, uint32_t offset, bool redraw,
                         const char* const* enumNames, uint32_t enumCount) {
  // Both slots get the marker, so the host reads and writes the field at offset.
  return PropertyRecord{group, name, type, redraw ? qx::plugin_abi::kRedrawOnSet : 0u, kHostField, kHostField,
                        offset, 0, enumCount, enumNames};
}

PropertyRecord pluginAccessors(const char* group, const char* name, const char* type, void* getter, void* setter,
                               uint32_t parameter, bool redraw) {
  // A null getter or setter falls back to the marker, making that side a host field access at
  // parameter.
  return PropertyRecord{group,
                        name,
                        type,
                        redraw ? qx::plugin_abi::kRedrawOnSet : 0u,
                        getter ? getter : kHostField,
                        setter ? setter : kHostField,
                        parameter,
                        0,
                        0,
                        nullptr};
}

void paneClosing(QxObject*) {}

void replacePicture(QxObject** field, void* description, QxObject* picture) {
  // Setting the picture already held does nothing, so its references are never dropped and
  // retaken.
  if (*field == picture) return;
  if (*field) {
    host::unlockPicture(*field, description);
    host::unlockObject(*field);
  }
  *field = picture;
  // The new picture's object reference is taken before its description is locked, the reverse of
  // the release order above.
  if (picture) {
    host::lockObject(picture);
    host::lockPicture(picture, description);
  }
}

}  // namespace mavrol
