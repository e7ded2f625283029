// ScrollBar and Slider: a value between Minimum and Maximum that the user
// moves by LineStep, PageStep or the thumb. The two differ only in class
// and look. Every change of range or position, by the user or by code, is
// compared with the value last reported and, when it differs, raises
// ValueChanged, guarded so that a change made by its handler raises no
// second one. Maximum at or below Minimum disables the control.
#include <cstddef>

#include "core/events.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/handler_guard.h"
#include "ui/pane.h"

namespace qx::ui::scroller {
namespace {

#pragma pack(push, 1)
struct Fields {
  ControlFields common;
  void* valueChangeAdapter;
  int32_t minimum, value, maximum;
  int32_t lineStep, pageStep;
  uint8_t liveScroll;
  uint8_t inValueChanged;
  uint8_t unused114[2];
};
#pragma pack(pop)
static_assert(offsetof(Fields, minimum) == 92);
static_assert(offsetof(Fields, lineStep) == 104);
static_assert(offsetof(Fields, liveScroll) == 112);
static_assert(sizeof(Fields) == 116, "the ScrollBar and Slider classes' instance size");

QxEventRow gScrollBarEvents[] = {{0, "ValueChanged", "", "", 0, nullptr}};
QxEventRow gSliderEvents[] = {{0, "ValueChanged", "", "", 0, nullptr}};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

bool isSlider(QxObject* o) {
  return qx::classes::inherits(o->cls, qx::runtime_classes::get(qx::runtime_classes::Id::Slider));
}

struct ScrollPane : Pane {
  int32_t lastReported = 0;

  platform::ScrollSettings settings() const {
    Fields* f = F(control());
    return {f->value, f->minimum, f->maximum, f->lineStep, f->pageStep, f->liveScroll != 0};
  }
  // The control's settings go to the widget, whose position (clamped to the
  // range) becomes Value and is reported when it is new.
  void apply() {
    platform::widgetSetScroll(native(), settings());
    applyEnabling();
    report();
  }
  void report() {
    QxObject* o = control();
    int32_t v = platform::widgetScrollValue(native());
    F(o)->value = v;
    if (v == lastReported) return;
    lastReported = v;
    const QxEventDecl* e = isSlider(o) ? gSliderEvents[0].declaration : gScrollBarEvents[0].declaration;
    guarded(o, offsetof(Fields, inValueChanged), [o, e] { qx::events::raise(o, e, 0); });
  }
  void onChange() override { report(); }
  void mirroredChanged() override { apply(); }
  bool usable() const override { return F(control())->maximum > F(control())->minimum; }
  bool canTakeFocus() const override { return visible(); }
};

const PaneClass kScrollBarPane = {platform::WidgetKind::ScrollBar, nullptr, nullptr, nullptr, false};
const PaneClass kSliderPane = {platform::WidgetKind::Slider, nullptr, nullptr, nullptr, false};

ScrollPane* paneOf(QxObject* o) { return static_cast<ScrollPane*>(F(o)->common.pane); }

// Made at the control's settings; the position it starts at is not a
// change.
int32_t createPane(QxObject* o) {
  ScrollPane* p = Pane::make<ScrollPane>(o, isSlider(o) ? &kSliderPane : &kScrollBarPane);
  if (!p) return 0;
  platform::widgetSetScroll(p->native(), p->settings());
  p->lastReported = F(o)->value = platform::widgetScrollValue(p->native());
  p->apply();
  return 0;
}

// What a new scroll bar or slider has until its texts say otherwise.
void constructScroller(QxObject* o, QxClass*) {
  F(o)->maximum = 100;
  F(o)->lineStep = 1;
  F(o)->pageStep = 20;
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace
}  // namespace qx::ui::scroller

using qx::ui::scroller::F;
using qx::ui::scroller::paneOf;

// Selectors: 0 Minimum, 1 Value, 2 Maximum.
extern "C" int32_t scrollerPropGetter(QxObject* o, int32_t selector) {
  switch (selector) {
    case 0: return F(o)->minimum;
    case 1: return paneOf(o) ? qx::platform::widgetScrollValue(paneOf(o)->native()) : F(o)->value;
    case 2: return F(o)->maximum;
    default: return 0;
  }
}
extern "C" void scrollerPropSetter(QxObject* o, int32_t selector, int32_t v) {
  switch (selector) {
    case 0: F(o)->minimum = v; break;
    case 1: F(o)->value = v; break;
    case 2: F(o)->maximum = v; break;
    default: return;
  }
  if (auto* p = paneOf(o)) p->apply();
}

namespace qx::ui::scroller {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "Minimum", "Integer", ACC(scrollerPropGetter), ACC(scrollerPropSetter), 0},
    {0, "Value", "Integer", ACC(scrollerPropGetter), ACC(scrollerPropSetter), 1},
    {0, "Maximum", "Integer", ACC(scrollerPropGetter), ACC(scrollerPropSetter), 2},
    {0, "LineStep", "Integer", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(Fields, lineStep)},
    {0, "PageStep", "Integer", ACC(paneIntGetter), ACC(paneIntSetter), offsetof(Fields, pageStep)},
    {0, "LiveScroll", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), offsetof(Fields, liveScroll)},
};
#undef ACC
}  // namespace
}  // namespace qx::ui::scroller

extern const QxClassBehaviour qxClass_ScrollBar = {
    qx::ui::scroller::constructScroller, nullptr, QX_ROWS(qx::ui::scroller::kProperties), nullptr, 0,
    QX_ROWS(qx::ui::scroller::gScrollBarEvents), QX_ROWS(qx::ui::scroller::kHandlers),
};
extern const QxClassBehaviour qxClass_Slider = {
    qx::ui::scroller::constructScroller, nullptr, QX_ROWS(qx::ui::scroller::kProperties), nullptr, 0,
    QX_ROWS(qx::ui::scroller::gSliderEvents), QX_ROWS(qx::ui::scroller::kHandlers),
};
