// List box panes: row operations that keep the scroll range in line, the
// selection with its Change, expansion, sorting, the scroll bar part and
// the inline cell editor, and the mouse and keys.
#include "ui/controls/list_pane.h"

#include <algorithm>
#include <string>

#include "platform/native_draw.h"
#include "ui/controls/list_box.h"
#include "ui/native_text.h"
#include "ui/window_view.h"

namespace qx::ui::list {

// The vertical scroll bar at the list's right edge.
class ScrollPart : public Pane {
 public:
  explicit ScrollPart(ListPane* l) : list_(l) {}

 protected:
  // Scrolling by the bar only moves top_ and repaints; updateScroll is not called, so the bar's
  // own value is taken as already in range.
  void onChange() override { list_->scrolled(platform::widgetScrollValue(native())); }

 private:
  ListPane* list_;
};

// The edit field over a cell of type 3: Return commits, Escape or the loss
// of the focus drops it.
class CellEditor : public Pane {
 public:
  explicit CellEditor(ListPane* l) : list_(l) {}

 protected:
  // Any key other than Return (13) or Escape (27) is left to the text field.
  bool onKeyDown(QxString*, int32_t key, int32_t) override {
    if (key == 13) list_->closeEditor(true);
    else if (key == 27) list_->closeEditor(false);
    else return false;
    return true;
  }
  void onLostFocus() override {
    // Losing the focus while the pane is being closed does not call back into the list.
    if (!closing_) list_->closeEditor(false);
  }
  void closing() override { closing_ = true; }
  bool canTakeFocus() const override { return true; }

