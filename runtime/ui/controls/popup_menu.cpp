// PopupMenu: a drop-down choice of text rows, each with an optional tag
// object that the popup holds one reference to. The rows live in the pane
// (their Strings as set, so that reading one back is exact and constant
// time); the native choice shows them. ListIndex set by code raises
// nothing; a row chosen by the user raises Change, guarded so that a change
// made by its handler raises no second one; the data receivers and the
// row-tag providers hear of it after the handler. A popup bound to a data
// source (BindList) shows the first field of each of the source's rows,
// reads its rows through the source and is not edited by code; the
// source's notifications keep the same source row selected, and the data
// receivers hear when the selected row went. Rows out of range leave the
// rows unchanged and read as "" or nil; without a pane every accessor gives
// 0, -1, "" or nil and ignores writes.
#include <cstddef>
#include <vector>

#include "core/events.h"
#include "core/runtime_classes.h"
#include "ui/control_class.h"
#include "ui/control_object.h"
#include "core/variants.h"
#include "ui/controls/captioned_control.h"
#include "ui/controls/list_source.h"
#include "ui/controls/value_parts.h"
#include "ui/handler_guard.h"
#include "ui/native_text.h"
#include "ui/notification_receivers.h"
#include "ui/pane.h"

namespace qx::ui::popup {
namespace {

#pragma pack(push, 1)
struct Fields {
  ControlFields common;
  QxString* textFont;
  int16_t textSize;
  uint8_t bold, italic, underline;
  uint8_t inChange;
  uint8_t unused98[2];
  QxString* initialValue;
  void* receivers;
  void* rowTagProviders;
  QxObject* boundSource;
};
#pragma pack(pop)
static_assert(offsetof(Fields, textFont) == 88);
static_assert(offsetof(Fields, inChange) == 97);
static_assert(offsetof(Fields, initialValue) == 100);
static_assert(sizeof(Fields) == 116, "the PopupMenu class's instance size");

constexpr FontFields kFont = {offsetof(Fields, textFont), offsetof(Fields, textSize), offsetof(Fields, bold),
                              offsetof(Fields, italic), offsetof(Fields, underline)};

QxEventRow gEvents[] = {{0, "Change", "", "", 1001, nullptr}};

Fields* F(QxObject* o) { return reinterpret_cast<Fields*>(o); }

void dataChanged(QxObject* o) {
  receivers::notify(F(o)->receivers, qx::runtime_classes::Id::DataNotificationReceiver, "DataChanged");
  value_parts::changed(F(o)->rowTagProviders);
}

// The list's data source lets the popup go, and the popup the source.
void unbind(QxObject* o) { list_source::detach(F(o)->boundSource, o); }

struct Row {
  QxString* text;
  QxObject* tag;
};

struct PopupPane : Pane {
  std::vector<Row> rows;

  bool valid(int32_t row) const { return row >= 0 && row < static_cast<int32_t>(rows.size()); }

  void insert(int32_t row, QxString* text) {
    std::string native = toNative(text);
    rows.insert(rows.begin() + row, Row{qx::strings::retain(text), nullptr});
    platform::widgetChoiceInsert(native_(), row, native.data(), static_cast<int32_t>(native.size()));
  }
  void setText(int32_t row, QxString* text) {
    QxString* old = rows[row].text;
    rows[row].text = qx::strings::retain(text);
    RuntimeUnlockString(old);
    std::string native = toNative(text);
    platform::widgetChoiceSetRow(native_(), row, native.data(), static_cast<int32_t>(native.size()));
  }
  void setTag(int32_t row, QxObject* tag) {
    qx::objects::retain(tag);
    QxObject* old = rows[row].tag;
    rows[row].tag = tag;
    qx::objects::release(old);
  }
  // The row leaves before its text and tag are released: a tag's destructor
  // may run compiled code that reads the popup.
  void remove(int32_t row) {
    Row r = rows[row];
    rows.erase(rows.begin() + row);
    platform::widgetChoiceRemove(native_(), row);
    RuntimeUnlockString(r.text);
    qx::objects::release(r.tag);
  }
  void removeAll() {
    std::vector<Row> old;
    old.swap(rows);
    platform::widgetChoiceClear(native_());
    for (Row& r : old) {
      RuntimeUnlockString(r.text);
      qx::objects::release(r.tag);
    }
  }
  int32_t current() const { return platform::widgetChoiceCurrent(native()); }

