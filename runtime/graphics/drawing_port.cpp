// Drawing ports: their targets, the list of live ports (so that a target
// that goes takes its ports' drawing with it), and the drawing frame.
#include "graphics/drawing_port.h"

#include "graphics/print_job.h"

#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace qx::gfx {
namespace {

// Head of the doubly linked list of every live port, newest first; forgetTarget walks it.
DrawingPort* gPorts = nullptr;

}  // namespace

// Pushes the new port onto the head of the list.
DrawingPort::DrawingPort(Kind k, void* target) : kind_(k), target_(target) {
  nextPort_ = gPorts;
  if (gPorts) gPorts->prevPort_ = this;
  gPorts = this;
}

// A port with no previous port is the head, so the head moves on to the next one. The owned print
// job ends here.
DrawingPort::~DrawingPort() {
  if (prevPort_) prevPort_->nextPort_ = nextPort_;
  else gPorts = nextPort_;
  if (nextPort_) nextPort_->prevPort_ = prevPort_;
  delete printJob;
}

// Ports are made on the heap; the one who calls takes ownership (a Graphics object deletes its
// port when it is destroyed).
DrawingPort* DrawingPort::forWindow(QxObject* window) { return new DrawingPort(Kind::Window, window); }
DrawingPort* DrawingPort::forControl(QxObject* control) { return new DrawingPort(Kind::Control, control); }
DrawingPort* DrawingPort::forSurface(platform::NativeSurface* s) { return new DrawingPort(Kind::Surface, s); }

// Several ports can share a target, so the whole list is scanned. Kind::None gives a size of 0,
// and begin fails, so draw does nothing.
void DrawingPort::forgetTarget(const void* o) {
  for (DrawingPort* p = gPorts; p; p = p->nextPort_)
    if (p->target_ == o) {
      p->kind_ = Kind::None;
      p->target_ = nullptr;
    }
}

// Windows and controls measure their bounds, while surfaces ask the platform; a forgotten port
// measures 0.
int32_t DrawingPort::width() const {
  switch (kind_) {
    case Kind::Window: return ui::windowFields(static_cast<QxObject*>(target_))->bounds.width();
    case Kind::Control: return ui::controlFields(static_cast<QxObject*>(target_))->bounds.width();
    case Kind::Surface: return platform::surfaceWidth(static_cast<platform::NativeSurface*>(target_));
    default: return 0;
  }
}

int32_t DrawingPort::height() const {
  switch (kind_) {
    case Kind::Window: return ui::windowFields(static_cast<QxObject*>(target_))->bounds.height();
    case Kind::Control: return ui::controlFields(static_cast<QxObject*>(target_))->bounds.height();
    case Kind::Surface: return platform::surfaceHeight(static_cast<platform::NativeSurface*>(target_));
    default: return 0;
  }
}

// Only windows and controls reach a native window, through their view; surfaces and forgotten
// ports give null.
platform::NativeWindow* DrawingPort::nativeWindow() const {
  ui::WindowView* view = nullptr;
  if (kind_ == Kind::Window) view = ui::windowFields(static_cast<QxObject*>(target_))->view;
  if (kind_ == Kind::Control) view = ui::controlFields(static_cast<QxObject*>(target_))->view;
  return view ? view->native() : nullptr;
}

// The offset starts at minus the origin, and a control adds its place in the window. For example,
// origin (10,0) with a control at (30,40) gives dx 20 and dy 40. clipped_ is reset here so that
// end pops only the clip this call pushed.
bool DrawingPort::begin(int32_t& dx, int32_t& dy) {
  dx = -originX;
  dy = -originY;
  clipped_ = false;
  if (kind_ == Kind::Surface) {
    if (!platform::drawBeginSurface(static_cast<platform::NativeSurface*>(target_))) return false;
  } else {
    platform::NativeWindow* w = nativeWindow();
    if (!w || !platform::drawBeginWindow(w)) return false;
    if (kind_ == Kind::Control) {
      const ui::Rect16& b = ui::controlFields(static_cast<QxObject*>(target_))->bounds;
      dx += b.left;
      dy += b.top;
      platform::drawPushClip(b.left, b.top, b.width(), b.height());
      clipped_ = true;
    }
  }
  // The port's colour is set on each begin, so every drawing starts in foreColor.
  platform::drawSetColor(foreColor);
  return true;
}

// Runs only after a successful begin, which draw ensures. The clip is popped before the target's
// drawing ends.
void DrawingPort::end() {
  if (clipped_) platform::drawPopClip();
  if (kind_ == Kind::Surface) platform::drawEndSurface(static_cast<platform::NativeSurface*>(target_));
  else if (platform::NativeWindow* w = nativeWindow()) platform::drawEndWindow(w);
}

// The font name passes through mappedFace, and the style bits become bold, italic and underline.
void DrawingPort::chooseFont() {
  const char* face = ui::mappedFace(textFont.c_str());
  platform::drawSetFont({face, textSize, (style & kBold) != 0, (style & kItalic) != 0, (style & kUnderline) != 0});
}

// The port's font is chosen first, so the metrics are those of this port even outside draw.
platform::FontMetrics DrawingPort::metrics() {
  chooseFont();
  return platform::drawFontMetrics();
}

int32_t DrawingPort::textWidth(const std::string& utf8) {
  chooseFont();
  return platform::drawTextWidth(utf8.data(), static_cast<int32_t>(utf8.size()));
}

}  // namespace qx::gfx
