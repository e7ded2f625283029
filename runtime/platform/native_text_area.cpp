// Text areas: editable text whose runs each have a style (face, size, bold,
// italic, underline, colour), wrapped at the right edge and scrolled
// vertically when multi-line. The text buffer holds the text with LF line
// ends and a parallel style buffer one style code per byte; typed text takes
// the style before the caret unless a style was chosen for typing there.
// The runtime sees the text with the line end of the text it last set (CR LF
// when that had none), and positions count characters of that text. A
// password area shows '*' for each character and keeps the text apart; it
// copies, cuts and undoes nothing.
#include <FL/Fl.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "platform/fltk_classes.h"
#include "platform/native_secret_text.h"
#include "platform/native_style_table.h"

namespace qx::platform {
namespace {

// The buffers outlive the editor's own destructor, which still uses them.
struct AreaBuffers {
  Fl_Text_Buffer textBuf, styleBuf;
};

// The text with CR LF and lone CR as LF; the first line end found, if any.
std::string withLineFeeds(const char* s, int32_t length, std::string* firstEnd) {
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; i++) {
    if (s[i] != '\r' && s[i] != '\n') {
      out += s[i];
      continue;
    }
    bool pair = s[i] == '\r' && i + 1 < length && s[i + 1] == '\n';
    if (firstEnd && firstEnd->empty()) *firstEnd = pair ? "\r\n" : std::string(1, s[i]);
    out += '\n';
    i += pair ? 1 : 0;
  }
  return out;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

struct TextArea : AreaBuffers, Fl_Text_Editor, TextEditing {
  NativeWidget* owner;
  StyleTable table;
  TextStyle base;
  char baseCode = 0;
  char typingCode = 0;  // the style chosen for typing at the caret, 0 for none
  char forcedCode = 0;  // while the runtime sets text: the style it gets
  std::string lineEnd = "\r\n";
  bool readOnly = false, multiLine = false, edited = false;
  bool password = false, masking = false;
  SecretText secret;
  int32_t maxChars = 0;
  int quiet = 0;
  int seenCaret = 0, seenStart = 0, seenEnd = 0;

  TextArea(NativeWidget* n, int x, int y, int w, int h) : Fl_Text_Editor(x, y, w, h), owner(n) {
    textBuf.add_modify_callback(modified, this);  // before the display's own
    buffer(textBuf);
    box(FL_DOWN_BOX);
    baseCode = table.code(base);
    applyTable();
    guardBindings();
    n->editing = this;
  }
  ~TextArea() override {
    textBuf.remove_modify_callback(modified, this);
    delete owner;
  }

  // Keeps the style buffer parallel to the text: removed bytes take their
  // codes with them, inserted bytes get the style typing inserts there.
  static void modified(int pos, int inserted, int deleted, int, const char* deletedText, void* data) {
    auto* a = static_cast<TextArea*>(data);
    if (a->password && !a->masking && (inserted || deleted))
      a->secret.follow(a->textBuf, pos, inserted, deletedText, deleted);
    if (deleted) a->styleBuf.remove(pos, pos + deleted);
    if (inserted) a->styleBuf.insert(pos, std::string(static_cast<size_t>(inserted), a->insertCode(pos)).c_str());
    if (inserted || deleted) a->edited = true;
  }

  char insertCode(int pos) const {
    if (forcedCode) return forcedCode;
    if (typingCode) return typingCode;
    if (pos > 0) return styleBuf.byte_at(pos - 1);
    if (styleBuf.length() > 0) return styleBuf.byte_at(0);
    return baseCode;
  }

  void applyTable() {
    highlight_data(&styleBuf, table.entries(), table.size(), StyleTable::kFirstCode, nullptr, nullptr);
    mMaxsize = table.lineHeight();
    resize(x(), y(), w(), h());
    redraw();
  }

