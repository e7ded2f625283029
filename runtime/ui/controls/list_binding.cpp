// A list box bound to a data source (BindList). The pane's rows mirror the
// source's (read when the list is bound and on each notification), so
// that drawing never calls the source; List, Cell, Text and ListCount read
// the source itself. The notifications keep the selection on the same
// source rows; Change is raised when a selected row is gone. The list
// holds its source, and is one of the source's receivers, until it is
// bound to another source or to Nil, or its window closes. Here too: the
// per-column value providers, parts that give a column of the selected row.
#include <algorithm>
#include <cctype>
#include <vector>

#include "core/runtime_classes.h"
#include "ui/controls/list_box.h"
#include "ui/controls/list_pane.h"
#include "ui/controls/list_source.h"
#include "ui/controls/value_parts.h"

extern "C" QxString* listGetCell(QxObject* o, int32_t row, int32_t column);

namespace qx::ui::listbox {
namespace {

using list::ListPane;

// Row index of the source, mirrored at place at (fields past the list's
// last column are not kept).
void mirrorRow(ListPane* p, QxObject* source, int32_t index, int32_t at) {
  QxObject* row = list_source::row(source, index);
  int32_t n = std::min(list_source::fieldCount(row), list::kMaxColumns);
  QxString* first = n > 0 ? list_source::indString(row, 0) : nullptr;
  p->rows.insert(at, first, list::kPlain, 0);
  RuntimeUnlockString(first);
  for (int32_t c = 1; c < n; c++) {
    QxString* text = list_source::indString(row, c);
    p->rows.setText(at, c, text);
    RuntimeUnlockString(text);
  }
  qx::objects::release(row);
}

std::vector<int32_t> selectedRows(const ListPane* p) {
  std::vector<int32_t> rows;
  for (int32_t r = 0; r < p->rows.count() && static_cast<int32_t>(rows.size()) < p->rows.selectedCount(); r++)
    if (p->rows.selected(r)) rows.push_back(r);
  return rows;
}

// After a notification: Change when selected rows went, else the value
// parts re-read (the selected row's texts may have changed).
void settle(QxObject* o, int32_t selectedBefore) {
  ListPane* p = paneOf(o);
  p->rowsChanged();
  if (p->rows.selectedCount() != selectedBefore) raiseChange(o);
  else if (selectedBefore > 0) {
    value_parts::changed(selectionProviders(o));
    value_parts::changed(columnProviders(o));
  }
}

void reload(QxObject* o) {
  ListPane* p = paneOf(o);
  QxObject* source = boundSource(o);
  if (!p || !source) return;
  std::vector<int32_t> selected = selectedRows(p);
  p->rows.clear();
  int32_t n = list_source::count(source);
  for (int32_t i = 0; i < n; i++) mirrorRow(p, source, i, i);
  for (int32_t r : selected)
    if (p->rows.valid(r)) p->rows.select(r, true);
  settle(o, static_cast<int32_t>(selected.size()));
}

void unbind(QxObject* o) { list_source::detach(boundSource(o), o); }

// "column" and a number 0 ... 63, ignoring case; -1 for other names.
int32_t columnOfPart(QxString* name) {
  static const char kPrefix[] = "column";
  const char* s = qx::strings::text(name);
  int32_t n = qx::strings::length(name), p = sizeof kPrefix - 1;
  if (n <= p || n > p + 2) return -1;
  for (int32_t i = 0; i < p; i++)
    if (std::tolower(static_cast<unsigned char>(s[i])) != kPrefix[i]) return -1;
  int32_t column = 0;
  for (int32_t i = p; i < n; i++) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    column = column * 10 + (s[i] - '0');
  }
  return column < list::kMaxColumns ? column : -1;
}

// The selected row's text in the part's column; a bound list reads its
// source, giving "" for a row the source no longer has.
QxString* columnText(QxObject* o, int32_t column) {
  ListPane* p = paneOf(o);
  int32_t row = p ? p->rows.firstSelected() : -1;
  if (row < 0) return nullptr;
  if (!bound(o)) return p->rows.text(row, column);
  QxObject* source = boundSource(o);
  return row < list_source::count(source) ? list_source::cell(source, row, column) : nullptr;
}
bool rowSelected(QxObject* o, int32_t) { return paneOf(o) && paneOf(o)->rows.firstSelected() >= 0; }
const value_parts::Source kColumnSource = {columnText, rowSelected};

}  // namespace

void paneClosing(QxObject* o) { unbind(o); }

QxObject* columnPart(QxObject* o, QxString* name) {
  int32_t column = columnOfPart(name);
  if (column < 0) return nullptr;
  return value_parts::make(qx::runtime_classes::Id::ListColumnValueProvider, o, &kColumnSource, columnProviders(o),
                           column);
}

}  // namespace qx::ui::listbox

using qx::ui::listbox::boundSource;
using qx::ui::listbox::paneOf;

// Binding to a source, or to Nil (the list is then empty and editable
// again). A source without GetCount or GetRow raises and changes nothing.
extern "C" void listBindList(QxObject* o, QxObject* source) {
  auto* p = paneOf(o);
  if (!p) return;
  if (source) qx::ui::list_source::check(source);
  qx::ui::listbox::unbind(o);
  p->removeAll();
  if (!source) return;
  qx::ui::list_source::attach(boundSource(o), source, o);
  qx::ui::listbox::reload(o);
}

// The source's notifications; a row outside the mirror reloads it all.
extern "C" void listDataInsertedRow(QxObject* o, int32_t row) {
  auto* p = paneOf(o);
  if (!p || !boundSource(o)) return;
  if (row < 0 || row > p->rows.count()) return qx::ui::listbox::reload(o);
  int32_t selected = p->rows.selectedCount();
  qx::ui::listbox::mirrorRow(p, boundSource(o), row, row);
  qx::ui::listbox::settle(o, selected);
}

extern "C" void listDataRemovedRow(QxObject* o, int32_t row) {
  auto* p = paneOf(o);
  if (!p || !boundSource(o)) return;
  if (!p->rows.valid(row)) return qx::ui::listbox::reload(o);
  int32_t selected = p->rows.selectedCount();
  p->removeRow(row);
  qx::ui::listbox::settle(o, selected);
}

extern "C" void listDataReload(QxObject* o) { qx::ui::listbox::reload(o); }
