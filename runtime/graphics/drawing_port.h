// The drawing port: the state behind every Graphics object (colour, pen,
// font, pen position, drawing origin) and the target it draws into: a
// window, a control's pane, or a picture's surface.
//
// Coordinates given to a port are relative to its target's top-left corner;
// the port adds the pane's place in its window and subtracts the drawing
// origin. A control's port is clipped to the control.
#pragma once
#include <cstdint>
#include <string>

#include "core/objects.h"
#include "core/strings.h"
#include "platform/native_draw.h"
#include "platform/native_surface.h"

namespace qx::gfx {

class PrintJob;

enum StyleBits : int32_t { kBold = 1, kItalic = 2, kUnderline = 4 };

class DrawingPort {
 public:
  static DrawingPort* forWindow(QxObject* window);
  static DrawingPort* forControl(QxObject* control);
  static DrawingPort* forSurface(platform::NativeSurface* s);
  ~DrawingPort();
  // Every port whose target is o (a window, control or surface) draws
  // nothing from now on: its target is gone.
  static void forgetTarget(const void* o);

  int32_t width() const;
  int32_t height() const;

  // Runs draw(dx, dy) with the target current and the colour chosen, dx and
  // dy being what to add to the port's coordinates; nothing without target.
  // Text drawing chooses the font first (chooseFont).
  template <typename F>
  void draw(F&& f) {
    int32_t dx, dy;
    if (!begin(dx, dy)) return;
    f(dx, dy);
    end();
  }
  // The font's metrics and text widths, also outside any drawing.
  platform::FontMetrics metrics();
  int32_t textWidth(const std::string& utf8);
  void chooseFont();

  int32_t foreColor = 0;
  std::string textFont = "System";
  int32_t textSize = 12;
  int32_t style = 0;
  int32_t penWidth = 1, penHeight = 1;
  int32_t penX = 0, penY = 0;
  int32_t originX = 0, originY = 0;
  // A printer port's job, owned; it ends with the port. Null otherwise.
  PrintJob* printJob = nullptr;

 private:
  enum class Kind { None, Window, Control, Surface };
  DrawingPort(Kind k, void* target);
  bool begin(int32_t& dx, int32_t& dy);
  void end();
  platform::NativeWindow* nativeWindow() const;
  Kind kind_;
  void* target_;
  bool clipped_ = false;
  DrawingPort* nextPort_ = nullptr;
  DrawingPort* prevPort_ = nullptr;
};

}  // namespace qx::gfx
