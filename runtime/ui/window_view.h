// The native view of a window object: one top-level native window, its
// panes, the window's events (mouse, resize, close request) and its life
// cycle. All views are kept in one list, newest first.
#pragma once
#include <cstdint>

#include "core/objects.h"
#include "core/strings.h"
#include "platform/native_ui.h"
#include "ui/ui_types.h"

namespace qx::ui {

// Ends the program with the message that no display can be opened.
[[noreturn]] void noDisplay();

class Pane;

class WindowView final : public platform::WindowEvents {
 public:
  // Makes the view of a window whose bounds are final: the native window
  // (not shown yet), the link into the list, and the window's view field.
  // The view takes one reference to the window. Without a display the
  // process ends with a message and status 1.
  static WindowView* create(QxObject* window, int32_t kind);

  // Closing: the Close events of the controls and of the window, the
  // release of the controls, then the native window goes and with it the
  // view (the window's view field is cleared and its reference released).
  void close();
  // A close request (close box or RuntimeCloseWindow): CancelClose first.
  void requestClose();

  void show();
  void hide();
  bool shownNow() const;
  // Brings the native window in line with the stored bounds (raising
  // Resized when the program changed the size) and shows it when it is
  // wanted visible: one step of the event loop. The view may be gone
  // afterwards (a Resized handler may close it).
  void synchronise();
  // The program changed the stored size: Resized comes at the next
  // synchronisation.
  void markResizedByProgram() { resizedByProgram_ = true; }
  static bool isLive(const WindowView* v);
  void setTitle(const QxString* title);
  void setBackground(bool has, int32_t rgb);
  void moveTo(int32_t left, int32_t top);  // runs Moved

  QxObject* window() const { return window_; }
  // Its Close handlers are running: the quit paths leave it to that close.
  bool closing() const { return closing_; }
  platform::NativeWindow* native() const { return native_; }
  int32_t kind() const { return kind_; }
  bool wantedVisible = true;
  QxObject** globalVariable = nullptr;

  // Panes of the window, in creation order.
  Pane* firstPane() const { return firstPane_; }
  void addPane(Pane* p);
  void removePane(Pane* p);
  Pane* focusPane = nullptr;
  Pane* defaultButton() const;  // visible, enabled, Default set
  Pane* cancelButton() const;
  void updateDefaultLook();

  WindowView* next() const { return next_; }
  static WindowView* first();
  static int32_t count();
  static WindowView* ofNative(const platform::NativeWindow* w);

  // Native events.
  void closeRequest() override;
  void geometryChanged(int32_t x, int32_t y, int32_t w, int32_t h) override;
  bool mouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void mouseDrag(int32_t x, int32_t y) override;
  void mouseUp(int32_t x, int32_t y) override;
  void mouseMove(int32_t x, int32_t y) override;
  void mouseExit() override;
  platform::PointerShape cursorAt(int32_t x, int32_t y) override;
  void paint() override;
  bool contextMenu(int32_t x, int32_t y, bool fromKeyboard) override;

  // The window's resize under the lock rules, then its Resized event.
  void resized();
  void moved();

 private:
  WindowView() = default;
  void destroy();
  void destroyPanes();
  QxObject* window_ = nullptr;
  platform::NativeWindow* native_ = nullptr;
  int32_t kind_ = 0;
  bool closing_ = false;
  bool resizedByProgram_ = false;
  WindowView* owner_ = nullptr;  // the window this one stays above
  Pane* firstPane_ = nullptr;
  WindowView* next_ = nullptr;
};

}  // namespace qx::ui
