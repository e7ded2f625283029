// The font chooser on the toolkit: a modal window with the list of the
// system's families, a size field, Bold and Italic boxes, a sample line
// drawn in the choice and OK / Cancel, centred on the screen. The family
// list has the focus first: arrows move the choice; Tab goes on to the
// size and the boxes.
#include "platform/font_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>

#include <cstdlib>
#include <string>

#include "platform/desktop.h"
#include "platform/fltk_classes.h"
#include "platform/modal_dialog.h"
#include "platform/native_ui.h"

namespace qx::platform {
namespace {

constexpr int kWidth = 420, kHeight = 320, kMaxSize = 999;

// The family list leaves Return to the OK button.
struct FaceList : Fl_Hold_Browser {
  FaceList(int x, int y, int w, int h, const char* label) : Fl_Hold_Browser(x, y, w, h, label) {}
  int handle(int e) override {
    if (e == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) return 0;
    return Fl_Hold_Browser::handle(e);
  }
};

struct Dialog {
  Fl_Window window{(Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2, kWidth, kHeight, "Font"};
  FaceList faces{10, 25, 250, 190, "Font:"};
  Fl_Int_Input size{320, 25, 60, 25, "Size:"};
  Fl_Check_Button bold{280, 60, 120, 25, "Bold"};
  Fl_Check_Button italic{280, 90, 120, 25, "Italic"};
  Fl_Box sample{10, 225, 400, 45};
  Fl_Button cancel{240, 282, 80, 26, "Cancel"};
  Fl_Return_Button ok{330, 282, 80, 26, "OK"};
  std::string sampleFace;  // the face the sample's font was made for
  bool accepted = false;
};

std::string faceOf(const Dialog& d) {
  int line = d.faces.value();
  return line > 0 ? d.faces.text(line) : std::string();
}

int32_t sizeOf(const Dialog& d) {
  int32_t s = std::atoi(d.size.value());
  return s < 1 ? 1 : s > kMaxSize ? kMaxSize : s;
}

// The sample line in the choice as it stands.
void showSample(Dialog& d) {
  d.sampleFace = faceOf(d);
  FontChoice f{d.sampleFace.c_str(), sizeOf(d), d.bold.value() != 0, d.italic.value() != 0, false};
  d.sample.labelfont(toolkitFont(f));
  d.sample.labelsize(f.size > 40 ? 40 : f.size);
  d.sample.redraw();
}

void fill(Dialog& d, const FontPick& pick) {
  d.faces.align(FL_ALIGN_TOP_LEFT);
  for (const std::string& family : fontFamilies()) {
    d.faces.add(family.c_str());
    if (family == pick.face) d.faces.value(d.faces.size());
  }
  if (d.faces.value() > 0) d.faces.middleline(d.faces.value());
  d.size.value(std::to_string(pick.size).c_str());
  d.bold.value(pick.bold ? 1 : 0);
  d.italic.value(pick.italic ? 1 : 0);
  d.sample.box(FL_DOWN_BOX);
  d.sample.color(FL_WHITE);
  d.sample.label("The quick brown fox jumps over the lazy dog");
  d.sample.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP);
  Fl_Widget* changing[] = {&d.faces, &d.size, &d.bold, &d.italic};
  for (Fl_Widget* w : changing) {
    w->callback([](Fl_Widget*, void* data) { showSample(*static_cast<Dialog*>(data)); }, &d);
    w->when(FL_WHEN_CHANGED);
  }
  showSample(d);
}

}  // namespace

bool fontDialog(FontPick* pick) {
  if (!displayOpen()) return false;
  Dialog d;
  d.window.end();
  fill(d, *pick);
  d.faces.take_focus();
  runModalDialog(d.window, d.ok, d.cancel, [](Fl_Widget*, void* data) {
    auto& dialog = *static_cast<Dialog*>(data);
    dialog.accepted = true;
    dialog.window.hide();
  }, &d);
  if (!d.accepted) return false;
  std::string face = faceOf(d);
  pick->face = face.empty() ? pick->face : face;
  pick->size = sizeOf(d);
  pick->bold = d.bold.value() != 0;
  pick->italic = d.italic.value() != 0;
  return true;
}

}  // namespace qx::platform
