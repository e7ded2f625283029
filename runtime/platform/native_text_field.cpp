// Text fields: one line of editable text whose typing, selection moves and
// focus are reported (keys reach the pane through the key pre-translation);
// the runtime sets text, selection, limits and the password look through
// calls that report nothing.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <climits>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

// Wraps the toolkit's one-line input as a TextEditing side. It owns its NativeWidget, deleting it
// in the destructor, and registers itself as that widget's editing side so the runtime's text
// calls reach it.
struct TextField : Fl_Input, TextEditing {
  NativeWidget* owner;
  // The caret and mark as last recorded; reportSelection reports a selection change only when they
  // differ from these.
  int seenPosition = 0, seenMark = 0;
  int quiet = 0;  // > 0 while the runtime changes the field

  TextField(NativeWidget* n, int x, int y, int w, int h) : Fl_Input(x, y, w, h), owner(n) {
    box(FL_DOWN_BOX);
    // The callback runs on every edit, not only on Enter or loss of focus, so each change is
    // reported.
    when(FL_WHEN_CHANGED);
    callback(changedCallback, n);
    n->editing = this;
  }
  ~TextField() override { delete owner; }

  static void changedCallback(Fl_Widget* w, void*) {
    auto* f = static_cast<TextField*>(w);
    if (!f->quiet && f->owner->events) f->owner->events->changed();
  }

  int handle(int e) override {
    // Middle-button presses, drags and releases are taken and dropped, so the toolkit's
    // middle-click paste never runs.
    if ((e == FL_PUSH || e == FL_RELEASE || e == FL_DRAG) && Fl::event_button() == FL_MIDDLE_MOUSE) return 1;
    if (e == FL_KEYBOARD && input_type() == FL_SECRET_INPUT && Fl::event_state(FL_CTRL) &&
        (Fl::event_key() == 'c' || Fl::event_key() == 'x'))
      return 1;  // a password is never copied
    // Pasting goes through pasteClipboardText instead of the input's own paste; a read-only field
    // still takes the key.
    if (e == FL_KEYBOARD && isPasteKey()) {
      if (!readonly()) pasteClipboardText(this);
      return 1;
    }
    int r = Fl_Input::handle(e);
    if (!owner->events) return r;
    if (e == FL_FOCUS) owner->events->focusTaken();
    else if (e == FL_UNFOCUS) owner->events->focusLost();
    // Runs after every handled event, focus changes included, so moves made by keys or mouse are
    // seen.
    reportSelection();
    return r;
  }

  void reportSelection() {
    if (position() == seenPosition && mark() == seenMark) return;
    seenPosition = position();
    seenMark = mark();
    if (!quiet && owner->events) owner->events->selectionChanged();
  }

  void noteSelection() {
    seenPosition = position();
    seenMark = mark();
  }

  // A counter rather than a flag lets Quiet scopes nest. The destructor records the selection
  // first, so the runtime's own change is not reported as a user move by the next event.
  struct Quiet {
    TextField* f;
    explicit Quiet(TextField* t) : f(t) { f->quiet++; }
    ~Quiet() {
      f->noteSelection();
      f->quiet--;
    }
  };

  // TextEditing
  std::string text() const override { return std::string(value(), static_cast<size_t>(size())); }

  void setText(const char* text, int32_t length) override {
    Quiet q(this);
    value(text, length);
    position(size(), size());
  }

  // Start is the mark and end is the caret, so a selection made backwards gives start > end. Byte
  // offsets become character counts: in "héllo" (é is two bytes), byte 3 is index 2.
  void selection(int32_t* start, int32_t* end) const override {
    *start = utf8CharIndex(value(), mark());
    *end = utf8CharIndex(value(), position());
  }

  void setSelection(int32_t start, int32_t end) override {
    Quiet q(this);
    // The caret goes to end and the mark to start, matching the order selection() reads back.
    // utf8ByteOffset gives 0 for counts ≤ 0 and size for counts past the end.
    position(utf8ByteOffset(value(), size(), end), utf8ByteOffset(value(), size(), start));
  }

  void replaceSelection(const char* text, int32_t length) override {
    Quiet q(this);
    replace(position(), mark(), text, length);
  }

  void setReadOnly(bool on) override { readonly(on ? 1 : 0); }

  void setBorder(bool on) override {
    box(on ? FL_DOWN_BOX : FL_FLAT_BOX);
    redraw();
  }

  void setPassword(bool on) override {
    input_type(on ? FL_SECRET_INPUT : FL_NORMAL_INPUT);
    redraw();
  }

  // Zero or a negative count means no limit.
  void setMaxLength(int32_t characters) override { maximum_size(characters > 0 ? characters : INT_MAX); }

  void setFont(Fl_Font font, int size, const FontChoice&) override {
    textfont(font);
    textsize(size);
  }

  // Copy changes neither text nor selection, so it runs outside any Quiet scope; Cut and Clear run
  // inside one, so their edits are not reported.
  void command(EditCommand c) override {
    bool secret = input_type() == FL_SECRET_INPUT;
    switch (c) {
      case EditCommand::Copy:
        if (!secret) copy(1);
        return;
      case EditCommand::Cut: {
        if (secret) return;
        Quiet q(this);
        copy(1);
        cut();
        return;
      }
      case EditCommand::Clear: {
        Quiet q(this);
        // cut() with no arguments deletes the selection without copying it.
        cut();
        return;
      }
      case EditCommand::Paste:
        if (!readonly()) pasteClipboardText(this);
        return;
    }
  }
};

}  // namespace

Fl_Widget* makeTextField(NativeWidget* n, int x, int y, int w, int h) { return new TextField(n, x, y, w, h); }

}  // namespace qx::platform
