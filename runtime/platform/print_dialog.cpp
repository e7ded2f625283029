// The print dialog on the toolkit: a modal window naming the printer, with
// the number of copies, all pages or a range, and OK / Cancel, centred on
// the screen.
#include "platform/print_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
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

constexpr int kWidth = 340, kHeight = 190;
// The same limit is written into the message that problem gives.
constexpr int32_t kMostCopies = 999;

struct Dialog {
  Fl_Window window{(Fl::w() - kWidth) / 2, (Fl::h() - kHeight) / 2, kWidth, kHeight, "Print"};
  // Unlabelled here; fill gives it the printer's name.
  Fl_Box printer{10, 10, 320, 25};
  Fl_Int_Input copies{110, 45, 60, 25, "Copies:"};
  Fl_Round_Button all{20, 80, 100, 25, "All pages"};
  Fl_Round_Button range{20, 110, 80, 25, "Pages"};
  Fl_Int_Input from{140, 110, 50, 25, "from"};
  Fl_Int_Input to{230, 110, 50, 25, "to"};
  Fl_Button cancel{150, 150, 80, 26, "Cancel"};
  Fl_Return_Button ok{240, 150, 80, 26, "OK"};
  // A working copy of the caller's choice, replaced by confirm only when the entries pass problem.
  PrintChoice choice;
  bool accepted = false;
};

void fill(Dialog& d) {
  const PrintChoice& c = d.choice;
  // copy_label keeps its own copy, since the concatenated string dies at the end of the statement.
  d.printer.copy_label(("Printer: " + c.printer).c_str());
  d.printer.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  d.copies.value(std::to_string(c.copies).c_str());
  d.all.type(FL_RADIO_BUTTON);
  d.range.type(FL_RADIO_BUTTON);
  (c.pageRange ? d.range : d.all).setonly();
  d.from.value(std::to_string(c.fromPage).c_str());
  d.to.value(std::to_string(c.toPage).c_str());
}

// Empty when the choice can be used, else what is wrong with it.
std::string problem(const PrintChoice& c) {
  if (c.copies < 1 || c.copies > kMostCopies) return "The number of copies must be from 1 to 999.";
  if (c.pageRange && (c.fromPage < 1 || c.toPage < c.fromPage))
    return "The pages must be a range from page 1 up, its first page not after its last.";
  return "";
}

void confirm(Dialog& d) {
  // Starts from the working copy so the printer's name is kept.
  PrintChoice c = d.choice;
  // atoi gives 0 for an empty or non-numeric field, which problem then rejects.
  c.copies = std::atoi(d.copies.value());
  c.pageRange = d.range.value() != 0;
  c.fromPage = std::atoi(d.from.value());
  c.toPage = std::atoi(d.to.value());
  std::string why = problem(c);
  if (!why.empty()) {
    fl_alert("%s", why.c_str());
    return;
  }
  d.choice = c;
  d.accepted = true;
  d.window.hide();
}

}  // namespace

bool printDialog(PrintChoice* choice) {
  if (!displayOpen()) return false;
  Dialog d;
  d.window.end();
  d.choice = *choice;
  fill(d);
  runModalDialog(d.window, d.ok, d.cancel, [](Fl_Widget*, void* data) { confirm(*static_cast<Dialog*>(data)); }, &d);
  // Copied back only on acceptance; otherwise *choice is left as it was.
  if (d.accepted) *choice = d.choice;
  return d.accepted;
}

}  // namespace qx::platform