 private:
  ListPane* list_;
  bool closing_ = false;
};

namespace {

const PaneClass kScrollClass = {platform::WidgetKind::ScrollBar, nullptr, nullptr, nullptr, false};
const PaneClass kEditorClass = {platform::WidgetKind::TextField, nullptr, nullptr, nullptr, false};
constexpr int32_t kScrollWidth = 17;
// pressRow compares this in units of 60 ticks, so the limit is 500 / 60 = 8 units.
constexpr uint32_t kDoubleClickTime = 500;

QxString* numberedHeading(int32_t i) {
  // The default heading of column i is "Field" followed by i + 1, e.g. "Field1" for column 0.
  std::string s = "Field" + std::to_string(i + 1);
  return qx::strings::make(s.data(), static_cast<int32_t>(s.size()));
}

}  // namespace

ListPane::ListPane() {
  for (int32_t i = 0; i < kMaxColumns; i++) headings[i] = numberedHeading(i);
}

ListPane::~ListPane() {
  for (QxString*& h : headings) RuntimeUnlockString(h);
}

namespace {

// The scroll bar's place: the list's rightmost kScrollWidth pixels.
Rect16 scrollBounds(const Rect16& b) { return {b.top, int16_t(b.right - kScrollWidth), b.bottom, b.right}; }

}  // namespace

void ListPane::created() {
  // The scroll bar child must exist before updateScroll can hand it the range.
  scroll_ = makeChild<ScrollPart>(&kScrollClass, scrollBounds(bounds()), this);
  platform::widgetSetFocusable(native(), true);
  updateScroll();
}

// The scroll bar goes with the list; its page follows the rows now shown.
void ListPane::moved() {
  // A move before created() has no scroll bar to place.
  if (!scroll_) return;
  scroll_->setBounds(scrollBounds(bounds()));
  updateScroll();
}

// Rows.

int32_t ListPane::addRow(QxString* text, int16_t kind) {
  int32_t at = rows.count();
  int16_t depth = 0;
  // While an ExpandRow handler runs, expanding_ names the expanded row. Each new row goes after
  // that row's current descendants at one level deeper, so children keep the order they were added
  // in; otherwise the row is appended at depth 0.
  if (expanding_ >= 0 && rows.valid(expanding_)) {
    at = rows.endOfDescendants(expanding_);
    depth = static_cast<int16_t>(rows.at(expanding_).depth + 1);
  }
  rows.insert(at, text, kind, depth);
  rowsChanged();
  return at;
}

int32_t ListPane::insertRow(int32_t row, QxString* text) {
  // Out-of-range positions clamp, e.g. -5 inserts first and count + 3 appends. Inserted rows are
  // always plain and at depth 0.
  row = std::clamp(row, 0, rows.count());
  rows.insert(row, text, kPlain, 0);
  rowsChanged();
  return row;
}

void ListPane::removeRow(int32_t row) {
  // An open editor on the removed row is dropped without committing.
  if (editor_ && editorRow_ == row) closeEditor(false);
  rows.remove(row);
  // The anchor is cleared only when its index no longer names a row.
  if (anchor_ >= rows.count()) anchor_ = -1;
  rowsChanged();
}

void ListPane::closing() { listbox::paneClosing(control()); }

void ListPane::removeAll() {
  if (editor_) closeEditor(false);
  rows.clear();
  anchor_ = -1;
  top_ = 0;
  rowsChanged();
}

void ListPane::rowsChanged() {
  updateScroll();
  invalidate();
}

void ListPane::redrawRow(int32_t row) {
  int32_t y = bounds().top + 2 + headingHeight() + (row - top_) * rowHeight();
  // Rows above top_ or starting below the pane are off screen and are not invalidated.
  if (row < top_ || y > bounds().bottom) return;
  invalidate(Rect16{int16_t(y), bounds().left, int16_t(y + rowHeight()), bounds().right});
}

void ListPane::setExpanded(int32_t row, bool on) {
  Row& r = rows.at(row);
  // The row is marked expanded before ExpandRow is raised. The outer expanding_ is saved and
  // restored so that a nested expansion inside the handler puts later addRow calls back under the
  // outer row.
  if (on && r.kind == kCollapsed) {
    r.kind = kExpanded;
    int32_t outer = expanding_;
    expanding_ = row;
    listbox::raiseExpandRow(control(), row);
    expanding_ = outer;
  } else if (!on && r.kind == kExpanded) {
    listbox::raiseCollapseRow(control(), row);
    // The CollapseRow handler may have removed the row, so validity is checked before the kind
    // changes and the descendants go.
    if (!rows.valid(row)) return;
    rows.at(row).kind = kCollapsed;
    rows.removeDescendants(row);
  } else {
    // Asking for the state a row already has, or expanding a plain row, changes nothing and
    // repaints nothing.
    return;
  }
  rowsChanged();
}

int32_t ListPane::effectiveType(int32_t row, int32_t column) const {
  const Cell* c = rows.cell(row, column);
  // A cell's own nonzero type overrides its column's type; a column outside 0 ... kMaxColumns - 1
  // gives type 0.
  if (c && c->type) return c->type;
  return column >= 0 && column < kMaxColumns ? columnTypes[column] : 0;
}

void ListPane::sortBy(int32_t column) {
  sortColumn = column;
  // A SortColumn handler that returns true, or a bound list, keeps the rows in their order; only
  // sortColumn is recorded.
  if (listbox::raiseSortColumn(control(), column) || listbox::bound(control())) return;
  rows.sortGroups(column);
  invalidate();
}

void ListPane::layoutChanged() {
  updateScroll();
  invalidate();
}

// Selection.

void ListPane::selectOnly(int32_t row) {
  rows.clearSelection();
  if (rows.valid(row)) {
    rows.select(row, true);
    anchor_ = row;
    scrollTo(row);
  }
  invalidate();
  listbox::raiseChange(control());
}

void ListPane::setSelected(int32_t row, bool on) {
  if (!rows.valid(row)) return;
  rows.select(row, on);
  redrawRow(row);
  listbox::raiseChange(control());
}

// Scrolling.

int32_t ListPane::rowHeight() const {
  std::string face;
  // The control's font is set so that its height can be measured.
  platform::drawSetFont(listbox::font(control(), face));
  int32_t h = platform::drawFontMetrics().height;
  // Hierarchical rows are at least 18 pixels high, room for the 12-pixel disclosure box.
  return hierarchical ? std::max(h, 18) : std::max(h, 1);
}

int32_t ListPane::visibleRows() const {
  return std::max(1, (bounds().height() - 4 - headingHeight()) / rowHeight());
}

void ListPane::updateScroll() {
  // E.g. 30 rows with 10 visible gives maxTop 20; top_ is clamped to 0 ... 20 and the bar's page
  // is the visible row count.
  int32_t maxTop = std::max(0, rows.count() - visibleRows());
  top_ = std::clamp(top_, 0, maxTop);
  if (scroll_) platform::widgetSetScroll(scroll_->native(), {top_, 0, maxTop, 1, visibleRows(), true});
}

void ListPane::scrolled(int32_t top) {
  top_ = top;
  invalidate();
}

void ListPane::scrollTo(int32_t row) {
  // The view scrolls only as far as needed, e.g. with top_ 0 and 10 rows visible, row 15 gives
  // top_ 6.
  if (row < top_) top_ = row;
  else if (row >= top_ + visibleRows()) top_ = row - visibleRows() + 1;
  updateScroll();
}

// Geometry of rows and columns (window client coordinates).

int32_t ListPane::rowAt(int32_t y) const {
  int32_t offset = y - bounds().top - 2 - headingHeight();
  if (offset < 0) return -1;
  // With no rows, or below the last row, rows.valid fails and the result is -1.
  int32_t row = top_ + offset / rowHeight();
  return rows.valid(row) ? row : -1;
}

int32_t ListPane::columnLeft(int32_t column) const {
  const int16_t* w = listbox::columnWidths(control());
  int32_t x = bounds().left + 2;
  for (int32_t c = 0; c < column; c++) x += w[c];
  return x;
}

int32_t ListPane::columnAt(int32_t x) const {
  int32_t n = listbox::columnCount(control());
  // Columns are tried from the last one down, so any x left of column 1, even left of the list, is
  // column 0.
  for (int32_t c = n - 1; c > 0; c--)
    if (x >= columnLeft(c)) return c;
  return 0;
}

int32_t ListPane::indentOf(int32_t row, int32_t column) const {
  // Column 0 of a hierarchical list indents 12 pixels per level plus 20 for the disclosure box;
  // every other cell indents 4.
  return hierarchical && column == 0 ? rows.at(row).depth * 12 + 20 : 4;
}

// Mouse.

bool ListPane::onMouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t) {
  if (!enabled()) return false;
  // Any press closes an open editor without committing it.
  if (editor_) closeEditor(false);
  if (hasHeading && y < bounds().top + 2 + headingHeight()) {
    sortBy(columnAt(x));
    // A press on the heading sorts by the column under it and is not consumed.
    return false;
  }
  int32_t row = rowAt(y);
  // A press below the last row is consumed without changing anything.
  if (row < 0) return true;
  if (!pressDisclosure(row, x)) pressRow(row, columnAt(x), x, modifiers);
  return true;
}

