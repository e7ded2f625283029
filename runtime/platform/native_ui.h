// The native user interface seen by the runtime's window layer: top-level
// windows, the child widgets of controls, the event wait, key
// pre-translation, ticks and the message box. Text crosses this boundary as
// UTF-8 with an explicit length; coordinates are pixels (windows in screen
// coordinates of their client area, widgets in window client coordinates).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qx::platform {

struct NativeWindow;
struct NativeWidget;

// The mouse pointer's shapes. Unset leaves the shape to the window's widgets
// (a text field shows its I-beam) and otherwise to the system. Shapes from
// FirstImage on are the program's own (pointerImage).
enum class PointerShape : int32_t { Unset, Arrow, Watch, IBeam, FirstImage = 16 };

// A pointer shape of the program's own: 16 x 16 pixels, rows top first, each
// 0 (clear), 1 (black) or 2 (white), the hot spot at (column, row). Shapes
// last as long as the process.
PointerShape pointerImage(const uint8_t pixels[256], int hotColumn, int hotRow);
// Whether s is a system shape or one that pointerImage made.
bool pointerShapeKnown(PointerShape s);

// What a top-level window reports. Calls arrive from inside the toolkit's
// event handling, on the main thread.
class WindowEvents {
 public:
  virtual void closeRequest() = 0;
  // The client area's screen position or size changed (by the user or the
  // system, not by windowSetBounds).
  virtual void geometryChanged(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  // A press of the left button on the window itself (not on a widget):
  // true captures the mouse, so drags and the release come here.
  virtual bool mouseDown(int32_t x, int32_t y, int32_t modifiers) = 0;
  virtual void mouseDrag(int32_t x, int32_t y) = 0;
  virtual void mouseUp(int32_t x, int32_t y) = 0;
  virtual void mouseMove(int32_t x, int32_t y) = 0;
  virtual void mouseExit() = 0;
  // The pointer's shape over a point of the client area; asked after each
  // move and by windowUpdateCursor.
  virtual PointerShape cursorAt(int32_t x, int32_t y) {
    (void)x, (void)y;
    return PointerShape::Unset;
  }

  // The window's area was drawn with its background: the object paints.
  virtual void paint() = 0;
  // The user asks for a contextual menu: a press of the right button at a
  // point of the client area (over a widget too), or the Menu key or
  // Shift+F10 (fromKeyboard, with the point -1, -1). True when a menu was
  // shown; otherwise the press or key goes on as any other.
  virtual bool contextMenu(int32_t x, int32_t y, bool fromKeyboard) {
    (void)x, (void)y, (void)fromKeyboard;
    return false;
  }

 protected:
  ~WindowEvents() = default;
};

// What a widget reports. Calls arrive from inside the toolkit's event
// handling (draw() from inside its drawing), on the main thread; every one
// has a default that does nothing, so a pane overrides only what its kind
// reports. Positions are in window client coordinates.
class WidgetEvents {
 public:
  virtual void clicked() {}
  virtual void focusTaken() {}
  virtual void focusLost() {}
  // The user changed the widget's text or value (typing, a choice, a
  // scroll); changes made through this interface report nothing.
  virtual void changed() {}
  // The user moved the text selection or the caret.
  virtual void selectionChanged() {}
  // A key press for the focused widget, before the widget acts on it: the
  // text it types (UTF-8, may be empty), its key code and the modifier
  // bits. True keeps the key from the widget. The key pre-translation calls
  // it; widgets do not.
  virtual bool keyDown(const char* text, int32_t length, int32_t virtualKey, int32_t modifiers) {
    (void)text, (void)length, (void)virtualKey, (void)modifiers;
    return false;
  }
  // A press of a mouse button on a self-drawn widget (clicks: 1 single, 2
  // double, ...): true captures the mouse, so that the drags and the
  // release come here.
  virtual bool mouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) {
    (void)x, (void)y, (void)modifiers, (void)clicks;
    return false;
  }
  virtual void mouseDrag(int32_t x, int32_t y) { (void)x, (void)y; }
  virtual void mouseUp(int32_t x, int32_t y) { (void)x, (void)y; }
  // Self-drawn widgets paint their rectangle here. The toolkit's current
  // drawing surface is the widget's window, clipped to the rectangle, so
  // any drawing function of the platform draws into the widget.
  virtual void draw(int32_t x, int32_t y, int32_t width, int32_t height) { (void)x, (void)y, (void)width, (void)height; }

 protected:
  ~WidgetEvents() = default;
};

