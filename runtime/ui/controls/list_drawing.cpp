// List box drawing: background and frame, the heading line, then each
// visible row's cells (indent and disclosure box, check box, text in the
// cell's style); selected rows of plain lists in the selection colours.
#include <algorithm>
#include <string>

#include "platform/native_draw.h"
#include "ui/controls/list_box.h"
#include "ui/controls/list_pane.h"
#include "ui/native_text.h"
#include "ui/paint_hooks.h"

namespace qx::ui::list {
namespace {

constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0, kSelection = 0x000080, kHeading = 0xC0C0C0;

// The top and left edges take the first colour and the bottom and right edges the second, giving a
// raised or sunken look.
void frameLines(int32_t x, int32_t y, int32_t w, int32_t h, int32_t topLeft, int32_t bottomRight) {
  platform::drawSetColor(topLeft);
  platform::drawLine(x, y, x + w - 1, y, 1);
  platform::drawLine(x, y, x, y + h - 1, 1);
  platform::drawSetColor(bottomRight);
  platform::drawLine(x, y + h - 1, x + w - 1, y + h - 1, 1);
  platform::drawLine(x + w - 1, y, x + w - 1, y + h - 1, 1);
}

void drawString(const QxString* s, int32_t x, int32_t baseline, bool underline) {
  std::string t = toNative(s);
  platform::drawText(t.data(), static_cast<int32_t>(t.size()), x, baseline, 0, underline);
}

// The 12 x 12 box of a folder: a plus when collapsed, a minus when open.
void drawDisclosure(int32_t x, int32_t y, bool expanded) {
  platform::drawSetColor(kWhite);
  platform::drawFillRect(x, y, 12, 12);
  frameLines(x, y, 12, 12, 0x808080, 0x808080);
  platform::drawSetColor(kBlack);
  platform::drawLine(x + 3, y + 6, x + 8, y + 6, 1);
  // The horizontal stroke alone is the minus; the vertical one through the centre turns it into
  // the plus.
  if (!expanded) platform::drawLine(x + 6, y + 3, x + 6, y + 8, 1);
}

void drawCheckBox(int32_t x, int32_t y, bool checked) {
  platform::drawSetColor(kWhite);
  platform::drawFillRect(x, y, 12, 12);
  frameLines(x, y, 12, 12, 0x404040, 0x404040);
  if (!checked) return;
  platform::drawSetColor(kBlack);
  platform::drawLine(x + 3, y + 3, x + 8, y + 8, 1);
  platform::drawLine(x + 8, y + 3, x + 3, y + 8, 1);
}

}  // namespace

// The heading and the clip leave out the 17-pixel scroll bar and the 2-pixel frame (width - 19).
// Rows are drawn from top_ until one would start below the pane.
void ListPane::onDraw(int32_t x, int32_t y, int32_t width, int32_t height) {
  platform::drawSetColor(hierarchical ? 0xEEEEEE : kWhite);
  platform::drawFillRect(x, y, width, height);
  if (hasHeading) drawHeading(x, y + 2, width - 17);
  int32_t rh = rowHeight(), first = y + 2 + headingHeight();
  platform::drawPushClip(x + 2, first, width - 19, height - 4 - headingHeight());
  for (int32_t row = top_; row < rows.count(); row++) {
    int32_t ry = first + (row - top_) * rh;
    if (ry >= y + height) break;
    drawRow(row, ry);
  }
  platform::drawPopClip();
  // The frame is drawn last so that no row fill covers it.
  drawFrame();
}

void ListPane::drawFrame() {
  const Rect16& b = bounds();
  int32_t w = b.width() - 17, h = b.height();
  // Enabled lists get a sunken frame; disabled lists get one flat dark frame.
  if (enabled()) frameLines(b.left, b.top, w, h, 0xAAAAAA, kWhite);
  else frameLines(b.left, b.top, w, h, 0x555555, 0x555555);
}

void ListPane::drawHeading(int32_t x, int32_t y, int32_t width) {
  platform::drawSetColor(kHeading);
  platform::drawFillRect(x + 2, y, width - 4, 20);
  std::string face;
  platform::drawSetFont(listbox::font(control(), face));
  int32_t n = listbox::columnCount(control()), ascent = platform::drawFontMetrics().ascent;
  const int16_t* w = listbox::columnWidths(control());
  for (int32_t c = 0; c < n; c++) {
    int32_t left = columnLeft(c);
    frameLines(left, y, w[c], 20, kWhite, 0x808080);
    // Clipping 4 pixels short of the column end keeps heading text off the next column's edge.
    platform::drawPushClip(left, y, std::max(0, w[c] - 4), 20);
    platform::drawSetColor(kBlack);
    // The text is centred in the 20-pixel heading, e.g. font height 12 and ascent 9 give a
    // baseline at y + 4 + 9.
    drawString(headings[c], left + 4, y + (20 - platform::drawFontMetrics().height) / 2 + ascent, false);
    platform::drawPopClip();
  }
}

void ListPane::drawRow(int32_t row, int32_t y) {
  // In hierarchical lists a selected row gets a light fill and keeps black text; only plain lists
  // draw white text on the dark selection fill.
  bool selected = rows.at(row).selected && !hierarchical;
  bool marked = rows.at(row).selected;
  int32_t n = listbox::columnCount(control());
  const int16_t* w = listbox::columnWidths(control());
  if (marked) {
    platform::drawSetColor(hierarchical ? 0xC8C8FF : kSelection);
    // The fill stops 21 pixels short of the right edge: 2 for the frame, 17 for the scroll bar and
    // 2 more.
    platform::drawFillRect(bounds().left + 2, y, bounds().width() - 21, rowHeight());
  }
  for (int32_t c = 0; c < n; c++) drawCell(row, c, columnLeft(c), y, w[c], selected);
}

// From left to right a cell holds the indent (with the disclosure box inside it), a 20-pixel check
// box for type 2, a 20-pixel picture in column 0, then the text.
void ListPane::drawCell(int32_t row, int32_t column, int32_t x, int32_t y, int32_t width, bool selected) {
  const Cell* cell = rows.cell(row, column);
  int32_t rh = rowHeight(), indent = indentOf(row, column), left = x + indent;
  const Row& r = rows.at(row);
  if (hierarchical && column == 0 && r.kind != kPlain)
    drawDisclosure(x + r.depth * 12 + 4, y + (rh - 12) / 2, r.kind == kExpanded);
  if (effectiveType(row, column) == 2) {
    drawCheckBox(left + 4, y + (rh - 12) / 2, cell && cell->check);
    left += 20;
  }
  if (column == 0 && cell && cell->picture) {
    if (hooks::drawPictureCentred) hooks::drawPictureCentred(cell->picture, left, y, 20, rh);
    left += 20;
  }
  // A cell with no text still gets its box, check box and picture, but nothing more.
  if (!cell || qx::strings::length(cell->text) == 0) return;
  std::string face;
  platform::FontChoice f = listbox::font(control(), face);
  // The cell's style bits can only add bold, italic or underline to the control's font, never
  // remove them.
  f.bold = f.bold || (cell->style & kBold);
  f.italic = f.italic || (cell->style & kItalic);
  f.underline = f.underline || (cell->style & kUnderline);
  platform::drawSetFont(f);
  platform::FontMetrics m = platform::drawFontMetrics();
  platform::drawPushClip(x, y, std::max(0, width - 4), rh);
  platform::drawSetColor(selected ? kWhite : kBlack);
  drawString(cell->text, left, y + (rh - m.height) / 2 + m.ascent, f.underline);
  platform::drawPopClip();
}

}  // namespace qx::ui::list
