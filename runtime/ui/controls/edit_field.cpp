// EditField: the text-entry control. Its pane wraps a native one-line text
// field, or a text area with styled runs when the field is multi-line or
// styled; Text set by code reaches the field and raises TextChange (the
// guard keeps a handler's own change from raising it again), typing raises
// TextChange, each typed character is offered to KeyDown first, and the
// selection is read and set in String positions. Text areas also report
// the user's selection moves as SelChange, and take Return as a new line
// when multi-line.
#include <algorithm>
#include <cstddef>

#include "core/events.h"
#include "core/field_accessors.h"
#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "ui/controls/captioned_control.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/edit_styles.h"
#include "ui/handler_guard.h"
#include "ui/native_text.h"
#include "ui/pane.h"

namespace qx::ui::edit {
namespace {

#pragma pack(push, 1)
// Packed to the 136-byte EditField instance layout. Besides the asserts, the property table below
// names some fields by raw offset (116, 120, 127 to 130), so no field may move.
struct Fields {
  ControlFields common;
  QxString* textFont;
  int16_t textSize;
  uint8_t bold, italic, underline;
  uint8_t unused97[3];
  void* adapter;
  uint8_t border, multiLine, scrollBar, readOnly;
  QxString* text;
  int32_t limitText;
  int32_t backColor, textColor;
  uint8_t textChangeGuard, selChangeGuard;
  uint8_t password, styled, acceptTabs, liveUpdate, useFocusRing;
  uint8_t unused131[5];
};
#pragma pack(pop)
static_assert(offsetof(Fields, textFont) == 88);
static_assert(offsetof(Fields, underline) == 96);
static_assert(offsetof(Fields, border) == 104);
static_assert(offsetof(Fields, text) == 108);
static_assert(offsetof(Fields, limitText) == 112);
static_assert(offsetof(Fields, textChangeGuard) == 124);
static_assert(offsetof(Fields, useFocusRing) == 130);
static_assert(sizeof(Fields) == 136, "the EditField class's instance size");

constexpr FontFields kFont = {offsetof(Fields, textFont), offsetof(Fields, textSize), offsetof(Fields, bold),
                              offsetof(Fields, italic), offsetof(Fields, underline)};

// Indexes gEvents, so the two must list the events in the same order.
enum Event { KeyDown, GotFocus, LostFocus, SelChange, TextChange, EnableMenuItems };
QxEventRow gEvents[] = {
    {0, "KeyDown", "Key As String", "Boolean", 401, nullptr},
    {0, "GotFocus", "", "", 1004, nullptr},
    {0, "LostFocus", "", "", 1005, nullptr},
    {0, "SelChange", "", "", 0, nullptr},
    {0, "TextChange", "", "", 0, nullptr},
    {0, "EnableMenuItems", "", "", 0, nullptr},
};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }
Pane* paneOf(QxObject* o) { return F(o)->common.pane; }
// The pane for work on the selection or styles: a text set while the field
// was hidden goes to the widget first.
Pane* livePane(QxObject* o) {
  Pane* p = paneOf(o);
  if (p) p->passPendingText();
  return p;
}

// TextChange and SelChange have separate guard bytes, so a TextChange handler that moves the
// selection still raises SelChange.
void raiseTextChange(QxObject* o) {
  guarded(o, offsetof(Fields, textChangeGuard), [o] { qx::events::raise(o, gEvents[TextChange].declaration, 0); });
}

void raiseSelChange(QxObject* o) {
  guarded(o, offsetof(Fields, selChangeGuard), [o] { qx::events::raise(o, gEvents[SelChange].declaration, 0); });
}

// A character as the KeyDown argument: keys that type nothing (arrows,
// function keys) are not characters and are not offered.
bool offerKey(QxObject* o, QxString* text) {
  // An empty text is no character, so false is returned without raising KeyDown. Otherwise the
  // handler's Boolean result goes back to the pane.
  if (qx::strings::length(text) == 0) return false;
  return qx::events::raiseBoolean(o, gEvents[KeyDown].declaration, text);
}

// Chooses between text area and text field when the pane is made. It is also read at each
// selection change and styledArea call, with the flags as they are then.
bool rich(QxObject* o) { return F(o)->multiLine || F(o)->styled; }

// Routes the native widget's callbacks to the control's events, and answers the pane's focus and
// Return questions from the control's flags.
struct EditPane : Pane {
  // The two integer arguments are ignored; only the typed text is offered.
  bool onKeyDown(QxString* text, int32_t, int32_t) override { return offerKey(control(), text); }
  void onChange() override { raiseTextChange(control()); }
  // Plain one-line fields report no SelChange from the user.
  void onSelectionChange() override {
    if (rich(control())) raiseSelChange(control());
  }
  void onGotFocus() override { qx::events::raise(control(), gEvents[GotFocus].declaration, 0); }
  void onLostFocus() override { qx::events::raise(control(), gEvents[LostFocus].declaration, 0); }
  bool canTakeFocus() const override { return visible(); }
  // Return goes to the widget only when multi-line, read live from the field.
  bool takesReturn() const override { return F(control())->multiLine; }
};

// Both pane classes carry null callbacks; EditPane's overrides do the event work.
const PaneClass kFieldClass = {platform::WidgetKind::TextField, nullptr, nullptr, nullptr, false};
const PaneClass kAreaClass = {platform::WidgetKind::TextArea, nullptr, nullptr, nullptr, false};

// The native selection as String byte positions, start <= end.
struct Selection {
  int32_t start = 0, end = 0;
};

// The widget may report the anchor after the caret, e.g. 7 and 3. The swap makes them 3 and 7
// before both are converted from widget character counts to String positions.
Selection selectionOf(Pane* p, QxString* text) {
  int32_t a = 0, b = 0;
  platform::widgetSelection(p->native(), &a, &b);
  if (a > b) std::swap(a, b);
  return {bytesOfChars(text, a), bytesOfChars(text, b)};
}

// The text from p->text() is unlocked once the positions are taken, so only plain integers leave.
Selection currentSelection(Pane* p) {
  QxString* text = p->text();
  Selection s = selectionOf(p, text);
  RuntimeUnlockString(text);
  return s;
}

// Sets the native selection from String positions (the caret at end).
void select(Pane* p, int32_t start, int32_t end) {
  // The reverse conversion: String positions become the widget's character counts, and the text is
  // unlocked afterwards.
  QxString* text = p->text();
  platform::widgetSetSelection(p->native(), charsBefore(text, start), charsBefore(text, end));
  RuntimeUnlockString(text);
}

int32_t createPane(QxObject* o) {
  // The widget kind is chosen once here from rich, so a later MultiLine setting does not change it
  // for this pane.
  Pane* p = Pane::make<EditPane>(o, rich(o) ? &kAreaClass : &kFieldClass);
  if (!p) return 0;
  // Installs the Edit menu handlers each time a field's pane is made.
  serveMenus();
  platform::NativeWidget* n = p->native();
  platform::widgetSetBorder(n, F(o)->border);
  platform::widgetSetMultiLine(n, F(o)->multiLine);
  platform::widgetSetReadOnly(n, F(o)->readOnly);
  platform::widgetSetBackColor(n, F(o)->backColor);
  passPaneFont(o, kFont);
  // Both guards are held while the stored text and the length limit reach the widget, so creation
  // raises neither TextChange nor SelChange. They are released before the password flag is passed.
  F(o)->textChangeGuard = F(o)->selChangeGuard = 1;
  p->passText(offsetof(Fields, text));
  platform::widgetSetMaxLength(n, F(o)->limitText);
  F(o)->textChangeGuard = F(o)->selChangeGuard = 0;
  platform::widgetSetPassword(n, F(o)->password);
  return 0;
}

// A new field's background is the system's window white until the
// design-time properties say otherwise.
void constructEditField(QxObject* o, QxClass*) { F(o)->backColor = 0xFFFFFF; }

void destroyEditField(QxObject* o, QxClass*) {
  // Both Strings are released by replacing them with null.
  replaceString(o, offsetof(Fields, text), nullptr);
  replaceString(o, offsetof(Fields, textFont), nullptr);
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace

void setText(QxObject* o, QxString* s) {
  // The String is stored even without a pane. Only with a pane does it reach the widget and raise
  // TextChange, and not while a TextChange handler is already running.
  replaceString(o, offsetof(Fields, text), s);
  Pane* p = paneOf(o);
  if (!p) return;
  p->passText(offsetof(Fields, text));
  raiseTextChange(o);
}

// Null for a plain one-line field or one with no pane. Otherwise pending text is passed first, so
// styles apply to the current text.
platform::NativeWidget* styledArea(QxObject* o) { return rich(o) && livePane(o) ? paneOf(o)->native() : nullptr; }

// With a pane, the widget's current text, typing included; without one, a retained copy of the
// stored String.
QxString* text(QxObject* o) { return paneOf(o) ? paneOf(o)->text() : qx::strings::retain(F(o)->text); }

void performCommand(QxObject* o, platform::EditCommand c) {
  Pane* p = paneOf(o);
  if (!p) return;
  platform::widgetEditCommand(p->native(), c);
  if (c == platform::EditCommand::Copy || c == platform::EditCommand::Paste) return;  // a paste reports its change
  // Both events go through their guards, so a command run from a handler raises nothing nested.
  raiseTextChange(o);
  raiseSelChange(o);
}

// With no pane every ability stays false. A read-only field with a selection allows only Copy; a
// password field with a selection allows Clear but neither Cut nor Copy. Paste needs clipboard
// text and a writable field, with or without a selection.
MenuAbilities menuAbilities(QxObject* o) {
  MenuAbilities m;
  Pane* p = livePane(o);
  if (!p) return m;
  Selection s = currentSelection(p);
  bool selected = s.end > s.start;
  m.cut = selected && !F(o)->readOnly && !F(o)->password;
  m.clear = selected && !F(o)->readOnly;
  m.copy = selected && !F(o)->password;
  m.paste = !F(o)->readOnly && platform::textPasteAvailable();
  return m;
}

// The declaration the Edit menu raises on the focused field.
const QxEventDecl* enableMenuItemsEvent() { return gEvents[EnableMenuItems].declaration; }

// Null is not an edit field; inherits lets subclasses of EditField count.
bool isEditField(const QxObject* o) {
  return o && qx::classes::inherits(o->cls, qx::runtime_classes::get(qx::runtime_classes::Id::EditField));
}

}  // namespace qx::ui::edit

using qx::ui::edit::F;
using qx::ui::edit::paneOf;

extern "C" QxString* editTextGetter(QxObject* o, int32_t) { return qx::ui::edit::text(o); }
extern "C" void editTextSetter(QxObject* o, int32_t, QxString* s) { qx::ui::edit::setText(o, s); }
// setString, the binding target, sets Text the same way as the property does.
extern "C" void editSetString(QxObject* o, QxString* s) { qx::ui::edit::setText(o, s); }
// The style data is not kept on this platform.
extern "C" void editSetTextAndStyle(QxObject* o, QxString* s, QxString*) { qx::ui::edit::setText(o, s); }
// TextStyleData always reads as null, and its row has no setter.
extern "C" QxString* editTextStyleDataGetter(QxObject*, int32_t) { return nullptr; }

// Flags that a pane takes at creation only, and stored ones.
#define EDIT_BYTE_ACCESSORS(Name, field)                                                  \
  extern "C" int32_t edit##Name##Getter(QxObject* o, int32_t) { return F(o)->field; }     \
  extern "C" void edit##Name##Setter(QxObject* o, int32_t, int32_t v) { F(o)->field = (v & 0xFF) != 0; }
// These three only store the flag, so 2 stores 1 and 256 stores 0; the widget is not updated.
EDIT_BYTE_ACCESSORS(Border, border)
EDIT_BYTE_ACCESSORS(MultiLine, multiLine)
EDIT_BYTE_ACCESSORS(ScrollBar, scrollBar)
#undef EDIT_BYTE_ACCESSORS

extern "C" int32_t editReadOnlyGetter(QxObject* o, int32_t) { return F(o)->readOnly; }
// Stored first, then passed to the widget if there is one; without a pane, createPane applies it
// later.
extern "C" void editReadOnlySetter(QxObject* o, int32_t, int32_t v) {
  F(o)->readOnly = (v & 0xFF) != 0;
  if (paneOf(o)) qx::platform::widgetSetReadOnly(paneOf(o)->native(), F(o)->readOnly);
}
extern "C" int32_t editPasswordGetter(QxObject* o, int32_t) { return F(o)->password; }
extern "C" void editPasswordSetter(QxObject* o, int32_t, int32_t v) {
  F(o)->password = (v & 0xFF) != 0;
  if (paneOf(o)) qx::platform::widgetSetPassword(paneOf(o)->native(), F(o)->password);
}
extern "C" int32_t editLimitTextGetter(QxObject* o, int32_t) { return F(o)->limitText; }
extern "C" void editLimitTextSetter(QxObject* o, int32_t, int32_t v) {
  // Stored as given, with no range check, and passed on when there is a pane.
  F(o)->limitText = v;
  if (paneOf(o)) qx::platform::widgetSetMaxLength(paneOf(o)->native(), v);
}
// The text colour is stored; the field's text is not recoloured.
extern "C" void editTextColorSetter(QxObject* o, int32_t, int32_t v) { F(o)->textColor = v & 0xFFFFFF; }
// Text areas show the back colour.
extern "C" void editBackColorSetter(QxObject* o, int32_t, int32_t v) {
  // Only the low 24 bits are kept: 0x12345678 becomes 0x345678.
  F(o)->backColor = v & 0xFFFFFF;
  if (paneOf(o)) qx::platform::widgetSetBackColor(paneOf(o)->native(), F(o)->backColor);
}
QX_FONT_ACCESSORS(edit, qx::ui::edit::kFont)

// Selection. Positions are String positions from 0.
extern "C" int32_t editSelStartGetter(QxObject* o, int32_t) {
  qx::ui::Pane* p = qx::ui::edit::livePane(o);
  // 0 when there is no pane, as for SelLength.
  return p ? qx::ui::edit::currentSelection(p).start : 0;
}
extern "C" int32_t editSelLengthGetter(QxObject* o, int32_t) {
  qx::ui::Pane* p = qx::ui::edit::livePane(o);
  if (!p) return 0;
  auto s = qx::ui::edit::currentSelection(p);
  // Never negative, since selectionOf orders the ends.
  return s.end - s.start;
}
// The end of the selection is kept: n before it starts the selection there,
// n after it makes the old end the start.
extern "C" void editSelStartSetter(QxObject* o, int32_t, int32_t n) {
  // With 3 to 8 selected, n = 5 selects 5 to 8, n = 10 selects 8 to 10, and n = 8 leaves a caret
  // at 8. SelChange is raised even for plain fields.
  qx::ui::Pane* p = qx::ui::edit::livePane(o);
  if (!p) return;
  int32_t end = qx::ui::edit::currentSelection(p).end;
  if (n < end) qx::ui::edit::select(p, n, end);
  else qx::ui::edit::select(p, end, n);
  qx::ui::edit::raiseSelChange(o);
}
extern "C" void editSelLengthSetter(QxObject* o, int32_t, int32_t n) {
  qx::ui::Pane* p = qx::ui::edit::livePane(o);
  if (!p) return;
  // The start is kept and the end set from n: start 4 with n = 3 selects 4 to 7.
  int32_t start = qx::ui::edit::currentSelection(p).start;
  qx::ui::edit::select(p, start, start + n);
  qx::ui::edit::raiseSelChange(o);
}
extern "C" QxString* editSelTextGetter(QxObject* o, int32_t) {
  qx::ui::Pane* p = qx::ui::edit::livePane(o);
  if (!p) return nullptr;
  QxString* text = p->text();
  // The positions come from the same text that mid cuts, and that text is unlocked only after the
  // substring is made.
  auto s = qx::ui::edit::selectionOf(p, text);
  QxString* r = qx::strings::mid(text, s.start, s.end - s.start);
  RuntimeUnlockString(text);
  return r;
}
extern "C" void editSelTextSetter(QxObject* o, int32_t, QxString* s) {
  qx::ui::Pane* p = qx::ui::edit::livePane(o);
  if (!p) return;
  // The String is converted to the widget's text form and replaces the selection, then both events
  // are raised.
  std::string t = qx::ui::toNative(s);
  qx::platform::widgetReplaceSelection(p->native(), t.data(), static_cast<int32_t>(t.size()));
  qx::ui::edit::raiseTextChange(o);
  qx::ui::edit::raiseSelChange(o);
}


namespace qx::ui::edit {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
// Rows with a non-zero last value give a field's byte offset to the generic pane accessors: 127
// Styled, 128 AcceptTabs, 129 LiveUpdate, 130 UseFocusRing, 120 textColor, 116 backColor.
// TextColor and BackColor use their own setters, which mask the colour.
const QxPropertyRow kProperties[] = {
    {0, "Text", "String", ACC(editTextGetter), ACC(editTextSetter), 0},
    {0, "TextStyleData", "String", ACC(editTextStyleDataGetter), nullptr, 0},
    {0, "Border", "Boolean", ACC(editBorderGetter), ACC(editBorderSetter), 0},
    {0, "MultiLine", "Boolean", ACC(editMultiLineGetter), ACC(editMultiLineSetter), 0},
    {0, "ScrollBar", "Boolean", ACC(editScrollBarGetter), ACC(editScrollBarSetter), 0},
    {0, "ReadOnly", "Boolean", ACC(editReadOnlyGetter), ACC(editReadOnlySetter), 0},
    {0, "Password", "Boolean", ACC(editPasswordGetter), ACC(editPasswordSetter), 0},
    {0, "Styled", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), 127},
    {0, "AcceptTabs", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), 128},
    {0, "LiveUpdate", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), 129},
    {0, "UseFocusRing", "Boolean", ACC(paneBoolGetter), ACC(paneBoolSetter), 130},
    {0, "TextColor", "Color", ACC(paneIntGetter), ACC(editTextColorSetter), 120},
    {0, "BackColor", "Color", ACC(paneIntGetter), ACC(editBackColorSetter), 116},
    {0, "LimitText", "Integer", ACC(editLimitTextGetter), ACC(editLimitTextSetter), 0},
    {0, "SelStart", "Integer", ACC(editSelStartGetter), ACC(editSelStartSetter), 0},
    {0, "SelLength", "Integer", ACC(editSelLengthGetter), ACC(editSelLengthSetter), 0},
    {0, "SelText", "String", ACC(editSelTextGetter), ACC(editSelTextSetter), 0},
    {0, "SelBold", "Boolean", ACC(editSelBoldGetter), ACC(editSelBoldSetter), 0},
    {0, "SelItalic", "Boolean", ACC(editSelItalicGetter), ACC(editSelItalicSetter), 0},
    {0, "SelUnderline", "Boolean", ACC(editSelUnderlineGetter), ACC(editSelUnderlineSetter), 0},
    {0, "SelPlain", "Boolean", ACC(editSelPlainGetter), ACC(editSelPlainSetter), 0},
    {0, "SelOutline", "Boolean", ACC(editSelOutlineGetter), ACC(editSelOutlineSetter), 0},
    {0, "SelShadow", "Boolean", ACC(editSelShadowGetter), ACC(editSelShadowSetter), 0},
    {0, "SelCondense", "Boolean", ACC(editSelCondenseGetter), ACC(editSelCondenseSetter), 0},
    {0, "SelExtend", "Boolean", ACC(editSelExtendGetter), ACC(editSelExtendSetter), 0},
    {0, "SelTextFont", "String", ACC(editSelTextFontGetter), ACC(editSelTextFontSetter), 0},
    {0, "SelTextSize", "Integer", ACC(editSelTextSizeGetter), ACC(editSelTextSizeSetter), 0},
    {0, "SelTextColor", "Color", ACC(editSelTextColorGetter), ACC(editSelTextColorSetter), 0},
    QX_FONT_PROPERTY_ROWS(edit),
};
#undef ACC
}  // namespace
}  // namespace qx::ui::edit

namespace qx::ui::edit {
namespace {
// The String target of a binding (StringInterface).
const QxMethodRecord kMethods[] = {qx::classes::methodRow("setString", reinterpret_cast<void*>(editSetString))};
}  // namespace
}  // namespace qx::ui::edit

// The constructor sets the white background and the destructor releases the two Strings;
// CreatePane is the one handler.
extern const QxClassBehaviour qxClass_EditField = {
    qx::ui::edit::constructEditField, qx::ui::edit::destroyEditField, QX_ROWS(qx::ui::edit::kProperties),
    QX_ROWS(qx::ui::edit::kMethods),
    QX_ROWS(qx::ui::edit::gEvents), QX_ROWS(qx::ui::edit::kHandlers),
};
