// The plug-in's eight control classes: each file defines its class's
// definition record, which ZOLTPluginMain registers, and the helpers that
// the definitions share.
#pragma once
#include "host.h"

namespace mavrol {

using qx::plugin_abi::ControlDefinition;
using qx::plugin_abi::EventRecord;
using qx::plugin_abi::MethodRecord;
using qx::plugin_abi::PropertyRecord;

ControlDefinition* bevelButtonDefinition();
ControlDefinition* chasingArrowsDefinition();
ControlDefinition* littleArrowsDefinition();
ControlDefinition* placardDefinition();
ControlDefinition* separatorDefinition();
ControlDefinition* popupArrowDefinition();
ControlDefinition* disclosureTriangleDefinition();
ControlDefinition* imageWellDefinition();

// A property whose field the host reads and writes at `offset` of the
// instance data; `redraw` asks the host to redraw after setting it.
PropertyRecord hostField(const char* group, const char* name, const char* type, uint32_t offset, bool redraw = true,
                         const char* const* enumNames = nullptr, uint32_t enumCount = 0);
// A property with plug-in accessors (either may be null: host field access
// at `parameter` for that side).
PropertyRecord pluginAccessors(const char* group, const char* name, const char* type, void* getter, void* setter,
                               uint32_t parameter, bool redraw = false);

// The three mouse events of Placard, PopupArrow and ImageWell, in the order
// MouseDown, MouseDrag, MouseUp; each class has its own copy (the host
// writes a handle per class into it).
constexpr int kMouseEventCount = 3;
#define MAVROL_MOUSE_EVENTS                                                              \
  {{"MouseDown(X As Integer, Y As Integer) As Boolean", 0},                              \
   {"MouseDrag(X As Integer, Y As Integer)", 0},                                         \
   {"MouseUp(X As Integer, Y As Integer)", 0}}

// Behaviour slot 10 of every class: the pane closes; nothing to do.
void paneClosing(QxObject* control);

// A picture property's setter body: release the old picture (unlocking its
// description), keep the new one with a reference and lock its description.
void replacePicture(QxObject** field, void* description, QxObject* picture);

// Pen and brush colours of the drawings live in drawing.h.

}  // namespace mavrol
