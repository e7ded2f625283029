// The page setup dialog on the toolkit: a modal window with the paper and
// resolution choices, the orientation buttons, four margin fields and OK /
// Cancel, centred on the screen.
#include "platform/page_setup_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include <cstdlib>

#include "platform/modal_dialog.h"
#include "platform/native_ui.h"

namespace qx::platform {
namespace {

// The window is centred by offsetting it half the free space: on a 1920-wide screen its left edge
// is (1920 - 320) / 2 = 800.
constexpr int kWidth = 320, kHeight = 230;

// The window is the first member, so every widget below it is constructed while it is the current
// group and becomes its child; pageSetupDialog ends the group once construction is over.
struct Dialog {
  Fl_Window window{(Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2, kWidth, kHeight, "Page Setup"};
  Fl_Choice paper{110, 15, 190, 25, "Paper:"};
  Fl_Round_Button portrait{110, 50, 90, 25, "Portrait"};
  Fl_Round_Button landscape{205, 50, 100, 25, "Landscape"};
  Fl_Choice resolution{110, 85, 190, 25, "Resolution:"};
  Fl_Box marginsLabel{10, 140, 95, 25, "Margins (pt):"};
  Fl_Int_Input margins[4] = {{110, 140, 40, 25, "Left"}, {157, 140, 40, 25, "Top"},
                             {204, 140, 40, 25, "Right"}, {251, 140, 40, 25, "Bottom"}};
  Fl_Button cancel{130, 190, 80, 26, "Cancel"};
  Fl_Return_Button ok{220, 190, 80, 26, "OK"};
  // Starts as the caller's choice and is replaced by the accepted one, so the lists of papers and
  // resolutions travel along unchanged.
  PageSetupChoice base;
  // Null means every choice is accepted.
  PageSetupCheck check = nullptr;
  bool accepted = false;
};

// Menu items are added in list order, so an index held in the choice is the same as the item's
// index in the menu.
void fill(Dialog& d, const PageSetupChoice& c) {
  for (const std::string& p : c.papers) d.paper.add(p.c_str());
  for (int32_t r : c.resolutions) d.resolution.add((std::to_string(r) + " dpi").c_str());
  d.paper.value(c.paper);
  d.resolution.value(c.resolution);
  // Made radio buttons so that setonly turns the other one off.
  d.portrait.type(FL_RADIO_BUTTON);
  d.landscape.type(FL_RADIO_BUTTON);
  (c.landscape ? d.landscape : d.portrait).setonly();
  d.marginsLabel.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  for (int i = 0; i < 4; i++) {
    d.margins[i].align(FL_ALIGN_TOP);
    d.margins[i].labelsize(11);
    d.margins[i].value(std::to_string(c.margins[i]).c_str());
  }
}

// Starts from a copy of c to keep the lists; atoi reads leading digits only, so "12pt" gives 12
// and "abc" or an empty field gives 0.
PageSetupChoice read(const Dialog& d, const PageSetupChoice& c) {
  PageSetupChoice r = c;
  r.paper = d.paper.value();
  r.resolution = d.resolution.value();
  r.landscape = d.landscape.value() != 0;
  for (int i = 0; i < 4; i++) r.margins[i] = std::atoi(d.margins[i].value());
  return r;
}

}  // namespace

// OK takes a choice the check accepts; otherwise the message shows above
// the dialog, which stays for the user to correct it.
void confirm(Dialog& d) {
  PageSetupChoice r = read(d, d.base);
  // Without a check the reason is empty and the choice is taken.
  std::string why = d.check ? d.check(r) : std::string();
  if (!why.empty()) {
    fl_alert("%s", why.c_str());
    return;
  }
  // The stored choice changes only here, after the check has passed.
  d.base = r;
  d.accepted = true;
  d.window.hide();
}

bool pageSetupDialog(PageSetupChoice* choice, PageSetupCheck check) {
  // Returns before reading *choice, which stays as it was.
  if (!displayOpen()) return false;
  Dialog d;
  d.window.end();
  d.base = *choice;
  d.check = check;
  fill(d, *choice);
  // The lambda captures nothing, so it can serve as a plain callback; it turns the data pointer
  // back into this Dialog.
  runModalDialog(d.window, d.ok, d.cancel, [](Fl_Widget*, void* data) { confirm(*static_cast<Dialog*>(data)); }, &d);
  // Copied back only on acceptance, so Cancel or closing leaves *choice untouched.
  if (d.accepted) *choice = d.base;
  return d.accepted;
}

}  // namespace qx::platform
