// The toolkit classes behind NativeWindow and NativeWidget, shared by the
// files of the native user interface.
#pragma once
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>

#include <string>

#include "platform/native_ui.h"

namespace qx::platform {

struct MenuFrame;

// Hands the clipboard's text to the widget as its paste event before this
// returns, also when another program holds the clipboard: keys typed after
// the paste are then handled after it, not while its text is on the way.
// Nothing happens when the clipboard holds no text.
void pasteClipboardText(Fl_Widget* w);
// Whether the key event is one of the toolkit's paste keys (Ctrl+V,
// Shift+Insert).
bool isPasteKey();

// What the runtime does with an editable text widget, one-line field or
// text area alike. Positions count characters (code points) of the text as
// text() gives it; nothing done through here is reported as a change.
class TextEditing {
 public:
  virtual std::string text() const = 0;
  virtual void setText(const char* text, int32_t length) = 0;
  virtual void selection(int32_t* start, int32_t* end) const = 0;
  virtual void setSelection(int32_t start, int32_t end) = 0;
  virtual void replaceSelection(const char* text, int32_t length) = 0;
  virtual void setReadOnly(bool on) = 0;
  virtual void setBorder(bool on) = 0;
  virtual void setPassword(bool on) = 0;
  virtual void setMaxLength(int32_t characters) = 0;
  virtual void setFont(Fl_Font font, int size, const FontChoice& choice) = 0;
  virtual void command(EditCommand c) = 0;
  virtual void setMultiLine(bool) {}

 protected:
  ~TextEditing() = default;
};

struct NativeWindow : Fl_Double_Window {
  NativeWindow(const WindowShape& s, WindowEvents* e);
  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;
  // The window's own area (background, then what its object paints), then
  // the widgets; painting names the window while that runs.
  void draw() override;
  static NativeWindow* painting;

  WindowEvents* events;
  std::string title;  // the label text (the toolkit keeps only the pointer)
  bool settingBounds = false;
  bool captured = false;
  bool userResizable = false;
  bool closeBox = true;
  int minW = 1, minH = 1, maxW = 0, maxH = 0;  // size limits of the client area
  NativeWindow* owner = nullptr;
  // The pointer's shape shown over the window; Unset while the widgets
  // choose it.
  PointerShape shownCursor = PointerShape::Unset;
  void showCursorAt(int x, int y);
  // Hints the system gets once the window exists: owner, close box.
  void applySystemHints();
  // With a menu bar, the window is the client area inside a frame that
  // holds the bar; the frame is then the top-level window.
  MenuFrame* frame = nullptr;
  Fl_Window* topLevel();
  // The client area's screen position.
  int clientX();
  int clientY();
};

// The record behind a NativeWidget handle: the toolkit widget and what the
// runtime told it. The widget owns the record and deletes it with itself.
struct NativeWidget {
  Fl_Widget* widget = nullptr;
  WidgetKind kind;
  WidgetEvents* events = nullptr;
  std::string text;  // labels and captions (the toolkit keeps only the pointer)
  bool defaultLook = false;
  int32_t align = 0;
  Fl_Color textColor = FL_BLACK;
  bool multiLine = false;
  bool underline = false;
  bool focusable = false;
  TextEditing* editing = nullptr;  // text fields and text areas
};

// The widgets of each family, made at the given window client rectangle.
Fl_Widget* makeButton(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeLabel(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeSelfDrawn(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeTextField(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeTextArea(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeScrollBar(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeSlider(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeChoice(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeProgress(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeTabStrip(NativeWidget* n, int x, int y, int w, int h);
Fl_Widget* makeGroupFrame(NativeWidget* n, int x, int y, int w, int h);
// A tab strip's tabs are drawn in this font.
void tabStripSetFont(NativeWidget* n, Fl_Font font, int size);
// A choice's rows are drawn in this font.
void choiceSetFont(NativeWidget* n, Fl_Font font, int size);

// Code points of UTF-8 text before a byte offset, and the byte offset of
// the code point at an index (the size past the end).
int32_t utf8CharIndex(const char* s, int byteOffset);
int utf8ByteOffset(const char* s, int size, int32_t chars);

// The modifier bits of the current event: 1 Shift, 2 Control.
int32_t eventModifiers();

// The runtime's window of a toolkit window (walking up through subwindows
// and frames), or null for the toolkit's own windows.
NativeWindow* runtimeWindowOf(Fl_Window* w);
// The frame's client when w is a menu frame, else null.
NativeWindow* frameClient(Fl_Window* w);

// The toolkit's font for a font choice.
Fl_Font toolkitFont(const FontChoice& f);

// Text for a widget label: '@' doubled so that it is never a symbol.
std::string labelText(const char* text, int32_t length);

// The runtime's window behind a toolkit window, or null for the toolkit's
// own windows; runtimeWindowTag() is the user data that tells them apart.
NativeWindow* asRuntimeWindow(Fl_Window* w);
void* runtimeWindowTag();

// Maps key codes of the toolkit to Windows virtual-key codes (0: none).
int32_t virtualKey(int flKey);

}  // namespace qx::platform
