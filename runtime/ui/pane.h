// Panes: the native peer of a control. A pane belongs to its control object
// (the control's pane field), sits in its window's list of panes and wraps
// one native widget. What a pane does on a click or an uncheck request is
// told by its control class.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "platform/native_ui.h"
#include "ui/ui_types.h"

namespace qx::ui {

class WindowView;

struct PaneClass {
  plat::WidgetKind kind;
  void (*click)(QxObject* control);           // the native widget was clicked
  void (*uncheck)(QxObject* control);         // radio buttons only, else null
  bool (*acceptsFocus)(QxObject* control);    // null: never
  bool isPushButton;
};

// Pane state codes.
enum PaneState : int32_t { kEnable = 5, kDisable = 6, kShow = 7, kHide = 8 };

class Pane final : public plat::WidgetEvents {
 public:
  // Creates the pane of a control of the view's window at the control's
  // bounds, stores it in the control and links it last in the view's list.
  static Pane* create(QxObject* control, const PaneClass* cls);
  // Unlinks the pane, clears the control's pane field and destroys the
  // widget (deleted by the toolkit once its events are done).
  void destroy();

  void setState(int32_t code);
  void setBounds(const Rect16& r);
  bool visible() const { return shown_ && parentShown_; }
  bool enabled() const { return enabled_; }
  bool acceptsFocus() const;
  void takeFocus();

  QxObject* control() const { return control_; }
  WindowView* view() const { return view_; }
  const PaneClass* paneClass() const { return cls_; }
  plat::NativeWidget* native() const { return native_; }
  Pane* next() const { return next_; }
  int32_t tabPanelIndex = -1;

  void clicked() override;
  void focusTaken() override;

 private:
  Pane() = default;
  QxObject* control_ = nullptr;
  WindowView* view_ = nullptr;
  const PaneClass* cls_ = nullptr;
  plat::NativeWidget* native_ = nullptr;
  Pane* next_ = nullptr;
  bool shown_ = true, parentShown_ = true, enabled_ = true;
  friend class WindowView;
};

}  // namespace qx::ui