bool ListPane::pressDisclosure(int32_t row, int32_t x) {
  const Row& r = rows.at(row);
  if (!hierarchical || r.kind == kPlain) return false;
  // This is the same box position that drawCell uses.
  int32_t boxLeft = columnLeft(0) + r.depth * 12 + 4;
  if (x < boxLeft || x >= boxLeft + 12) return false;
  setExpanded(row, r.kind == kCollapsed);
  return true;
}

void ListPane::pressRow(int32_t row, int32_t column, int32_t x, int32_t modifiers) {
  uint32_t now = platform::tickCount();
  // A second press is a double click only on a row that is already selected, with the same row and
  // modifiers, within the tick limit. Ticks are compared in units of 60, e.g. 120 and 600 give 2
  // and 10, a difference of 8.
  bool again = rows.selected(row) && row == lastPressRow_ && modifiers == lastPressModifiers_ &&
               now / 60 - lastPressTick_ / 60 <= kDoubleClickTime / 60;
  lastPressTick_ = now;
  lastPressModifiers_ = modifiers;
  lastPressRow_ = row;
  if (again) {
    listbox::raiseDoubleClick(control());
    return;
  }
  // An editable cell clears the selection before the editor opens.
  if (effectiveType(row, column) == 3 && !listbox::bound(control())) {  // a bound list's cells are not edited
    rows.clearSelection();
    invalidate();
    openEditor(row, column);
    return;
  }
  // Only the 20 pixels just past the indent toggle the check box; a press elsewhere in the cell
  // selects the row.
  if (effectiveType(row, column) == 2 && x >= columnLeft(column) + indentOf(row, column) &&
      x < columnLeft(column) + indentOf(row, column) + 20) {
    Cell& c = rows.cellFor(row, column);
    c.check = !c.check;
    listbox::raiseCellAction(control(), row, column);
    // The CellAction handler may have removed the row.
    if (rows.valid(row)) redrawRow(row);
    return;
  }
  bool multiple = listbox::multipleSelection(control());
  // Modifier bit 2 toggles one row and moves the anchor there. Bit 1 with a valid anchor selects
  // the range from the anchor to the row and leaves the anchor unchanged.
  if (multiple && (modifiers & 2)) {
    anchor_ = row;
    setSelected(row, !rows.selected(row));
  } else if (multiple && (modifiers & 1) && rows.valid(anchor_)) {
    rows.clearSelection();
    for (int32_t i = std::min(anchor_, row); i <= std::max(anchor_, row); i++) rows.select(i, true);
    invalidate();
    listbox::raiseChange(control());
  } else {
    selectOnly(row);
  }
}

// A drag in a single-selection list moves the selection with the pointer.
void ListPane::onMouseDrag(int32_t, int32_t y) {
  if (listbox::multipleSelection(control())) return;
  int32_t row = rowAt(y);
  // Only a row not yet selected changes the selection, so each row crossed raises Change once.
  if (row >= 0 && !rows.selected(row)) selectOnly(row);
}

// Keys (codes as the event loop delivers them to the focused pane).

