// The native window kinds that a window's Frame selects (see
// window_placement.h), and what each kind is: whether it has a caption, may
// be resized, goes on the owner stack, or is a document window.
#pragma once
#include <cstdint>

namespace qx::ui {

struct WindowKind {
  bool caption;     // a title bar; the others are bare popups (a dialog frame or a plain border)
  bool resizable;   // resizable when the window's GrowIcon is set
  bool owner;       // a dialog or floating kind: pushed on the owner stack when created, owns
                    // the windows made meanwhile and stays above document windows
  bool document;    // may receive the application's menu bar
};

// The traits of a kind; a kind outside 0..9 is a captioned window that is
// nothing else.
const WindowKind& windowKind(int32_t kind);

}  // namespace qx::ui