  // Frees the codes no run uses once half the table is taken, so that a
  // change of style finds room for the styles it makes.
  void tidyTable() {
    if (table.size() < StyleTable::kMaxStyles / 2) return;
    char* all = styleBuf.text();
    std::string bytes(all);
    free(all);
    table.compact(bytes, {&baseCode, &typingCode});
    styleBuf.text(bytes.c_str());
  }

  // The code of a style; the field's own style when the table is full.
  char codeOf(const TextStyle& s) {
    char c = table.code(s);
    return c ? c : baseCode;
  }

  // Positions: characters of the runtime's text (line ends counted as the
  // runtime sees them) and byte offsets into the buffer.
  int32_t charsBefore(int bytePos) const {
    int32_t n = 0;
    int lineEndChars = static_cast<int>(lineEnd.size());
    for (int i = 0; i < bytePos; i++) {
      char c = textBuf.byte_at(i);
      if (c == '\n') n += lineEndChars;
      else if (!isContinuation(c)) n++;
    }
    return n;
  }

  int bytePos(int32_t chars) const {
    int length = textBuf.length(), lineEndChars = static_cast<int>(lineEnd.size());
    int32_t n = 0;
    int i = 0;
    while (i < length && n < chars) {
      n += textBuf.byte_at(i) == '\n' ? lineEndChars : 1;
      i = textBuf.next_char(i);
    }
    return i;
  }

  int32_t characterCount() const { return textBuf.length() ? charsBefore(textBuf.length()) : 0; }

  // The primary selection as [start, end) bytes, or the caret twice.
  void byteSelection(int* start, int* end) const {
    if (!const_cast<Fl_Text_Buffer&>(textBuf).selection_position(start, end)) *start = *end = insert_position();
  }

  struct Quiet {
    TextArea* a;
    explicit Quiet(TextArea* t) : a(t) { a->quiet++; }
    ~Quiet() {
      a->maskTyped();
      a->noteSelection();
      a->edited = false;
      a->quiet--;
    }
  };

  void noteSelection() {
    seenCaret = insert_position();
    byteSelection(&seenStart, &seenEnd);
  }

  // Reports what the user's event did: the text first, then the selection.
  void report() {
    bool textChanged = edited;
    edited = false;
    int caret = insert_position(), start, end;
    byteSelection(&start, &end);
    bool moved = caret != seenCaret || start != seenStart || end != seenEnd;
    noteSelection();
    if (moved) typingCode = 0;
    if (quiet) return;
    if (textChanged && owner->events) owner->events->changed();
    if (moved && owner->events) owner->events->selectionChanged();
  }

  bool typesSomething() const {
    int key = Fl::event_key();
    return Fl::event_length() > 0 || key == FL_BackSpace || key == FL_Delete || key == FL_Enter ||
           key == FL_KP_Enter || key == FL_Tab;
  }

  // Keys that the field refuses: any edit of a read-only field, Return in
  // a one-line field and characters past the limit.
  bool refused() const {
    int key = Fl::event_key();
    bool ctrl = Fl::event_state(FL_CTRL) != 0;
    if (ctrl && (key == 'c' || key == 'a')) return false;
    if (readOnly && typesSomething()) return true;
    if (ctrl || !typesSomething()) return false;
    if (key == FL_BackSpace || key == FL_Delete) return false;
    int start, end;
    byteSelection(&start, &end);
    return maxChars > 0 && characterCount() - (charsBefore(end) - charsBefore(start)) >= maxChars;
  }

  // Pasted text goes in with the field's line ends, cut to one line in a
  // one-line field and to what the limit leaves room for.
  void paste(const char* s, int length) {
    std::string t = withLineFeeds(s, length, nullptr);
    if (!multiLine) t = t.substr(0, t.find('\n'));
    int start, end;
    byteSelection(&start, &end);
    if (maxChars > 0) {
      int32_t room = maxChars - (characterCount() - (charsBefore(end) - charsBefore(start)));
      t.resize(static_cast<size_t>(utf8ByteOffset(t.c_str(), static_cast<int>(t.size()), std::max(room, 0))));
    }
    textBuf.replace(start, end, t.c_str());
    insert_position(start + static_cast<int>(t.size()));
    show_insert_position();
  }