struct WindowShape {
  int32_t x, y, w, h;  // client area in screen coordinates
  bool resizable;
  bool border;  // a frame the system decorates
  // The close box: without it the window manager offers no close and
  // close requests are ignored.
  bool closeBox = true;
  // Limits of a resizable client area; 0 for none.
  int32_t minW = 0, minH = 0, maxW = 0, maxH = 0;
};

// Opens the display and sets the fixed look (colours, fonts, keyboard
// defaults off). Safe to call again.
void initDisplay();
bool displayOpen();

// Null when no display can be opened.
NativeWindow* windowCreate(const WindowShape& shape, const char* title, int32_t titleLength, WindowEvents* events);
// The class name (X WM_CLASS) of the windows made from now on, and that of
// one window before it is first shown; the names stay valid forever.
void setWindowClassName(const char* name);
void windowSetClassName(NativeWindow* w, const char* name);
// Hides the window at once and deletes it when the toolkit is done with the
// current event; its widgets go with it.
void windowDestroy(NativeWindow* w);
void windowShow(NativeWindow* w);
// Puts a shown window above the others, without giving it the focus.
void windowRaise(NativeWindow* w);
// The window stays above its owner (the system's transient-for hint).
void windowSetOwner(NativeWindow* w, NativeWindow* owner);
void windowHide(NativeWindow* w);
bool windowShown(const NativeWindow* w);
void windowSetTitle(NativeWindow* w, const char* title, int32_t length);
void windowSetBounds(NativeWindow* w, int32_t x, int32_t y, int32_t width, int32_t height);
// -1 for the system's face colour; otherwise 0x00RRGGBB.
void windowSetBackground(NativeWindow* w, int32_t rgb);
void windowRedraw(NativeWindow* w);
// The client area as the system has it, in screen coordinates.
void windowClientGeometry(NativeWindow* w, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
// The cursor in the window's client coordinates.
void windowMouse(const NativeWindow* w, int32_t* x, int32_t* y);
// Shows the shape the window's events give for the pointer's place, when
// the pointer is over the window's client area.
void windowUpdateCursor(NativeWindow* w);

// The menu bar of a window: a row of menus above its client area. The
// window grows by the bar's height upwards; its client area (bounds,
// widgets, drawing, mouse positions) stays where it was.
struct MenuEntry {
  std::string text;  // UTF-8; "&" marks the mnemonic
  int32_t command;   // reported when chosen
  bool separatorAfter, enabled, checked;
  // Shown beside the text as Ctrl(+Shift)+key: a capital letter or digit,
  // 0 for none. The keys themselves reach the runtime like any other.
  char shortcut;
  bool shortcutShift;
  std::vector<MenuEntry> submenu;  // not empty: the entry opens these
};
struct MenuDescription {
  std::string title;
  std::vector<MenuEntry> entries;
};
class MenuEvents {
 public:
  // A menu is about to open (a click on the bar, Alt with a mnemonic):
  // the time to set the entries anew.
  virtual void menuOpening() = 0;
  virtual void menuChosen(int32_t command) = 0;

 protected:
  ~MenuEvents() = default;
};
// Gives a window that is not shown yet a menu bar; its entries come with
// windowSetMenus. Pixels of the bar: menuBarHeight().
void windowAttachMenuBar(NativeWindow* w, MenuEvents* events);
void windowSetMenus(NativeWindow* w, const std::vector<MenuDescription>& menus);
int32_t menuBarHeight();
// A pop-up menu of the entries at a point of the screen, worked by the
// mouse or the keyboard until the user chooses an entry or dismisses it:
// the chosen entry's command, or 0 for none.
int32_t popupMenu(const std::vector<MenuEntry>& entries, int32_t x, int32_t y);

// The kinds of child widget. SelfDrawn widgets draw through
// WidgetEvents::draw and report the mouse and focus; TextField is one line
// of editable text; a TextArea is editable text with styled runs, wrapped
// and scrolled when multi-line (widgetSetMultiLine), else one line; a ScrollBar is vertical when it is at least as high as
// it is wide, and so is a Slider (a knob on a track); a Choice is a drop-down list of text rows with one current row;
// a Progress is a bar filled to a share; a TabStrip is a row of tabs over a
// framed page area; a GroupFrame is an engraved frame with its text as a
// caption at the top left.
enum class WidgetKind {
  PushButton,
  CheckBox,
  RadioButton,
  Label,
  SelfDrawn,
  TextField,
  TextArea,
  ScrollBar,
  Slider,
  Choice,
  Progress,
  TabStrip,
  GroupFrame
};

struct FontChoice {
  const char* face;  // mapped face name, "" for the system font
  int32_t size;
  bool bold, italic, underline;
};

NativeWidget* widgetCreate(NativeWindow* w, WidgetKind kind, int32_t x, int32_t y, int32_t width, int32_t height,
                           WidgetEvents* events);
void widgetDestroy(NativeWidget* w);
// The widget's text: a caption, a label's text, a text field's contents.
// Setting it reports nothing.
void widgetSetText(NativeWidget* w, const char* text, int32_t length);
std::string widgetText(const NativeWidget* w);
void widgetSetFont(NativeWidget* w, const FontChoice& font);
void widgetSetBounds(NativeWidget* w, int32_t x, int32_t y, int32_t width, int32_t height);
void widgetSetVisible(NativeWidget* w, bool visible);
void widgetSetEnabled(NativeWidget* w, bool enabled);
void widgetSetChecked(NativeWidget* w, bool checked);
bool widgetChecked(const NativeWidget* w);
// The thick frame of the button that Return presses.
void widgetSetDefaultLook(NativeWidget* w, bool on);
// Labels: 0 left, 1 centre, 2 right; colour 0x00RRGGBB; word wrapping.
void widgetSetAlignment(NativeWidget* w, int32_t align);
void widgetSetTextColor(NativeWidget* w, int32_t rgb);
void widgetSetMultiLine(NativeWidget* w, bool on);
void widgetTakeFocus(NativeWidget* w);
// No widget of any window has the keyboard focus.
void clearFocus();
// Draws what is marked for redrawing now, not at the next wait.
void flushDrawing();
bool widgetHasFocus(const NativeWidget* w);
void widgetRedraw(NativeWidget* w);
// Marks a part of a widget (window client coordinates) for redrawing.
void widgetRedrawArea(NativeWidget* w, int32_t x, int32_t y, int32_t width, int32_t height);
// Self-drawn widgets: whether a click or Tab gives them the keyboard focus.
void widgetSetFocusable(NativeWidget* w, bool on);
// The toolkit's own object behind the widget (an Fl_Widget*), for code that
// draws with the toolkit itself (plug-ins).
void* widgetToolkitObject(const NativeWidget* w);
// The same for a window (its Fl_Window*).
void* windowToolkitObject(NativeWindow* w);

// Scroll bars and sliders. The user's moves are reported as changes: line and page
// steps at once, the thumb while it moves when live, else once at its
// release; settings report nothing. A page step moves by exactly pageStep.
struct ScrollSettings {
  int32_t value, minimum, maximum, lineStep, pageStep;
  bool live;
};
void widgetSetScroll(NativeWidget* w, const ScrollSettings& s);
int32_t widgetScrollValue(const NativeWidget* w);

// Progress bars: filled to value / maximum (values outside 0 ... maximum
// show as empty or full).
void widgetSetProgress(NativeWidget* w, int32_t value, int32_t maximum);

// Tab strips. Tabs count from 0; the first one is current once tabs are
// set. The user's choice of another tab is reported as a change; these
// calls report nothing. Out-of-range tabs make none current.
void widgetSetTabs(NativeWidget* w, const std::vector<std::string>& tabs);
int32_t widgetTabCount(const NativeWidget* w);
int32_t widgetTabCurrent(const NativeWidget* w);
void widgetSetTabCurrent(NativeWidget* w, int32_t tab);

// Choices. Rows count from 0; the current row is -1 for none. Inserting
// or removing rows keeps the current row on the same text (none when it is
// removed). The user's choice of another row is reported as a change; these
// calls report nothing. Out-of-range rows are ignored.
int32_t widgetChoiceCount(const NativeWidget* w);
void widgetChoiceInsert(NativeWidget* w, int32_t row, const char* text, int32_t length);
void widgetChoiceSetRow(NativeWidget* w, int32_t row, const char* text, int32_t length);
void widgetChoiceRemove(NativeWidget* w, int32_t row);
void widgetChoiceClear(NativeWidget* w);
int32_t widgetChoiceCurrent(const NativeWidget* w);
void widgetSetChoiceCurrent(NativeWidget* w, int32_t row);

// Text widgets. Selection positions count characters (code points) of the
// widget's text, from 0; the selection is [start, end) and the caret sits at
// end (start may lie after end when the selection was made backwards).
void widgetSelection(const NativeWidget* w, int32_t* start, int32_t* end);
void widgetSetSelection(NativeWidget* w, int32_t start, int32_t end);
// Replaces the selection by the text and puts the caret after it; reports
// nothing.
void widgetReplaceSelection(NativeWidget* w, const char* text, int32_t length);
void widgetSetReadOnly(NativeWidget* w, bool on);
// A sunken frame around the field, or none.
void widgetSetBorder(NativeWidget* w, bool on);
void widgetSetPassword(NativeWidget* w, bool on);
// The most characters the user can enter (0: no limit).
void widgetSetMaxLength(NativeWidget* w, int32_t characters);
enum class EditCommand { Cut, Copy, Paste, Clear };
// Paste is complete when the call returns when the clipboard is the
// process's own; otherwise the text arrives later and is reported as a
// change.
void widgetEditCommand(NativeWidget* w, EditCommand c);
// The clipboard holds text that a paste would insert.
bool textPasteAvailable();

// Styled runs of text areas (other widgets ignore these calls and report
// no runs). A style's size is in pixels; rgb is 0x00RRGGBB; an empty face
// is the system font.
struct TextStyle {
  std::string face;
  int32_t size = 12;
  bool bold = false, italic = false, underline = false;
  int32_t rgb = 0;
  bool operator==(const TextStyle&) const = default;
};
// The runs of one style covering [start, end) of the text, in order, their
// lengths in characters. An empty range gives one run of length 0: the
// style that typing at the caret inserts.
struct StyleRun {
  int32_t length;
  TextStyle style;
};
std::vector<StyleRun> widgetStyleRuns(const NativeWidget* w, int32_t start, int32_t end);
// Sets the attributes named in the mask over [start, end); over an empty
// range, the style that typing at the caret inserts next.
enum StyleAttribute : uint32_t {
  kStyleFace = 1,
  kStyleSize = 2,
  kStyleBold = 4,
  kStyleItalic = 8,
  kStyleUnderline = 16,
  kStyleColor = 32
};
void widgetChangeStyle(NativeWidget* w, int32_t start, int32_t end, uint32_t mask, const TextStyle& values);
// The colour behind the text of a text area.
void widgetSetBackColor(NativeWidget* w, int32_t rgb);

// Key pre-translation: called for every key press before any widget sees
// it, with a Windows-style virtual-key code (letters as capitals, Tab 9,
// Return 13, Escape 27, arrows 37-40) and the modifier bits (1 Shift, 2
// Control). True consumes the key. The window is null for keys of windows
// that the runtime did not make.
// The text is what the key types (UTF-8, empty for keys that type nothing).
using KeyFilter = bool (*)(NativeWindow* w, const char* text, int32_t length, int32_t virtualKey, int32_t modifiers);
void setKeyFilter(KeyFilter f);
// Called for a press of the mouse on a window before it is delivered; true
// swallows the press (used while a dialog-kind window owns the screen).
using PressFilter = bool (*)(NativeWindow* w);
void setPressFilter(PressFilter f);

// The runtime's window that holds the keyboard focus, or null.
NativeWindow* focusWindow();

// Waits for and handles native events: at most timeoutMs milliseconds
// (0: only what is pending; negative: until something happens). A watched
// file descriptor that becomes readable ends the wait too.
void waitEvents(int32_t timeoutMs);
// Watches fd for readability: ready(fd, data) is called once from inside
// waitEvents when it becomes readable, then the watch rests until
// watchFd is called again. unwatchFd ends the watch.
using FdReady = void (*)(int fd, void* data);
void watchFd(int fd, FdReady ready, void* data);
void unwatchFd(int fd);
// The same for writability (a socket's connection made or room to send).
void watchFdWritable(int fd, FdReady ready, void* data);
void unwatchFdWritable(int fd);
// Milliseconds of a monotonic clock, wrapping at 2^32.
uint32_t tickCount();
int32_t screenWidth();
int32_t screenHeight();
void beep();

// The system's colours of controls, 0x00RRGGBB.
enum class SystemColor { ButtonFace, ButtonText, ButtonHighlight, ButtonShadow, SelectionHighlight };
int32_t systemColor(SystemColor which);

// A modal box with the text, the title and an OK button; returns when the
// user closed it. It takes the keyboard focus when it appears, fits on the
// screen and scrolls a text too long for it.
void messageBox(const char* text, int32_t length, const char* title);
// The same box for the end of the program: while it is up, every key and
// press of the display goes to it, so no other window's handlers run.
void shutdownAlert(const char* text, int32_t length, const char* title);

}  // namespace qx::platform