  void onChange() override {
    QxObject* o = control();
    guarded(o, offsetof(Fields, inChange), [o] {
      qx::events::raise(o, gEvents[0].declaration, 0);
      dataChanged(o);
    });
  }
  bool canTakeFocus() const override { return visible(); }
  void closing() override {
    unbind(control());
    removeAll();
  }

 private:
  platform::NativeWidget* native_() const { return native(); }
};

const PaneClass kPaneClass = {platform::WidgetKind::Choice, nullptr, nullptr, nullptr, false};

PopupPane* paneOf(QxObject* o) { return static_cast<PopupPane*>(F(o)->common.pane); }
PopupPane* paneWithRow(QxObject* o, int32_t row) {
  PopupPane* p = paneOf(o);
  return p && p->valid(row) ? p : nullptr;
}
bool bound(QxObject* o) { return F(o)->boundSource != nullptr; }
// The pane when code may edit the rows (not while bound).
PopupPane* editablePane(QxObject* o) { return bound(o) ? nullptr : paneOf(o); }
PopupPane* editablePaneWithRow(QxObject* o, int32_t row) { return bound(o) ? nullptr : paneWithRow(o, row); }

// A bound popup's row as the source gives it now ("" for a row it lacks).
QxString* sourceRow(QxObject* o, int32_t row) {
  QxObject* source = F(o)->boundSource;
  if (row < 0 || row >= list_source::count(source)) return nullptr;
  return list_source::cell(source, row, 0);
}

void mirrorRow(PopupPane* p, QxObject* source, int32_t index, int32_t at) {
  QxString* text = list_source::cell(source, index, 0);
  p->insert(at, text);
  RuntimeUnlockString(text);
}

void reload(QxObject* o) {
  PopupPane* p = paneOf(o);
  QxObject* source = F(o)->boundSource;
  if (!p || !source) return;
  int32_t current = p->current();
  p->removeAll();
  int32_t n = list_source::count(source);
  for (int32_t i = 0; i < n; i++) mirrorRow(p, source, i, i);
  platform::widgetSetChoiceCurrent(p->native(), current < n ? current : -1);
  if (current >= 0) dataChanged(o);
}

// InitialValue: a row for each piece between CRs, empty ones included,
// and for the piece after the last CR when it is not empty.
void loadInitialValue(QxObject* o, PopupPane* p) {
  QxString* all = F(o)->initialValue;
  const char* s = qx::strings::text(all);
  int32_t n = qx::strings::length(all);
  for (int32_t start = 0; start < n;) {
    int32_t end = start;
    while (end < n && s[end] != '\r') end++;
    QxString* piece = qx::strings::make(s + start, end - start);
    p->insert(static_cast<int32_t>(p->rows.size()), piece);
    RuntimeUnlockString(piece);
    start = end + 1;
  }
}

int32_t createPane(QxObject* o) {
  PopupPane* p = Pane::make<PopupPane>(o, &kPaneClass);
  if (!p) return 0;
  passPaneFont(o, kFont);
  loadInitialValue(o, p);
  replaceString(o, offsetof(Fields, initialValue), nullptr);
  return 0;
}

void destroyPopup(QxObject* o, QxClass*) {
  qx::objects::release(F(o)->boundSource);
  F(o)->boundSource = nullptr;
  receivers::clear(F(o)->receivers);
  value_parts::detachAll(F(o)->rowTagProviders);
  replaceString(o, offsetof(Fields, textFont), nullptr);
  replaceString(o, offsetof(Fields, initialValue), nullptr);
}

const QxHandlerRow kHandlers[] = {{"CreatePane", reinterpret_cast<void*>(createPane)}};

}  // namespace

void*& dataReceivers(QxObject* o) { return F(o)->receivers; }

// Binding to a source, or to Nil (the popup is then empty and editable
// again). A source without GetCount or GetRow raises and changes nothing.
void bindList(QxObject* o, QxObject* source) {
  PopupPane* p = paneOf(o);
  if (!p) return;
  if (source) list_source::check(source);
  unbind(o);
  p->removeAll();
  if (!source) return;
  list_source::attach(F(o)->boundSource, source, o);
  reload(o);
}

// The source's notifications; a row outside the popup's reloads them all.
void insertedRow(QxObject* o, int32_t row) {
  PopupPane* p = paneOf(o);
  if (!p || !bound(o)) return;
  if (row < 0 || row > static_cast<int32_t>(p->rows.size())) return reload(o);
  int32_t current = p->current();
  mirrorRow(p, F(o)->boundSource, row, row);
  platform::widgetSetChoiceCurrent(p->native(), current >= row ? current + 1 : current);
}

void removedRow(QxObject* o, int32_t row) {
  PopupPane* p = paneOf(o);
  if (!p || !bound(o)) return;
  if (!p->valid(row)) return reload(o);
  int32_t current = p->current();
  p->remove(row);
  platform::widgetSetChoiceCurrent(p->native(), current > row ? current - 1 : current == row ? -1 : current);
  if (current == row) dataChanged(o);
}

bool boundRows(QxObject* o) { return bound(o) && paneOf(o); }
QxString* boundRow(QxObject* o, int32_t row) { return sourceRow(o, row); }
int32_t boundCount(QxObject* o) { return list_source::count(F(o)->boundSource); }
void*& rowTagProviders(QxObject* o) { return F(o)->rowTagProviders; }

}  // namespace qx::ui::popup

