// Panes: the native peer of a control. A pane belongs to its control object
// (the control's pane field), sits in its window's list of panes and wraps
// one native widget. Every control kind is a pane: simple ones describe
// what they do in a PaneClass table, others derive from Pane and override
// the hooks below. The toolkit's reports arrive through WidgetEvents and
// reach the hooks behind the event boundary.
//
// Panes may have child panes (an editor over a list cell, the parts of a
// plug-in control): a child has the same control, follows its parent's
// visibility and enabling, and goes with it.
#pragma once
#include <cstdint>
#include <utility>

#include "core/objects.h"
#include "core/strings.h"
#include "platform/native_ui.h"
#include "ui/ui_types.h"

namespace qx::ui {

class WindowView;

struct PaneClass {
  platform::WidgetKind kind;
  void (*click)(QxObject* control);           // the native widget was clicked
  void (*uncheck)(QxObject* control);         // radio buttons only, else null
  bool (*acceptsFocus)(QxObject* control);    // null: never
  bool isPushButton;
};

// Pane state codes.
enum PaneState : int32_t { kEnable = 5, kDisable = 6, kShow = 7, kHide = 8 };

class Pane : public platform::WidgetEvents {
 public:
  // Creates the pane of a control of the view's window at the control's
  // bounds, stores it in the control and links it last in the view's list.
  // Null when the control's window has no native view.
  static Pane* create(QxObject* control, const PaneClass* cls) { return make<Pane>(control, cls); }
  // The same for a pane of a derived class P, made with args.
  template <typename P, typename... A>
  static P* make(QxObject* control, const PaneClass* cls, A&&... args) {
    if (!canCreate(control)) return nullptr;
    P* p = new P(std::forward<A>(args)...);
    p->attach(control, cls, nullptr, controlBounds(control));
    return p;
  }
  // A child pane of this one at r (window client coordinates).
  template <typename P, typename... A>
  P* makeChild(const PaneClass* cls, const Rect16& r, A&&... args) {
    P* p = new P(std::forward<A>(args)...);
    p->attach(control_, cls, this, r);
    return p;
  }
  // Destroys the children, then this pane: closing() runs, the pane leaves
  // its parent, its window's list and (for a control's own pane) the
  // control's pane field, and its widget goes (deleted by the toolkit once
  // its events are done).
  void destroy();

  void setState(int32_t code);
  // Shows or hides the pane for its tab panel page: the pane is visible
  // when both this and its own shown state say so.
  void setParentShown(bool on);
  void setBounds(const Rect16& r);
  const Rect16& bounds() const { return bounds_; }
  bool visible() const { return shown_ && parentShown_; }
  bool parentShown() const { return parentShown_; }
  bool enabled() const { return enabled_ && parentEnabled_; }
  bool acceptsFocus() const;
  void takeFocus();
  bool hasFocus() const;
  // Marks the pane (or a rectangle of it, window client coordinates) for
  // repainting; refresh() repaints it at once.
  void invalidate();
  void invalidate(const Rect16& r);
  void refresh();

  // Text: the String field at pos of the control goes to the widget,
  // converted from the code page, when the pane is visible; while it is
  // hidden the field is only remembered and converted when it shows.
  void passText(int32_t pos);
  // The widget's text in the code page, as a new String (one reference).
  QxString* text() const;
  // Passes a text remembered while hidden now, for work on the widget's
  // own text (its selection, its styles).
  void passPendingText();

  // Idle work: while on, the event loop calls idle().
  void setWantsIdle(bool on);

  QxObject* control() const { return control_; }
  WindowView* view() const { return view_; }
  const PaneClass* paneClass() const { return cls_; }
  platform::NativeWidget* native() const { return native_; }
  Pane* next() const { return next_; }
  Pane* parent() const { return parent_; }
  Pane* firstChild() const { return firstChild_; }
  Pane* nextSibling() const { return nextSibling_; }
  int32_t tabPanelIndex = -1;

  // WidgetEvents: each runs the matching hook behind the event boundary,
  // with the control kept alive; the pane may be gone afterwards.
  void clicked() final;
  void focusTaken() final;
  void focusLost() final;
  void changed() final;
  void selectionChanged() final;
  bool keyDown(const char* text, int32_t length, int32_t virtualKey, int32_t modifiers) final;
  bool mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) final;
  void mouseDrag(int32_t x, int32_t y) final;
  void mouseUp(int32_t x, int32_t y) final;
  void draw(int32_t x, int32_t y, int32_t width, int32_t height) final;

  // Runs onIdle() behind the event boundary: the event loop's idle work
  // calls it about every 16 ms while the pane wants it.
  void idle();

 protected:
  Pane() = default;
  virtual ~Pane();

  // Hooks. The defaults follow the PaneClass: click calls its click,
  // uncheck its uncheck, the rest does nothing.
  virtual void onClick();
  virtual void onGotFocus() {}
  virtual void onLostFocus() {}
  virtual void onChange() {}
  virtual void onSelectionChange() {}
  // The key in the code page: text (usually one character, empty for keys
  // that type nothing), the virtual key and modifiers. True consumes it.
  virtual bool onKeyDown(QxString* text, int32_t virtualKey, int32_t modifiers);
  // Positions in window client coordinates. True captures the mouse.
  virtual bool onMouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks);
  virtual void onMouseDrag(int32_t x, int32_t y);
  virtual void onMouseUp(int32_t x, int32_t y);
  // Paints the pane's rectangle (window client coordinates) with the
  // platform's drawing functions; called inside the toolkit's drawing.
  virtual void onDraw(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void onIdle() {}
  // The pane is about to go: its widget and control are still there.
  virtual void closing() {}
  // Whether the pane takes the focus (when enabled): by default what the
  // PaneClass says.
  virtual bool canTakeFocus() const;
  // Called after the widget was made and the pane linked, before anything
  // else: the place for a derived pane to set up its widget.
  virtual void created() {}
  // Called when setBounds moved or sized the pane: the place for a derived
  // pane to move its own parts (child panes) with it.
  virtual void moved() {}
  // Whether the widget can be used at all (a scroll bar with no range
  // cannot): an enabled pane whose widget is not usable shows disabled.
  virtual bool usable() const { return true; }
  // Passes the enabled state (and usability) on to the widget.
  void applyEnabling();

 public:
  // Whether Return typed into the focused pane is the pane's own (a new
  // line) rather than the default button's.
  virtual bool takesReturn() const { return false; }
  // Radio buttons: asked to uncheck by a sibling of their group.
  virtual void uncheck();
  // A property that the pane mirrors (read from its control) was set: by
  // default the pane is redrawn.
  virtual void mirroredChanged() { invalidate(); }

 private:
  static bool canCreate(QxObject* control);
  static Rect16 controlBounds(QxObject* control);
  void attach(QxObject* control, const PaneClass* cls, Pane* parent, const Rect16& r);
  void applyVisibility();
  void sendText(int32_t pos);

  QxObject* control_ = nullptr;
  WindowView* view_ = nullptr;
  const PaneClass* cls_ = nullptr;
  platform::NativeWidget* native_ = nullptr;
  Pane* next_ = nullptr;
  Pane* parent_ = nullptr;
  Pane* firstChild_ = nullptr;
  Pane* nextSibling_ = nullptr;
  Rect16 bounds_{};
  int32_t pendingText_ = -1;  // String field not yet passed to the widget
  bool shown_ = true, parentShown_ = true, enabled_ = true, parentEnabled_ = true;
  bool wantsIdle_ = false;
  bool beingDestroyed_ = false;
  friend class WindowView;
};

}  // namespace qx::ui