  int handle(int e) override {
    if ((e == FL_PUSH || e == FL_RELEASE || e == FL_DRAG) && Fl::event_button() == FL_MIDDLE_MOUSE) return 1;
    if (e == FL_KEYBOARD) {
      if (!multiLine && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) return 0;
      if (refused()) return 1;
      if (isPasteKey()) {
        if (!readOnly) pasteClipboardText(this);
        return 1;
      }
    }
    int r = 1;
    if (e == FL_PASTE) {
      if (!readOnly) paste(Fl::event_text(), Fl::event_length());
    } else {
      r = Fl_Text_Editor::handle(e);
    }
    maskTyped();
    if (!owner->events) return r;
    if (e == FL_FOCUS) owner->events->focusTaken();
    else if (e == FL_UNFOCUS) owner->events->focusLost();
    report();
    return r;
  }

  void draw() override {
    Fl_Text_Editor::draw();
    if (table.anyUnderline()) drawUnderlines();
  }

  // The display draws no underline: it goes one pixel below the baseline of
  // each underlined character that shows, in the character's colour.
  void drawUnderlines() {
    fl_push_clip(text_area.x, text_area.y, text_area.w, text_area.h);
    int selStart, selEnd;
    bool selected = textBuf.selection_position(&selStart, &selEnd) != 0;
    for (int pos = mFirstChar; pos < mLastChar; pos = textBuf.next_char(pos)) {
      char code = styleBuf.byte_at(pos);
      if (!table.underlined(code) || textBuf.byte_at(pos) == '\n') continue;
      int cx, cy;
      if (!position_to_xy(pos, &cx, &cy)) continue;
      const auto& entry = table.entries()[StyleTable::index(code)];
      fl_font(entry.font, entry.size);
      char* ch = textBuf.text_range(pos, textBuf.next_char(pos));
      int width = static_cast<int>(fl_width(ch));
      free(ch);
      bool inSelection = selected && pos >= selStart && pos < selEnd;
      fl_color(inSelection ? fl_contrast(entry.color, selection_color()) : entry.color);
      int y = cy + mMaxsize - fl_descent() + 1;
      fl_line(cx, y, cx + width - 1, y);
    }
    fl_pop_clip();
  }

  // Password: what was typed or set shows as '*' once the change is made;
  // each character keeps its style code.
  void maskTyped() {
    if (!password) return;
    int start, end;
    for (int from = 0; SecretText::findUnmasked(textBuf, from, &start, &end); from = start + 1) {
      char* typed = textBuf.text_range(start, end);
      std::string stars = SecretText::masked(typed, end - start);
      free(typed);
      masking = true;
      forcedCode = styleBuf.byte_at(start);
      textBuf.replace(start, end, stars.c_str());
      forcedCode = 0;
      masking = false;
    }
  }

  // Switches between the text and its masked form, keeping the selection,
  // the caret and each character's style.
  void setPassword(bool on) override {
    if (on == password) return;
    Quiet q(this);
    int start, end;
    byteSelection(&start, &end);
    int32_t selStart = codePoints(start), selEnd = codePoints(end), caret = codePoints(insert_position());
    char* all = textBuf.text();
    std::string shown = on ? SecretText::masked(all, textBuf.length()) : secret.text();
    if (on) secret.reset(all);
    free(all);
    std::string codes = on ? maskedCodes() : unmaskedCodes();
    password = on;
    masking = true;
    textBuf.text(shown.c_str());
    masking = false;
    styleBuf.text(codes.c_str());
    if (selStart != selEnd) textBuf.select(byteOfCodePoint(selStart), byteOfCodePoint(selEnd));
    insert_position(byteOfCodePoint(caret));
    redraw();
  }

  int32_t codePoints(int bytePos) const {
    int32_t n = 0;
    for (int i = 0; i < bytePos; i++) n += isContinuation(textBuf.byte_at(i)) ? 0 : 1;
    return n;
  }

