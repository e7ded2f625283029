// ProgressBar: a bar filled to Value / Maximum. Maximum travels with its
// full 32-bit range (a 16-bit one would show maxima above 65,535 wrongly).
#include <cstddef>

#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/pane.h"

namespace qx::ui::progress {
namespace {

#pragma pack(push, 1)
// Overlays the object's memory: the shared ControlFields come first, then value and maximum,
// packed with no padding so they follow common directly.
struct Fields {
  ControlFields common;
  int32_t value;
  int32_t maximum;
};
#pragma pack(pop)
// With two 4-byte integers after it, common must take 88 bytes to reach the instance size of 96.
static_assert(sizeof(Fields) == 96, "the ProgressBar class's instance size");

// Treats the object pointer itself as Fields, so it relies on every ProgressBar object starting
// with this layout.
Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

const PaneClass kPaneClass = {platform::WidgetKind::Progress, nullptr, nullptr, nullptr, false};

}  // namespace

// Sends the stored value and maximum to the native widget; with no pane yet it does nothing, and
// the values wait in the fields.
void pass(QxObject* o) {
  if (Pane* p = F(o)->common.pane) platform::widgetSetProgress(p->native(), F(o)->value, F(o)->maximum);
}

namespace {

int32_t createPane(QxObject* o) {
  // Values set before the pane existed are sent once Pane::create succeeds; a failed create sends
  // nothing and still returns 0.
  if (Pane::create(o, &kPaneClass)) pass(o);
  return 0;
}

// Only maximum gets a default; value keeps whatever the object starts with.
void constructProgress(QxObject* o, QxClass*) { F(o)->maximum = 100; }

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace
}  // namespace qx::ui::progress

using qx::ui::progress::F;

extern "C" int32_t progressValueGetter(QxObject* o, int32_t) { return F(o)->value; }
// Stores the value as given, with no clamping to maximum, then passes both to the widget.
extern "C" void progressValueSetter(QxObject* o, int32_t, int32_t v) {
  F(o)->value = v;
  qx::ui::progress::pass(o);
}
extern "C" int32_t progressMaximumGetter(QxObject* o, int32_t) { return F(o)->maximum; }
extern "C" void progressMaximumSetter(QxObject* o, int32_t, int32_t v) {
  F(o)->maximum = v;
  qx::ui::progress::pass(o);
}

namespace qx::ui::progress {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Value", "Integer", ACC(progressValueGetter), ACC(progressValueSetter), 0},
    {0, "Maximum", "Integer", ACC(progressMaximumGetter), ACC(progressMaximumSetter), 0},
};
#undef ACC
}  // namespace
}  // namespace qx::ui::progress

extern const QxClassBehaviour qxClass_ProgressBar = {
    qx::ui::progress::constructProgress, nullptr, QX_ROWS(qx::ui::progress::kProperties), nullptr, 0, nullptr, 0,
    QX_ROWS(qx::ui::progress::kHandlers),
};
