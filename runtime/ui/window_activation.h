// Which window is active: the Activate and Deactivate events as the
// keyboard focus moves between windows, and the owner stack of dialog-kind
// windows, which keeps presses on other windows away while one is open.
#pragma once
#include <cstdint>

namespace qx::ui {

class WindowView;

// After native events were handled: raises Deactivate on the window that
// lost the focus and Activate on the one that got it.
void updateActivation();
// A window that was just shown becomes the active one.
void activate(WindowView* v);
// The document window activated last that is still open, or null.
WindowView* activeDocument();
// A view that goes: it leaves the owner stack and is no longer active.
void forgetView(WindowView* v);
// A window of an owner kind (window_kinds.h) goes on the owner stack.
void pushOwner(WindowView* v);
// The owner of a window made now: the top of the owner stack, or null.
WindowView* currentOwner();
void installPressFilter();

}  // namespace qx::ui