using qx::ui::popup::boundRows;
using qx::ui::popup::editablePane;
using qx::ui::popup::editablePaneWithRow;
using qx::ui::popup::paneOf;
using qx::ui::popup::paneWithRow;

extern "C" int32_t RuntimePopupCountGetter(QxObject* o, int32_t) {
  if (boundRows(o)) return qx::ui::popup::boundCount(o);
  return paneOf(o) ? static_cast<int32_t>(paneOf(o)->rows.size()) : 0;
}
extern "C" int32_t RuntimePopupSelectionGetter(QxObject* o, int32_t) { return paneOf(o) ? paneOf(o)->current() : -1; }
extern "C" void RuntimePopupSelectionSetter(QxObject* o, int32_t, int32_t row) {
  if (auto* p = paneOf(o)) qx::platform::widgetSetChoiceCurrent(p->native(), row);
}
extern "C" QxString* popupTextGetter(QxObject* o, int32_t) {
  auto* p = paneOf(o);
  int32_t row = p ? p->current() : -1;
  if (row >= 0 && boundRows(o)) return qx::ui::popup::boundRow(o, row);
  return p && p->valid(row) ? qx::strings::retain(p->rows[row].text) : nullptr;
}
extern "C" QxString* RuntimePopupGetString(QxObject* o) { return popupTextGetter(o, 0); }

extern "C" void RuntimePopupEmpty(QxObject* o) {
  if (auto* p = editablePane(o)) p->removeAll();
}
extern "C" void RuntimePopupAddRow(QxObject* o, QxString* s) {
  if (auto* p = editablePane(o)) p->insert(static_cast<int32_t>(p->rows.size()), s);
}
extern "C" void RuntimePopupAddSeparator(QxObject* o) {
  QxString* dash = qx::strings::make("-", 1);
  RuntimePopupAddRow(o, dash);
  RuntimeUnlockString(dash);
}
extern "C" void RuntimePopupInsertRow(QxObject* o, int32_t row, QxString* s) {
  auto* p = editablePane(o);
  if (p && row >= 0 && row <= static_cast<int32_t>(p->rows.size())) p->insert(row, s);
}
extern "C" void RuntimePopupRemoveRow(QxObject* o, int32_t row) {
  if (auto* p = editablePaneWithRow(o, row)) p->remove(row);
}
extern "C" QxString* RuntimePopupGetRow(QxObject* o, int32_t row) {
  if (boundRows(o)) return qx::ui::popup::boundRow(o, row);
  auto* p = paneWithRow(o, row);
  return p ? qx::strings::retain(p->rows[row].text) : nullptr;
}
// The row keeps its place, its tag and, when it was the current row, the
// selection.
extern "C" void RuntimePopupSetRow(QxObject* o, int32_t row, QxString* s) {
  if (auto* p = editablePaneWithRow(o, row)) p->setText(row, s);
}
extern "C" QxObject* RuntimePopupGetRowTag(QxObject* o, int32_t row) {
  auto* p = paneWithRow(o, row);
  if (!p) return nullptr;
  qx::objects::retain(p->rows[row].tag);
  return p->rows[row].tag;
}
extern "C" void RuntimePopupSetRowTag(QxObject* o, int32_t row, QxObject* tag) {
  if (auto* p = editablePaneWithRow(o, row)) p->setTag(row, tag);
}
extern "C" void popupBindList(QxObject* o, QxObject* source) { qx::ui::popup::bindList(o, source); }
extern "C" void popupDataInsertedRow(QxObject* o, int32_t row) { qx::ui::popup::insertedRow(o, row); }
extern "C" void popupDataRemovedRow(QxObject* o, int32_t row) { qx::ui::popup::removedRow(o, row); }
extern "C" void popupDataReload(QxObject* o) { qx::ui::popup::reload(o); }
extern "C" QxObject* getPopupRowTag(QxObject* o, int32_t row) { return RuntimePopupGetRowTag(o, row); }
extern "C" void setPopupRowTag(QxObject* o, int32_t row, QxObject* tag) { RuntimePopupSetRowTag(o, row, tag); }
QX_FONT_ACCESSORS(popup, qx::ui::popup::kFont)

