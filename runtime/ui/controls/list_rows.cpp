// List box rows: insertion and removal, cells made on first write, the
// per-row selection with its count, and the sort of row groups.
#include "ui/controls/list_rows.h"

#include <algorithm>

namespace qx::ui::list {

// The pointers are nulled after release, so a cell released twice, or released and then read, sees
// no stale text or picture.
void Rows::release(Cell& c) {
  RuntimeUnlockString(c.text);
  qx::objects::release(c.picture);
  c.text = nullptr;
  c.picture = nullptr;
}

// The new row starts with exactly one cell, column 0, which holds its own reference to text. index
// goes straight into the vector insert, so it must lie in 0 ... count.
int32_t Rows::insert(int32_t index, QxString* text, int16_t kind, int16_t depth) {
  Row r;
  r.kind = kind;
  r.depth = depth;
  r.cells.resize(1);
  r.cells[0].text = qx::strings::retain(text);
  rows_.insert(rows_.begin() + index, std::move(r));
  return index;
}

void Rows::remove(int32_t row) {
  Row& r = at(row);
  // The count drops before the erase, so selectedCount_ keeps matching the rows' flags.
  if (r.selected) selectedCount_--;
  for (Cell& c : r.cells) release(c);
  rows_.erase(rows_.begin() + row);
}

int32_t Rows::endOfDescendants(int32_t row) const {
  int32_t end = row + 1;
  while (end < count() && at(end).depth > at(row).depth) end++;
  return end;
}

void Rows::removeDescendants(int32_t row) {
  int32_t end = endOfDescendants(row);
  // Cells are released and selected rows uncounted first; one range erase then removes them all.
  for (int32_t i = row + 1; i < end; i++) {
    if (at(i).selected) selectedCount_--;
    for (Cell& c : at(i).cells) release(c);
  }
  rows_.erase(rows_.begin() + row + 1, rows_.begin() + end);
}

void Rows::clear() {
  for (Row& r : rows_)
    for (Cell& c : r.cells) release(c);
  rows_.clear();
  selectedCount_ = 0;
}

const Cell* Rows::cell(int32_t row, int32_t column) const {
  for (const Cell& c : at(row).cells)
    if (c.column == column) return &c;
  return nullptr;
}

Cell& Rows::cellFor(int32_t row, int32_t column) {
  for (Cell& c : at(row).cells)
    if (c.column == column) return c;
  // A missing cell is appended, so cells keep creation order rather than column order. The append
  // may invalidate references to this row's other cells.
  Cell& c = at(row).cells.emplace_back();
  c.column = static_cast<uint8_t>(column);
  return c;
}

QxString* Rows::text(int32_t row, int32_t column) const {
  const Cell* c = cell(row, column);
  // The caller gets its own reference; a missing cell gives null.
  return c ? qx::strings::retain(c->text) : nullptr;
}

void Rows::setText(int32_t row, int32_t column, QxString* s) {
  Cell& c = cellFor(row, column);
  QxString* old = c.text;
  // The new text is retained before the old one is unlocked, so setting a cell to the text it
  // already holds keeps it alive.
  c.text = qx::strings::retain(s);
  RuntimeUnlockString(old);
}

void Rows::setPicture(int32_t row, QxObject* picture) {
  Cell& c = cellFor(row, 0);
  // Retain before release, for the same reason as in setText.
  qx::objects::retain(picture);
  qx::objects::release(c.picture);
  c.picture = picture;
}

int32_t Rows::firstSelected() const {
  // A zero count skips the scan.
  if (selectedCount_ == 0) return -1;
  for (int32_t i = 0; i < count(); i++)
    if (at(i).selected) return i;
  return -1;
}

int32_t Rows::lastSelected() const {
  if (selectedCount_ == 0) return -1;
  for (int32_t i = count() - 1; i >= 0; i--)
    if (at(i).selected) return i;
  return -1;
}

void Rows::select(int32_t row, bool on) {
  // Out-of-range rows and calls that change nothing return early, so the count moves only when a
  // flag flips.
  if (!valid(row) || at(row).selected == on) return;
  at(row).selected = on;
  selectedCount_ += on ? 1 : -1;
}

void Rows::clearSelection() {
  if (selectedCount_ == 0) return;
  for (Row& r : rows_) r.selected = false;
  selectedCount_ = 0;
}

void Rows::sortGroups(int32_t column) {
  struct Group {
    int32_t first, end;
  };
  std::vector<Group> groups;
  for (int32_t i = 0; i < count();) {
    int32_t end = i + 1;
    while (end < count() && at(end).depth > 0) end++;
    groups.push_back({i, end});
    i = end;
  }
  auto key = [&](const Group& g) {
    const Cell* c = cell(g.first, column);
    return c ? c->text : nullptr;
  };
  // Groups with equal keys keep their old order. A group whose first row has no cell in the column
  // compares by a null key.
  std::stable_sort(groups.begin(), groups.end(),
                   [&](const Group& a, const Group& b) { return qx::strings::keywordCompare(key(a), key(b)) < 0; });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  for (const Group& g : groups)
    for (int32_t i = g.first; i < g.end; i++) sorted.push_back(std::move(at(i)));
  rows_ = std::move(sorted);
}

}  // namespace qx::ui::list
