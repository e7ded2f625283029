// BevelButton: a button drawn with bevel rings, an optional icon and a
// caption; it can act as a push button, a toggle or a sticky button, or pop
// up a menu of rows. Action fires on release inside (or on a menu choice),
// followed by the action notification receivers.
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "controls.h"
#include "drawing.h"
#include "popup_arrow_shape.h"

namespace mavrol {
namespace {

// One node of the popup menu list. Separator rows carry a null text but still take a row index, so
// the indices used by List, RemoveRow and InsertRow count them.
struct Row {
  Row* next;
  QxString* text;
  bool separator;
};

// One node of the action notification list. Each node holds one reference to its object, taken in
// addReceiver and dropped on removal or in destroying.
struct Receiver {
  Receiver* next;
  QxObject* object;
};

enum MenuKind : int32_t { kNoMenu = 0, kMenuBelow = 1, kMenuRight = 2 };
enum ButtonType : int32_t { kButton = 0, kToggles = 1, kSticky = 2 };

#pragma pack(push, 1)
// A byte-packed instance layout. The host reads and writes fields at the offsets given in
// gProperties, so the static_asserts below pin the layout and its 108-byte size.
struct Data {
  QxString* caption;
  uint32_t unused4;
  int32_t menuKind;
  uint32_t unused12;
  int32_t iconAlign;
  int32_t captionAlign;
  int32_t captionPlacement;
  // Row index of the checked menu item. It is stored in 16 bits, so menuValueSetter and mouseDown
  // truncate wider values.
  int16_t menuValue;
  uint8_t value;
  uint8_t unused31;
  Row* rows;
  QxString* font;
  int32_t fontSize;
  uint8_t bold, italic, underline;
  uint8_t unused47;
  uint32_t iconDescription[4];  // words 2 and 3: the icon's width and height
  QxObject* icon;
  int32_t iconDX, iconDY;
  int32_t captionDelta;
  int32_t bevel;
  uint32_t unused84[3];
  int32_t buttonType;
  Receiver* receivers;
  // Set while the mouse is held with the pointer inside, or while the menu is up. drawRings and
  // drawCaption read it.
  uint8_t pressed;
  uint8_t unused105[3];
};
#pragma pack(pop)
static_assert(offsetof(Data, menuKind) == 8);
static_assert(offsetof(Data, iconAlign) == 16);
static_assert(offsetof(Data, menuValue) == 28);
static_assert(offsetof(Data, value) == 30);
static_assert(offsetof(Data, rows) == 32);
static_assert(offsetof(Data, font) == 36);
static_assert(offsetof(Data, bold) == 44);
static_assert(offsetof(Data, iconDescription) == 48);
static_assert(offsetof(Data, icon) == 64);
static_assert(offsetof(Data, iconDX) == 68);
static_assert(offsetof(Data, captionDelta) == 76);
static_assert(offsetof(Data, bevel) == 80);
static_assert(offsetof(Data, buttonType) == 96);
static_assert(offsetof(Data, receivers) == 100);
static_assert(offsetof(Data, pressed) == 104);
static_assert(sizeof(Data) == 108);

Data* D(QxObject* c) { return data<Data>(c); }

// The single Action event, which fireAction fires before notifying the receivers.
EventRecord gEvents[] = {{"Action", 0}};

// ---- rows ----

Row* rowAt(Data* d, int32_t index, Row*** link = nullptr) {
  Row** l = &d->rows;
  for (int32_t i = 0; *l && i < index; i++) l = &(*l)->next;
  if (link) *link = l;
  return index >= 0 ? *l : nullptr;
}

Row* newRow(QxString* text, bool separator) {
  Row* r = static_cast<Row*>(std::calloc(1, sizeof(Row)));
  // The row keeps its own reference to the text, which freeRow releases.
  host::lockString(text);
  r->text = text;
  r->separator = separator;
  return r;
}

void freeRow(Row* r) {
  host::unlockString(r->text);
  std::free(r);
}

void appendRow(Data* d, Row* r) {
  Row** l = &d->rows;
  while (*l) l = &(*l)->next;
  *l = r;
}

void deleteAllRows(QxObject* c) {
  Data* d = D(c);
  // Each head is unlinked before it is freed, so the list stays consistent at every step.
  while (Row* r = d->rows) {
    d->rows = r->next;
    freeRow(r);
  }
}

void addRow(QxObject* c, QxString* text) { appendRow(D(c), newRow(text, false)); }
void addSeparator(QxObject* c) { appendRow(D(c), newRow(nullptr, true)); }

void removeRow(QxObject* c, int32_t row) {
  Row** link;
  Row* r = rowAt(D(c), row, &link);
  // Negative and out-of-range rows are ignored.
  if (!r) return;
  *link = r->next;
  freeRow(r);
}

void insertRow(QxObject* c, int32_t row, QxString* text) {
  Row** link;
  // A negative row is clamped to 0 and inserts at the head. With three rows, row 3 and row 10 both
  // append.
  rowAt(D(c), row < 0 ? 0 : row, &link);  // past the end: the link of the last row
  Row* r = newRow(text, false);
  r->next = *link;
  *link = r;
}

// The returned text carries an extra reference for the caller; out-of-range rows give null.
QxString* listGet(QxObject* c, int32_t row) {
  Row* r = rowAt(D(c), row);
  if (!r) return nullptr;
  host::lockString(r->text);
  return r->text;
}

void listSet(QxObject* c, int32_t row, QxString* text) {
  Row* r = rowAt(D(c), row);
  if (!r) return;
  // The new text is locked before the old one is unlocked, so setting a row to the text it already
  // holds never drops its last reference in between.
  host::lockString(text);
  host::unlockString(r->text);
  r->text = text;
}

void addReceiver(QxObject* c, QxObject* receiver) {
  // A null receiver is ignored. Adding the same receiver twice creates two nodes.
  if (!receiver) return;
  Receiver* n = static_cast<Receiver*>(std::calloc(1, sizeof(Receiver)));
  host::lockObject(receiver);
  n->object = receiver;
  // New receivers go to the head, so fireAction calls the most recently added one first.
  n->next = D(c)->receivers;
  D(c)->receivers = n;
}

void removeReceiver(QxObject* c, QxObject* receiver) {
  // Removes only the first node holding receiver; an unknown receiver is ignored.
  for (Receiver** l = &D(c)->receivers; *l; l = &(*l)->next)
    if ((*l)->object == receiver) {
      Receiver* n = *l;
      *l = n->next;
      host::unlockObject(n->object);
      std::free(n);
      return;
    }
}

// ---- properties ----

QxString* captionGetter(QxObject* c, int32_t) {
  // Returns the caption with an added reference for the caller.
  host::lockString(D(c)->caption);
  return D(c)->caption;
}

void captionSetter(QxObject* c, int32_t, QxString* s) {
  // Uses the same lock-before-unlock order as listSet, then asks for a redraw.
  host::lockString(s);
  host::unlockString(D(c)->caption);
  D(c)->caption = s;
  host::invalidate(c);
}

int32_t menuValueGetter(QxObject* c, int32_t) { return D(c)->menuValue; }
// Truncates to 16 bits to match the menuValue field, and requests no redraw.
void menuValueSetter(QxObject* c, int32_t, int32_t v) { D(c)->menuValue = static_cast<int16_t>(v); }

void iconSetter(QxObject* c, int32_t, QxObject* picture) {
  // replacePicture moves the references from the old picture to the new one. Setting the same
  // picture is a no-op there, but the redraw still happens.
  replacePicture(&D(c)->icon, D(c)->iconDescription, picture);
  host::invalidate(c);
}

// ---- life ----

void created(QxObject* c) {
  Data* d = D(c);
  // Caption and font come from the host and are released in destroying. Placement 1 and align 3
  // are Normally and Center in the property name tables.
  d->caption = host::defaultCaption();
  d->captionPlacement = 1;
  d->captionAlign = 3;
  d->font = host::defaultFont();
  d->fontSize = host::defaultFontSize();
}

void destroying(QxObject* c) {
  // Releases every reference the instance holds: caption, font, each row's text, the icon and each
  // receiver.
  Data* d = D(c);
  host::unlockString(d->caption);
  d->caption = nullptr;
  host::unlockString(d->font);
  d->font = nullptr;
  deleteAllRows(c);
  replacePicture(&d->icon, d->iconDescription, nullptr);
  while (Receiver* n = d->receivers) {
    d->receivers = n->next;
    host::unlockObject(n->object);
    std::free(n);
  }
}

// ---- drawing ----

draw::Rect boundsRect(QxObject* c) {
  Bounds b = host::bounds(c);
  return {b.left, b.top, b.right, b.bottom};
}

void selectFont(const Data* d) {
  Fl_Font f = FL_HELVETICA;
  // FLTK font indices add style bits, so bold and italic together give the bold italic face. The
  // family is always Helvetica, and a fontSize of 0 or less falls back to 12.
  if (d->bold) f += FL_BOLD;
  if (d->italic) f += FL_ITALIC;
  fl_font(f, d->fontSize > 0 ? d->fontSize : 12);
}

void drawRings(const Data* d, draw::Rect& r) {
  bool pressed = d->pressed;
  // Unpressed and off, the top and left edges get the highlight and the bottom and right the
  // shadow, so the face looks raised. Pressed or on turns the top-left to shadow. Pressed and off
  // gives the bottom-right the face colour.
  uint32_t light = (pressed || d->value) ? draw::kShadow : draw::kHighlight;
  uint32_t dark = (pressed && !d->value) ? draw::kFace : draw::kShadow;
  // Bevel 0, 1 or 2 gives 1, 2 or 3 rings; any other value draws one ring.
  int rings = (d->bevel >= 0 && d->bevel <= 2 ? d->bevel : 0) + 1;
  for (int i = 0; i < rings; i++) {
    draw::polyline({{r.left, r.bottom - 1}, {r.left, r.top}, {r.right, r.top}}, light);
    draw::polyline({{r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}}, dark);
    // r shrinks one pixel per ring through the reference, so drawButton fills only the area inside
    // the rings. With bevel 2, each side moves in by 3.
    r = r.inset(1);
  }
}

// Where the icon goes inside r.
draw::Point iconPlace(const Data* d, const draw::Rect& r, int32_t w, int32_t h) {
  // The icon is centred by default: with r 60 pixels wide and a 16-pixel icon, x is r.left + 22.
  // The edge cases keep the icon iconDX or iconDY pixels in from that edge.
  int32_t x = r.left + (r.width() - w) / 2, y = r.top + (r.height() - h) / 2;
  int32_t left = r.left + d->iconDX, right = r.right - w - d->iconDX;
  int32_t top = r.top + d->iconDY, bottom = r.bottom - h - d->iconDY;
  switch (d->iconAlign) {
    case 0: case 2: x = left; break;  // Sys Direction, Left
    case 3: x = right; break;
    case 4: y = top; break;
    case 5: y = bottom; break;
    case 6: x = left, y = top; break;
    case 7: x = left, y = bottom; break;
    case 8: x = right, y = top; break;
    case 9: x = right, y = bottom; break;
    default: break;  // Center
  }
  return {x, y};
}

void drawCaption(const Data* d, const char* text, const draw::Rect& r, bool hasIcon, draw::Point icon, int32_t w,
                 int32_t h) {
  selectFont(d);
  int32_t descent = fl_descent(), ascent = fl_height() - descent;
  int32_t textWidth = static_cast<int32_t>(fl_width(text));
  int32_t x = r.left + (r.width() - textWidth) / 2;
  // y is the baseline: the ascent-plus-descent block is centred, then moved down by ascent. With a
  // height of 20, ascent 10 and descent 3, y is r.top + 3 + 10.
  int32_t y = r.top + (r.height() - ascent - descent) / 2 + ascent;
  bool beside = false;
  if (hasIcon) {
    // Placements 2 and 3 put the text captionDelta pixels beside the icon and skip the horizontal
    // alignment below. Placements 4 and 5 move only the baseline under or over the icon. Any other
    // value keeps the centred position.
    switch (d->captionPlacement) {
      case 2: x = icon.x + w + d->captionDelta, beside = true; break;
      case 3: x = icon.x - textWidth - d->captionDelta, beside = true; break;
      case 4: y = icon.y + h + ascent; break;
      case 5: y = icon.y - descent; break;
      default: break;
    }
  }
  if (!beside) {
    // Align 0 and 2 are flush left and 1 is flush right, with captionDelta as the margin; 3 keeps
    // the centred x.
    if (d->captionAlign == 0 || d->captionAlign == 2) x = r.left + d->captionDelta;
    else if (d->captionAlign == 1) x = r.right - textWidth - d->captionDelta;
  }
  draw::colour(d->pressed ? draw::kWhite : draw::kBlack);
  fl_draw(text, x, y);
  // The underline sits one pixel below the baseline and spans the measured text width.
  if (d->underline) fl_line(x, y + 1, x + textWidth - 1, y + 1);
}

void drawMenuArrow(const Data* d, const draw::Rect& r) {
  if (d->menuKind == kMenuBelow) drawArrow(3, r.right - 10, r.bottom - 6);  // South
  else if (d->menuKind == kMenuRight) drawArrow(0, r.right - 6, r.bottom - 10);  // East
}

void drawButton(QxObject* c, QxObject* graphics) {
  // Draws from the outside in: black frame, rings, then the face fill, in shadow when value is
  // set. Icon and caption are clipped to the face so they cannot paint over the rings. The menu
  // arrow is drawn after the clip is popped.
  host::graphicsContext(graphics);
  Data* d = D(c);
  // The interpreted caption is released at the end, after drawCaption has used its text.
  QxString* caption = host::interpretConstant(d->caption);
  draw::Rect r = boundsRect(c);
  draw::frameRect(r, draw::kBlack);
  r = r.inset(1);
  drawRings(d, r);
  draw::fillRect(r, d->value ? draw::kShadow : draw::kFace);
  fl_push_clip(r.left, r.top, r.width(), r.height());
  bool hasIcon = d->icon != nullptr;
  // Words 2 and 3 of the description give the icon size used both for placement and for drawing.
  int32_t w = static_cast<int32_t>(d->iconDescription[2]), h = static_cast<int32_t>(d->iconDescription[3]);
  draw::Point icon = hasIcon ? iconPlace(d, r, w, h) : draw::Point{0, 0};
  if (hasIcon) host::drawPicture(d->icon, d->iconDescription, icon.x, icon.y, icon.x + w, icon.y + h);
  drawCaption(d, host::cString(caption), r, hasIcon, icon, w, h);
  fl_pop_clip();
  drawMenuArrow(d, r);
  host::unlockString(caption);
}

// ---- mouse ----

void fireAction(QxObject* c) {
  fire(c, gEvents[0]);
  // Action fires before the receivers. A receiver is called only when it yields a PerformAction
  // routine for actionNotificationReceiver.
  for (Receiver* n = D(c)->receivers; n; n = n->next) {
    void* code = host::interfaceRoutine(n->object, "actionNotificationReceiver", "PerformAction");
    if (code) reinterpret_cast<void (*)(QxObject*)>(code)(n->object);
  }
}

// The menu's rows as toolkit items; separators mark the item before them.
// Returns the row index of the chosen item, or -1.
int32_t popupMenu(QxObject* c) {
  Data* d = D(c);
  std::vector<Fl_Menu_Item> items;
  int32_t index = 0;
  // index counts separator rows too, so each item carries its position in the whole list, the
  // numbering that List and menuValue use.
  for (Row* r = d->rows; r; r = r->next, index++) {
    if (r->separator) {
      // A separator sets the divider flag on the item before it. One before any item is dropped,
      // and consecutive separators mark the same item.
      if (!items.empty()) items.back().flags |= FL_MENU_DIVIDER;
      continue;
    }
    Fl_Menu_Item it{};
    it.text = host::cString(r->text);
    // The row index travels in the user data with 1000 added, and the same amount is taken off
    // when the choice comes back.
    it.user_data_ = reinterpret_cast<void*>(static_cast<intptr_t>(1000 + index));
    // Only the row equal to menuValue is checked, so a menuValue on a separator checks nothing.
    if (index == d->menuValue) it.flags = FL_MENU_TOGGLE | FL_MENU_VALUE;
    items.push_back(it);
  }
  if (items.empty()) return -1;
  // A zero-initialised item ends the array, which FLTK reads up to the first item without text.
  items.push_back(Fl_Menu_Item{});
  Bounds b = host::bounds(c);
  // The menu opens at the button's bottom-left corner, or at its top-right corner for Menu On
  // Right.
  int x = d->menuKind == kMenuRight ? b.right : b.left;
  int y = d->menuKind == kMenuRight ? b.top : b.bottom;
  const Fl_Menu_Item* chosen = items[0].popup(x, y);
  // Dismissing the menu gives -1, and no action follows.
  if (!chosen) return -1;
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(chosen->user_data_)) - 1000;
}

int32_t mouseDown(QxObject* c, int32_t, int32_t, int32_t) {
  Data* d = D(c);
  // The press shows at once. A plain button returns 1 and leaves pressed set for mouseDrag and
  // mouseUp to settle. A menu button runs the popup here, clears pressed, and on a choice stores
  // the row in menuValue and fires Action before returning 0.
  d->pressed = 1;
  host::invalidate(c);
  if (d->menuKind == kNoMenu) return 1;
  int32_t row = popupMenu(c);
  d->pressed = 0;
  host::invalidate(c);
  if (row >= 0) {
    d->menuValue = static_cast<int16_t>(row);
    fireAction(c);
  }
  return 0;
}

void mouseDrag(QxObject* c, int32_t x, int32_t y) {
  Data* d = D(c);
  if (d->menuKind != kNoMenu) return;
  Bounds b = host::bounds(c);
  // pressed follows whether the pointer is inside the bounds, with the right and bottom edges
  // exclusive. A redraw is asked for only when that changes.
  uint8_t inside = b.left <= x && x < b.right && b.top <= y && y < b.bottom;
  if (inside == d->pressed) return;
  d->pressed = inside;
  host::invalidate(c);
}

void mouseUp(QxObject* c, int32_t, int32_t) {
  Data* d = D(c);
  // Menu buttons only clear the press here; their action already came from mouseDown.
  if (d->menuKind != kNoMenu) {
    d->pressed = 0;
    host::invalidate(c);
    return;
  }
  // Released outside the bounds, so there is no value change and no action.
  if (!d->pressed) return;
  d->pressed = 0;
  // Toggles flips value, Sticky sets it and never clears it, and a plain Button leaves it
  // unchanged.
  if (d->buttonType == kToggles) d->value = !d->value;
  else if (d->buttonType == kSticky) d->value = 1;
  host::invalidate(c);
  fireAction(c);
}

#define FN(f) reinterpret_cast<void*>(f)

const char* const kMenuNames[] = {"No Menu", "Normal Menu", "Menu On Right"};
const char* const kIconAlignNames[] = {"Sys Direction", "Center", "Left", "Right", "Top",
                                       "Bottom", "TopLeft", "BottomLeft", "TopRight", "BottomRight"};
const char* const kCaptionAlignNames[] = {"Flush Left", "Flush Right", "Sys Direction", "Center"};
const char* const kPlacementNames[] = {"Sys Direction", "Normally", "Right of Graphic",
                                       "Left of Graphic", "Below Graphic", "Above Graphic"};
const char* const kBevelNames[] = {"Small Bevel", "Normal Bevel", "Large Bevel"};
const char* const kTypeNames[] = {"Button", "Toggles", "Sticky"};

// Offsets must match Data: 20 captionAlign, 24 captionPlacement, 40 fontSize, 45 and 46 italic and
// underline. Each enum count equals its names table's length. Icon has no getter, so the host
// reads offset 64 itself.
PropertyRecord gProperties[] = {
    pluginAccessors("Appearance", "Caption", "String", FN(captionGetter), FN(captionSetter), 0),
    hostField("Appearance", "CaptionAlign", "Integer", 20, true, kCaptionAlignNames, 4),
    hostField("Appearance", "CaptionDelta", "Integer", 76),
    hostField("Appearance", "CaptionPlacement", "Integer", 24, true, kPlacementNames, 6),
    pluginAccessors("Appearance", "Icon", "Picture", nullptr, FN(iconSetter), 64, true),
    hostField("Appearance", "IconAlign", "Integer", 16, true, kIconAlignNames, 10),
    hostField("Appearance", "IconDX", "Integer", 68),
    hostField("Appearance", "IconDY", "Integer", 72),
    hostField("Appearance", "Bevel", "Integer", 80, true, kBevelNames, 3),
    hostField("Appearance", "HasMenu", "Integer", 8, true, kMenuNames, 3),
    hostField("Initial State", "Value", "Boolean", 30),
    pluginAccessors("Initial State", "MenuValue", "Integer", FN(menuValueGetter), FN(menuValueSetter), 28),
    hostField("Behavior", "ButtonType", "Integer", 96, true, kTypeNames, 3),
    hostField("Font", "TextFont", "String", 36),
    hostField("Font", "TextSize", "Integer", 40),
    hostField("Font", "Bold", "Boolean", 44),
    hostField("Font", "Italic", "Boolean", 45),
    hostField("Font", "Underline", "Boolean", 46),
};

// List registers both a getter and a setter; the other entries are plain methods.
MethodRecord gMethods[] = {
    {FN(deleteAllRows), nullptr, "DeleteAllRows"},
    {FN(addRow), nullptr, "AddRow(text As String)"},
    {FN(addSeparator), nullptr, "AddSeparator"},
    {FN(removeRow), nullptr, "RemoveRow(row As Integer)"},
    {FN(insertRow), nullptr, "InsertRow(row As Integer, text As String)"},
    {FN(listGet), FN(listSet), "List(row As Integer) As String"},
    {FN(addReceiver), nullptr, "addActionNotificationReceiver(receiver As actionNotificationReceiver)"},
    {FN(removeReceiver), nullptr, "removeActionNotificationReceiver(receiver As actionNotificationReceiver)"},
};

// drawButton fills both slot 2 and slot 12, and paneClosing fills slot 10.
qx::plugin_abi::Behaviour gBehaviour = {{FN(created), FN(destroying), FN(drawButton), FN(mouseDown), FN(mouseDrag),
                                          FN(mouseUp), nullptr, nullptr, nullptr, nullptr, FN(paneClosing), nullptr,
                                          FN(drawButton), nullptr, nullptr, nullptr}};

#undef FN

// The design-time record of the ActionSource interface (not read at run time).
const char* const kActionSourceDesign[] = {"ActionSource", "%1 pressed"};

}  // namespace

ControlDefinition* bevelButtonDefinition() {
  // One static record serves every instance. sizeof(Data) sets the instance data size, and the
  // counts 18, 8 and 1 must match gProperties, gMethods and gEvents.
  static ControlDefinition d = {4,       "BevelButton", sizeof(Data), 0x18,        {172, 173}, 60, 22,
                                gProperties, 18,          gMethods,     8,           gEvents,    1,  &gBehaviour,
                                0,       nullptr,       0,            "ActionSource",
                                {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(kActionSourceDesign)), 0}};
  static_assert(sizeof(gProperties) / sizeof(gProperties[0]) == 18);
  static_assert(sizeof(gMethods) / sizeof(gMethods[0]) == 8);
  return &d;
}

}  // namespace mavrol