// The binding interface: a String provider (the selected row's text), a
// data notifier and the row-tag provider part.
extern "C" int32_t popupDataAvailable(QxObject* o) { return RuntimePopupSelectionGetter(o, 0) >= 0 ? 1 : 0; }
extern "C" void popupAddDataNotificationReceiver(QxObject* o, QxObject* receiver) {
  qx::ui::receivers::add(qx::ui::popup::dataReceivers(o), receiver);
}
extern "C" void popupRemoveDataNotificationReceiver(QxObject* o, QxObject* receiver) {
  qx::ui::receivers::remove(qx::ui::popup::dataReceivers(o), receiver);
}

namespace qx::ui::popup {
namespace {

// The selected row's tag as a String, as a variant converts it; "" when
// nothing is selected, the row has no tag or the tag holds an object.
QxString* selectedTagText(QxObject* o, int32_t) {
  QxObject* tag = RuntimePopupGetRowTag(o, RuntimePopupSelectionGetter(o, 0));
  QxString* text = nullptr;
  int32_t kind = tag ? VarType(tag) : qx::variants::kNull;
  if (kind != qx::variants::kNull && kind != qx::variants::kObject) text = variantToString(tag);
  qx::objects::release(tag);
  return text;
}
bool rowSelected(QxObject* o, int32_t) { return popupDataAvailable(o) != 0; }
const value_parts::Source kRowTagSource = {selectedTagText, rowSelected};

}  // namespace
}  // namespace qx::ui::popup

extern "C" QxObject* popupGetBoundPart(QxObject* o, QxString* name) {
  if (!qx::strings::keywordEqualsC(name, "RowTagProvider")) return nullptr;
  return qx::ui::value_parts::make(qx::runtime_classes::Id::SysPopupRowTag, o, &qx::ui::popup::kRowTagSource,
                                   qx::ui::popup::rowTagProviders(o));
}

namespace qx::ui::popup {
namespace {
#define ACC(f) reinterpret_cast<void*>(f)
const QxPropertyRow kProperties[] = {
    {0, "ListCount", "Integer", ACC(RuntimePopupCountGetter), nullptr, 0},
    {0, "ListIndex", "Integer", ACC(RuntimePopupSelectionGetter), ACC(RuntimePopupSelectionSetter), 0},
    {0, "Text", "String", ACC(popupTextGetter), nullptr, 0},
    {0, "InitialValue", "String", ACC(paneStringGetter), ACC(paneStringSetter), offsetof(Fields, initialValue)},
    QX_FONT_PROPERTY_ROWS(popup),
};
const QxMethodRecord kMethods[] = {
    qx::classes::methodRow("getString", ACC(RuntimePopupGetString)),
    qx::classes::methodRow("dataAvailable", ACC(popupDataAvailable)),
    qx::classes::methodRow("addDataNotificationReceiver", ACC(popupAddDataNotificationReceiver)),
    qx::classes::methodRow("removeDataNotificationReceiver", ACC(popupRemoveDataNotificationReceiver)),
    qx::classes::methodRow("getBoundPart", ACC(popupGetBoundPart)),
    qx::classes::methodRow("BindList", ACC(popupBindList)),
    qx::classes::methodRow("listDataInsertedRow", ACC(popupDataInsertedRow)),
    qx::classes::methodRow("listDataRemovedRow", ACC(popupDataRemovedRow)),
    qx::classes::methodRow("listDataReload", ACC(popupDataReload)),
};
#undef ACC
}  // namespace
}  // namespace qx::ui::popup

extern const QxClassBehaviour qxClass_PopupMenu = {
    nullptr, qx::ui::popup::destroyPopup, QX_ROWS(qx::ui::popup::kProperties), QX_ROWS(qx::ui::popup::kMethods),
    QX_ROWS(qx::ui::popup::gEvents), QX_ROWS(qx::ui::popup::kHandlers),
};