  int byteOfCodePoint(int32_t index) const {
    int i = 0;
    for (int32_t n = 0; n < index && i < textBuf.length(); n++) i = textBuf.next_char(i);
    return i;
  }

  // The style codes of the shown characters, one per character, and one
  // per byte of the hidden text.
  std::string maskedCodes() const {
    std::string codes;
    for (int i = 0; i < textBuf.length(); i = textBuf.next_char(i)) codes += styleBuf.byte_at(i);
    return codes;
  }

  std::string unmaskedCodes() const {
    const std::string& t = secret.text();
    std::string codes;
    for (size_t i = 0, shown = 0; i < t.size(); i++) {
      if (i > 0 && !isContinuation(t[i])) shown++;
      codes += shown < static_cast<size_t>(styleBuf.length()) ? styleBuf.byte_at(static_cast<int>(shown)) : baseCode;
    }
    return codes;
  }

  // Copy, cut and undo of the editor's keys do nothing in a password area
  // (its buffer holds only the masked text). Their bindings are told by the
  // function bound to the usual keys: the toolkit's own pointers to its
  // functions need not equal the ones taken here.
  void guardBindings() {
    Key_Func copy = bound_key_function('c', FL_CTRL), cut = bound_key_function('x', FL_CTRL),
             undo = bound_key_function('z', FL_CTRL);
    for (Key_Binding* b = key_bindings; b; b = b->next) {
      if (b->function == copy) b->function = [](int c, Fl_Text_Editor* e) { return ifShown(e, kf_copy, c); };
      else if (b->function == cut) b->function = [](int c, Fl_Text_Editor* e) { return ifShown(e, kf_cut, c); };
      else if (b->function == undo) b->function = [](int c, Fl_Text_Editor* e) { return ifShown(e, kf_undo, c); };
    }
  }

  static int ifShown(Fl_Text_Editor* e, Key_Func f, int c) {
    return static_cast<TextArea*>(e)->password ? 1 : f(c, e);
  }

  // TextEditing
  std::string text() const override {
    char* all = password ? nullptr : textBuf.text();
    const char* shown = password ? secret.text().c_str() : all;
    std::string out;
    for (const char* c = shown; *c; c++) {
      if (*c == '\n') out += lineEnd;
      else out += *c;
    }
    free(all);
    return out;
  }

  void setText(const char* s, int32_t length) override {
    Quiet q(this);
    std::string firstEnd;
    std::string t = withLineFeeds(s, length, &firstEnd);
    lineEnd = firstEnd.empty() ? "\r\n" : firstEnd;
    typingCode = 0;
    forcedCode = baseCode;
    textBuf.text(t.c_str());
    forcedCode = 0;
    insert_position(textBuf.length());
  }

  void selection(int32_t* start, int32_t* end) const override {
    int a, b;
    byteSelection(&a, &b);
    if (insert_position() == a && a != b) std::swap(a, b);  // made backwards
    *start = charsBefore(a);
    *end = charsBefore(b);
  }

  void setSelection(int32_t start, int32_t end) override {
    Quiet q(this);
    int a = bytePos(start), b = bytePos(end);
    if (a == b) textBuf.unselect();
    else textBuf.select(std::min(a, b), std::max(a, b));
    insert_position(b);
    show_insert_position();
    typingCode = 0;
  }

  void replaceSelection(const char* s, int32_t length) override {
    Quiet q(this);
    std::string t = withLineFeeds(s, length, nullptr);
    int start, end;
    byteSelection(&start, &end);
    textBuf.replace(start, end, t.c_str());
    insert_position(start + static_cast<int>(t.size()));
  }

  void setReadOnly(bool on) override { readOnly = on; }
  void setBorder(bool on) override {
    box(on ? FL_DOWN_BOX : FL_FLAT_BOX);
    redraw();
  }
  void setMaxLength(int32_t characters) override { maxChars = std::max(characters, 0); }

