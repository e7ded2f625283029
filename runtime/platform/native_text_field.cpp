// Text fields: one line of editable text whose typing, selection moves and
// focus are reported (keys reach the pane through the key pre-translation); the runtime sets text, selection, limits and
// the password look through calls that report nothing.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <climits>

#include "platform/fltk_classes.h"

namespace qx::platform {
namespace {

struct TextField : Fl_Input {
  NativeWidget* owner;
  int seenPosition = 0, seenMark = 0;
  int quiet = 0;  // > 0 while the runtime changes the field

  TextField(NativeWidget* n, int x, int y, int w, int h) : Fl_Input(x, y, w, h), owner(n) {
    box(FL_DOWN_BOX);
    when(FL_WHEN_CHANGED);
    callback(changedCallback, n);
  }
  ~TextField() override { delete owner; }

  static void changedCallback(Fl_Widget* w, void*) {
    auto* f = static_cast<TextField*>(w);
    if (!f->quiet && f->owner->events) f->owner->events->changed();
  }

  int handle(int e) override {
    if ((e == FL_PUSH || e == FL_RELEASE || e == FL_DRAG) && Fl::event_button() == FL_MIDDLE_MOUSE) return 1;
    if (e == FL_KEYBOARD && input_type() == FL_SECRET_INPUT && Fl::event_state(FL_CTRL) &&
        (Fl::event_key() == 'c' || Fl::event_key() == 'x'))
      return 1;  // a password is never copied
    int r = Fl_Input::handle(e);
    if (!owner->events) return r;
    if (e == FL_FOCUS) owner->events->focusTaken();
    else if (e == FL_UNFOCUS) owner->events->focusLost();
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
};

TextField* field(NativeWidget* n) { return n->kind == WidgetKind::TextField ? static_cast<TextField*>(n->widget) : nullptr; }
const TextField* field(const NativeWidget* n) { return field(const_cast<NativeWidget*>(n)); }

// Code points of UTF-8 text before a byte offset, and back.
int32_t charIndex(const char* s, int byteOffset) {
  int32_t n = 0;
  for (int i = 0; i < byteOffset; i++)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) n++;
  return n;
}

int byteOffset(const char* s, int size, int32_t chars) {
  if (chars <= 0) return 0;
  int i = 0;
  for (int32_t n = 0; i < size; i++) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == chars) return i;
  }
  return size;
}

struct Quiet {
  TextField* f;
  explicit Quiet(TextField* t) : f(t) { f->quiet++; }
  ~Quiet() {
    f->noteSelection();
    f->quiet--;
  }
};

}  // namespace

Fl_Widget* makeTextField(NativeWidget* n, int x, int y, int w, int h) { return new TextField(n, x, y, w, h); }

std::string textFieldText(const NativeWidget* n) {
  const TextField* f = field(n);
  return f ? std::string(f->value(), static_cast<size_t>(f->size())) : std::string();
}

bool setTextFieldText(NativeWidget* n, const char* text, int32_t length) {
  TextField* f = field(n);
  if (!f) return false;
  Quiet q(f);
  f->value(text, length);
  f->position(f->size(), f->size());
  return true;
}

void widgetSelection(const NativeWidget* n, int32_t* start, int32_t* end) {
  *start = *end = 0;
  const TextField* f = field(n);
  if (!f) return;
  *start = charIndex(f->value(), f->mark());
  *end = charIndex(f->value(), f->position());
}

void widgetSetSelection(NativeWidget* n, int32_t start, int32_t end) {
  TextField* f = field(n);
  if (!f) return;
  Quiet q(f);
  f->position(byteOffset(f->value(), f->size(), end), byteOffset(f->value(), f->size(), start));
}

void widgetReplaceSelection(NativeWidget* n, const char* text, int32_t length) {
  TextField* f = field(n);
  if (!f) return;
  Quiet q(f);
  f->replace(f->position(), f->mark(), text, length);
}

void widgetSetReadOnly(NativeWidget* n, bool on) {
  if (TextField* f = field(n)) f->readonly(on ? 1 : 0);
}

void widgetSetBorder(NativeWidget* n, bool on) {
  if (TextField* f = field(n)) {
    f->box(on ? FL_DOWN_BOX : FL_FLAT_BOX);
    f->redraw();
  }
}

void widgetSetPassword(NativeWidget* n, bool on) {
  if (TextField* f = field(n)) {
    f->input_type(on ? FL_SECRET_INPUT : FL_NORMAL_INPUT);
    f->redraw();
  }
}

void widgetSetMaxLength(NativeWidget* n, int32_t characters) {
  if (TextField* f = field(n)) f->maximum_size(characters > 0 ? characters : INT_MAX);
}

void widgetEditCommand(NativeWidget* n, EditCommand c) {
  TextField* f = field(n);
  if (!f) return;
  bool secret = f->input_type() == FL_SECRET_INPUT;
  switch (c) {
    case EditCommand::Copy:
      if (!secret) f->copy(1);
      return;
    case EditCommand::Cut: {
      if (secret) return;
      Quiet q(f);
      f->copy(1);
      f->cut();
      return;
    }
    case EditCommand::Clear: {
      Quiet q(f);
      f->cut();
      return;
    }
    case EditCommand::Paste:
      if (!f->readonly()) Fl::paste(*f, 1);
      return;
  }
}

bool textPasteAvailable() { return Fl::clipboard_contains(Fl::clipboard_plain_text) != 0; }

}  // namespace qx::platform