bool ListPane::onKeyDown(QxString* text, int32_t key, int32_t modifiers) {
  // When the key brings no text, the handler gets a one-character string made from the key code.
  QxString* k = qx::strings::length(text) ? qx::strings::retain(text) : qx::strings::make(&key, 1);
  bool consumed = listbox::raiseKeyDown(control(), k);
  RuntimeUnlockString(k);
  if (consumed) return true;
  moveByKey(key, modifiers);
  // The navigation codes are reported as consumed whether or not they moved anything.
  return key == 1 || key == 4 || key == 11 || key == 12 || key == 30 || key == 31 || key == 28 || key == 29 ||
         key == 37 || key == 39;
}

void ListPane::moveByKey(int32_t key, int32_t modifiers) {
  int32_t first = rows.firstSelected(), last = rows.lastSelected();
  bool several = rows.selectedCount() > 1, extend = (modifiers & 1) && listbox::multipleSelection(control());
  switch (key) {
    // updateScroll clamps top_, so code 4 setting top_ to the row count ends at the last page.
    case 1: top_ = 0; updateScroll(); invalidate(); return;
    case 4: top_ = rows.count(); updateScroll(); invalidate(); return;
    case 11: top_ -= visibleRows(); updateScroll(); invalidate(); return;
    case 12: top_ += visibleRows(); updateScroll(); invalidate(); return;
    case 30:
      // With no selection, up and down both select the first row. When extending, the row above
      // the first selected row is added; with several rows selected and no extension, the
      // selection shrinks to the first one.
      if (first < 0) selectOnly(0);
      else if (extend && first > 0) setSelected(first - 1, true), scrollTo(first - 1);
      else if (several) selectOnly(first);
      else if (first > 0) selectOnly(first - 1);
      return;
    case 31:
      if (first < 0) selectOnly(0);
      else if (extend && last + 1 < rows.count()) setSelected(last + 1, true), scrollTo(last + 1);
      else if (several) selectOnly(last);
      else if (last + 1 < rows.count()) selectOnly(last + 1);
      return;
    case 28:
    case 37:
      // Collapsing and expanding by key act only when exactly one row is selected.
      if (hierarchical && rows.selectedCount() == 1) setExpanded(first, false);
      return;
    case 29:
    case 39:
      if (hierarchical && rows.selectedCount() == 1) setExpanded(first, true);
      return;
    default: return;
  }
}

void ListPane::onGotFocus() { listbox::raiseFocus(control(), true); }
void ListPane::onLostFocus() { listbox::raiseFocus(control(), false); }

// The inline editor.

void ListPane::openEditor(int32_t row, int32_t column) {
  const int16_t* w = listbox::columnWidths(control());
  // The picture gap comes from column 0's cell, whichever column is being edited.
  int32_t left = columnLeft(column) + indentOf(row, column) + (rows.cell(row, 0) && rows.cell(row, 0)->picture ? 20 : 0);
  int32_t y = bounds().top + 2 + headingHeight() + (row - top_) * rowHeight();
  int32_t h = std::max(rowHeight(), 18);
  // The field is at least 18 pixels high, centred on the row. Its right edge is 2 pixels inside
  // the column, but it is never narrower than 8 pixels.
  Rect16 r{int16_t(y + (rowHeight() - h) / 2), int16_t(left), int16_t(y + (rowHeight() - h) / 2 + h),
           int16_t(std::max(left + 8, columnLeft(column) + w[column] - 2))};
  editor_ = makeChild<CellEditor>(&kEditorClass, r, this);
  editorRow_ = row;
  editorColumn_ = column;
  QxString* text = rows.text(row, column);
  std::string t = toNative(text);
  RuntimeUnlockString(text);
  platform::widgetSetText(editor_->native(), t.data(), static_cast<int32_t>(t.size()));
  // Selecting to 2^30 covers the whole text.
  platform::widgetSetSelection(editor_->native(), 0, 1 << 30);
  editor_->takeFocus();
}

void ListPane::closeEditor(bool commit) {
  if (!editor_) return;
  Pane* e = editor_;
  int32_t row = editorRow_, column = editorColumn_;
  // editor_ is cleared before anything else, so a call made again while the field is destroyed
  // (e.g. from its focus loss) returns at once.
  editor_ = nullptr;
  // Text is stored only when the edited row still exists.
  if (commit && rows.valid(row)) {
    QxString* s = e->text();
    rows.setText(row, column, s);
    RuntimeUnlockString(s);
  }
  e->destroy();
  // The focus comes back to the list only if nothing, or the destroyed editor, still holds it.
  if (view()->focusPane == nullptr || view()->focusPane == e) takeFocus();
  redrawRow(row);
  if (commit && rows.valid(row)) {
    // The selected-row column parts hear of the new text before the CellAction handler runs.
    listbox::cellChanged(control(), row, column);
    listbox::raiseCellAction(control(), row, column);
  }
}

}  // namespace qx::ui::list
