// The rows of a list box: a vector in display order, each row with its
// kind (plain, expanded or collapsed folder), depth, selection flag and
// cells. A row keeps its cells in creation order, column 0 first; a column
// without a cell reads as empty. Rows own their cells' Strings and pictures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "core/strings.h"

namespace qx::ui::list {

constexpr int32_t kMaxColumns = 64;
enum RowKind : int16_t { kPlain = 0, kExpanded = 1, kCollapsed = 2 };
enum CellStyle : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4 };

struct Cell {
  QxString* text = nullptr;
  QxObject* picture = nullptr;
  uint8_t column = 0;
  uint8_t style = 0;
  uint8_t type = 0;
  uint8_t check = 0;
};

struct Row {
  int16_t kind = kPlain;
  int16_t depth = 0;
  bool selected = false;
  std::vector<Cell> cells;  // cells[0] is column 0
};

class Rows {
 public:
  Rows() = default;
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  ~Rows() { clear(); }

  int32_t count() const { return static_cast<int32_t>(rows_.size()); }
  bool valid(int32_t row) const { return row >= 0 && row < count(); }
  Row& at(int32_t row) { return rows_[static_cast<size_t>(row)]; }
  const Row& at(int32_t row) const { return rows_[static_cast<size_t>(row)]; }

  // A new row with its column-0 text at index (0 ... count), returned.
  int32_t insert(int32_t index, QxString* text, int16_t kind, int16_t depth);
  void remove(int32_t row);
  // Removes the rows after row that lie deeper than it (its descendants).
  void removeDescendants(int32_t row);
  // The index after the last descendant of row.
  int32_t endOfDescendants(int32_t row) const;
  void clear();

  // The cell of a column, or null; cellFor makes it when missing.
  const Cell* cell(int32_t row, int32_t column) const;
  Cell& cellFor(int32_t row, int32_t column);
  // Text of a cell, with one reference (null when empty or missing).
  QxString* text(int32_t row, int32_t column) const;
  void setText(int32_t row, int32_t column, QxString* s);
  void setPicture(int32_t row, QxObject* picture);

  // Selection.
  int32_t selectedCount() const { return selectedCount_; }
  int32_t firstSelected() const;  // -1 for none
  int32_t lastSelected() const;
  bool selected(int32_t row) const { return valid(row) && at(row).selected; }
  void select(int32_t row, bool on);
  void clearSelection();

  // Stable sort of the groups (a top-level row and the deeper rows after
  // it) by the column text of their first rows, case folded.
  void sortGroups(int32_t column);

 private:
  static void release(Cell& c);
  std::vector<Row> rows_;
  int32_t selectedCount_ = 0;
};

}  // namespace qx::ui::list
