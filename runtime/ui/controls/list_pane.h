// The pane of a list box: it holds the rows (the runtime's own model, the
// widget only draws them), the headings and column types, the scroll
// position, the selection anchor and the inline cell editor; it draws the
// list and turns presses and keys into selections, expansions, sorts and
// edits. What it raises goes through the Listbox control (list_box.h).
#pragma once
#include <cstdint>

#include "ui/controls/list_rows.h"
#include "ui/pane.h"

namespace qx::ui::list {

class ListPane : public Pane {
 public:
  ListPane();
  ~ListPane() override;

  Rows rows;
  QxString* headings[kMaxColumns] = {};
  uint8_t columnTypes[kMaxColumns] = {};
  int32_t sortColumn = -1;
  bool hierarchical = false, hasHeading = false;

  // Row operations that keep the view in line (scroll range, repaint).
  int32_t addRow(QxString* text, int16_t kind);  // inside ExpandRow: a child of that row
  int32_t insertRow(int32_t row, QxString* text);
  void removeRow(int32_t row);
  void removeAll();
  void setExpanded(int32_t row, bool on);
  void rowsChanged();
  void redrawRow(int32_t row);
  // Selection changes: Change is raised after each (guarded).
  void selectOnly(int32_t row);
  void setSelected(int32_t row, bool on);
  void scrollTo(int32_t row);
  void sortBy(int32_t column);
  int32_t effectiveType(int32_t row, int32_t column) const;
  void layoutChanged();  // font, heading or column widths
  // The row at a window client y, or -1 for none (the heading, below the last row).
  int32_t rowAt(int32_t y) const;

 protected:
  void created() override;
  void moved() override;
  void onDraw(int32_t x, int32_t y, int32_t width, int32_t height) override;
  bool onMouseDown(int32_t x, int32_t y, int32_t modifiers, int32_t clicks) override;
  void onMouseDrag(int32_t x, int32_t y) override;
  bool onKeyDown(QxString* text, int32_t key, int32_t modifiers) override;
  void onGotFocus() override;
  void onLostFocus() override;
  void closing() override;
  bool canTakeFocus() const override { return visible(); }

 private:
  friend class ScrollPart;
  friend class CellEditor;
  int32_t rowHeight() const;
  int32_t headingHeight() const { return hasHeading ? 20 : 0; }
  int32_t visibleRows() const;
  int32_t columnAt(int32_t x) const;
  int32_t columnLeft(int32_t column) const;
  int32_t indentOf(int32_t row, int32_t column) const;
  void updateScroll();
  void scrolled(int32_t top);
  void pressRow(int32_t row, int32_t column, int32_t x, int32_t modifiers);
  bool pressDisclosure(int32_t row, int32_t x);
  void moveByKey(int32_t key, int32_t modifiers);
  void openEditor(int32_t row, int32_t column);
  void closeEditor(bool commit);
  void drawHeading(int32_t x, int32_t y, int32_t width);
  void drawRow(int32_t row, int32_t y);
  void drawCell(int32_t row, int32_t column, int32_t x, int32_t y, int32_t width, bool selected);
  void drawFrame();

  Pane* scroll_ = nullptr;
  Pane* editor_ = nullptr;
  int32_t editorRow_ = -1, editorColumn_ = -1;
  int32_t top_ = 0;
  int32_t anchor_ = -1;
  int32_t expanding_ = -1, expandDepth_ = 0;
  uint32_t lastPressTick_ = 0;
  int32_t lastPressModifiers_ = -1, lastPressRow_ = -1;
};

}  // namespace qx::ui::list