  // One line scrolls sideways with the caret and shows no scroll bars.
  void setMultiLine(bool on) override {
    multiLine = on;
    scrollbar_width(on ? 16 : 0);
    wrap_mode(on ? Fl_Text_Display::WRAP_AT_BOUNDS : Fl_Text_Display::WRAP_NONE, 0);
  }

  // The field's font becomes the style of all its text.
  void setFont(Fl_Font font, int size, const FontChoice& choice) override {
    textfont(font);
    textsize(size);
    base = TextStyle{choice.face ? choice.face : "", size, choice.bold, choice.italic, choice.underline, 0};
    table = StyleTable();
    baseCode = table.code(base);
    typingCode = 0;
    std::string codes(static_cast<size_t>(textBuf.length()), baseCode);
    styleBuf.text(codes.c_str());
    applyTable();
  }

  // A paste is reported as the user's change.
  void command(EditCommand c) override {
    if (c == EditCommand::Paste) {
      if (!readOnly) pasteClipboardText(this);
      return;
    }
    Quiet q(this);
    if (password && (c == EditCommand::Copy || c == EditCommand::Cut)) return;
    if (c == EditCommand::Copy) kf_copy(0, this);
    else if (!readOnly && c == EditCommand::Cut) kf_cut(0, this);
    else if (!readOnly && c == EditCommand::Clear) textBuf.remove_selection();
  }

  // Styles
  std::vector<StyleRun> runs(int32_t start, int32_t end) const {
    int a = bytePos(std::min(start, end)), b = bytePos(std::max(start, end));
    if (a == b) return {{0, table.style(insertCode(a))}};
    std::vector<StyleRun> out;
    char last = 0;
    int lineEndChars = static_cast<int>(lineEnd.size());
    for (int i = a; i < b; i = textBuf.next_char(i)) {
      char code = styleBuf.byte_at(i);
      if (out.empty() || code != last) out.push_back({0, table.style(code)});
      last = code;
      out.back().length += textBuf.byte_at(i) == '\n' ? lineEndChars : 1;
    }
    return out;
  }

  void changeStyle(int32_t start, int32_t end, uint32_t mask, const TextStyle& v) {
    auto changed = [&](TextStyle s) {
      if (mask & kStyleFace) s.face = v.face;
      if (mask & kStyleSize) s.size = v.size;
      if (mask & kStyleBold) s.bold = v.bold;
      if (mask & kStyleItalic) s.italic = v.italic;
      if (mask & kStyleUnderline) s.underline = v.underline;
      if (mask & kStyleColor) s.rgb = v.rgb;
      return s;
    };
    tidyTable();
    int a = bytePos(std::min(start, end)), b = bytePos(std::max(start, end));
    if (a == b) {
      typingCode = codeOf(changed(table.style(insertCode(a))));
      applyTable();
      return;
    }
    char* old = styleBuf.text_range(a, b);
    std::string codes(old);
    free(old);
    for (char& c : codes) c = codeOf(changed(table.style(c)));
    styleBuf.replace(a, b, codes.c_str());
    applyTable();
  }
};

TextArea* area(NativeWidget* n) { return n->kind == WidgetKind::TextArea ? static_cast<TextArea*>(n->widget) : nullptr; }

}  // namespace

Fl_Widget* makeTextArea(NativeWidget* n, int x, int y, int w, int h) { return new TextArea(n, x, y, w, h); }

std::vector<StyleRun> widgetStyleRuns(const NativeWidget* n, int32_t start, int32_t end) {
  const TextArea* a = area(const_cast<NativeWidget*>(n));
  return a ? a->runs(start, end) : std::vector<StyleRun>{};
}

void widgetChangeStyle(NativeWidget* n, int32_t start, int32_t end, uint32_t mask, const TextStyle& values) {
  if (TextArea* a = area(n)) a->changeStyle(start, end, mask, values);
}

void widgetSetBackColor(NativeWidget* n, int32_t rgb) {
  if (TextArea* a = area(n)) {
    a->color(fl_rgb_color(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
    a->redraw();
  }
}

}  // namespace qx::platform
