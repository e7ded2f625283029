// The plug-in pane: a self-drawn pane whose drawing, mouse (captured while
// the plug-in asks for it), keys, focus, idle work and closing go to the
// behaviour table of the control's definition. Also the host functions
// that reach a control's pane.
#include "plugins/plugin_pane.h"

#include "graphics/graphics_object.h"
#include "plugins/plugin_host.h"
#include "ui/control_object.h"
#include "ui/event_loop.h"
#include "ui/pane.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace qx::plugins {
namespace {

using namespace plugin_abi;

constexpr uint32_t kSystemFace = 0xC0C0C0;
constexpr uint32_t kIdlePeriod = 10;  // in 16 ms units

using ObjectSlot = void (*)(QxObject*);
using DrawSlot = void (*)(QxObject*, QxObject*);
using DownSlot = uint32_t (*)(QxObject*, int32_t, int32_t, int32_t);
using PointSlot = void (*)(QxObject*, int32_t, int32_t);
using KeySlot = uint32_t (*)(QxObject*, int32_t, int32_t, int32_t);

bool acceptsFocus(QxObject* control) {
  const ControlClass* cc = controlClassOf(control);
  qx::ui::Pane* p = qx::ui::controlFields(control)->pane;
  return cc && (cc->definition->flags & kTakesFocus) && p && p->visible() && p->enabled();
}

const qx::ui::PaneClass kPaneClass = {qx::platform::WidgetKind::SelfDrawn, nullptr, nullptr, acceptsFocus, false};

class PluginPane final : public qx::ui::Pane {
 public:
  PluginPane() = default;

 protected:
  template <typename F>
  F slot(int n) const {
    return reinterpret_cast<F>(behaviourSlot(control(), n));
  }

  void created() override {
    const ControlClass* cc = controlClassOf(control());
    qx::platform::widgetSetFocusable(native(), cc && (cc->definition->flags & kTakesFocus));
    if (slot<ObjectSlot>(kIdle)) {
      lastIdle_ = qx::platform::tickCount() / 16;
      setWantsIdle(true);
    }
    if (auto f = slot<ObjectSlot>(kPaneCreated)) f(control());
  }

  // The toolkit's drawing context is current: the plug-in draws into it,
  // given a Graphics object on the pane's port.
  void onDraw(int32_t, int32_t, int32_t, int32_t) override {
    auto f = slot<DrawSlot>(kDraw);
    if (!f) return;
    QxObject* g = qx::gfx::makeGraphics(qx::gfx::DrawingPort::forControl(control()));
    f(control(), g);
    qx::objects::release(g);
  }

  bool onMouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t) override {
    auto f = slot<DownSlot>(kMouseDown);
    return f && (f(control(), x, y, modifiers) & 0xFF);
  }
  void onMouseDrag(int32_t x, int32_t y) override {
    if (auto f = slot<PointSlot>(kMouseDrag)) f(control(), x, y);
  }
  void onMouseUp(int32_t x, int32_t y) override {
    if (auto f = slot<PointSlot>(kMouseUp)) f(control(), x, y);
  }

  void onGotFocus() override {
    if (auto f = slot<ObjectSlot>(kFocusTaken)) f(control());
  }
  void onLostFocus() override {
    if (auto f = slot<ObjectSlot>(kFocusLost)) f(control());
  }

  // A consumed key does not capture the mouse.
  bool onKeyDown(QxString* text, int32_t virtualKey, int32_t modifiers) override {
    auto f = slot<KeySlot>(kKeyDown);
    int32_t character = qx::strings::length(text) ? static_cast<uint8_t>(qx::strings::text(text)[0]) : 0;
    return f && (f(control(), character, virtualKey, modifiers) & 0xFF);
  }

  // Called about every tick; the plug-in's idle slot every kIdlePeriod.
  void onIdle() override {
    uint32_t now = qx::platform::tickCount() / 16;
    if (!qx::ui::periodicDue(now, lastIdle_, kIdlePeriod)) return;
    lastIdle_ = now;
    if (auto f = slot<ObjectSlot>(kIdle)) f(control());
  }

  void closing() override {
    setWantsIdle(false);
    if (auto f = slot<ObjectSlot>(kPaneClosing)) f(control());
  }

 private:
  uint32_t lastIdle_ = 0;
};

qx::ui::Pane* paneOf(QxObject* control) { return control ? qx::ui::controlFields(control)->pane : nullptr; }

}  // namespace

int32_t createPluginPane(QxObject* control) {
  qx::ui::Pane::make<PluginPane>(control, &kPaneClass);
  return 0;
}

void invalidateControl(QxObject* control) {
  if (qx::ui::Pane* p = paneOf(control)) p->invalidate();
}

}  // namespace qx::plugins

using qx::plugins::invalidateControl;

extern "C" void ZOLTInvalidateControl(QxObject* control) { invalidateControl(control); }

extern "C" void ZOLTInvalidateControlRect(QxObject* control, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (qx::ui::Pane* p = qx::plugins::paneOf(control))
    p->invalidate(qx::ui::Rect16{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                                 static_cast<int16_t>(right)});
}

// A new Graphics object drawing on the control's pane, or null without one.
extern "C" QxObject* ZOLTGetControlGraphics(QxObject* control) {
  if (!qx::plugins::paneOf(control)) return nullptr;
  return qx::gfx::makeGraphics(qx::gfx::DrawingPort::forControl(control));
}

// The graphics object's drawing port, as the plug-in's drawing context: the
// plug-in draws with the toolkit into the context that the host made current.
extern "C" void* ZOLTGraphicsDC(QxObject* graphics) { return graphics ? qx::gfx::portOf(graphics) : nullptr; }

// The pane's toolkit widget (an Fl_Widget*), or, for a control without a
// pane of its own, its window's (an Fl_Window*); null without either.
extern "C" void* GetControlHWND(QxObject* control) {
  if (!control) return nullptr;
  if (qx::ui::Pane* p = qx::plugins::paneOf(control)) return qx::platform::widgetToolkitObject(p->native());
  qx::ui::WindowView* view = qx::ui::controlFields(control)->view;
  return view ? qx::platform::windowToolkitObject(view->native()) : nullptr;
}

// The colour behind the control: its window's back colour when it has one,
// else the system face colour that windows are painted with.
extern "C" void ZOLTSetSpecialBackground(QxObject* control, uint32_t* colour) {
  if (!colour) return;
  *colour = 0xFFFFFF;
  QxObject* window = control ? qx::ui::controlFields(control)->window : nullptr;
  if (!window) return;
  const auto* w = reinterpret_cast<const qx::ui::WindowFields*>(window);
  *colour = w->hasBackColor ? static_cast<uint32_t>(w->backColor) & 0xFFFFFF : qx::plugins::kSystemFace;
}
