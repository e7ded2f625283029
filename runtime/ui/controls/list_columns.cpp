// List box column widths.
#include "ui/controls/list_columns.h"

#include <algorithm>
#include <string_view>

namespace qx::ui::list {
namespace {

// The width that a non-empty part asks for.
int32_t partWidth(std::string_view part, int32_t available) {
  // Every decimal digit in the part counts, wherever it stands, so "5x0" gives 50; the value stops
  // growing at 2^30.
  int64_t n = 0;
  for (char ch : part)
    if (ch >= '0' && ch <= '9') n = std::min<int64_t>(n * 10 + (ch - '0'), 1 << 30);
  // A part that starts with "-" asks for 0 pixels rather than a shared-out width.
  if (part.front() == '-') n = 0;
  // A percentage is of the width left after the scroll bar, e.g. "25%" of 200 gives 50.
  if (part.back() == '%') return static_cast<int32_t>(available * n / 100);
  return static_cast<int32_t>(n);
}

}  // namespace

void columnWidths(int32_t paneWidth, int32_t columnCount, const QxString* widthsText, int16_t* widths) {
  std::string_view rest(qx::strings::text(widthsText), static_cast<size_t>(qx::strings::length(widthsText)));
  bool more = !rest.empty();
  // E.g. paneWidth 217, three columns, "50,,": available 200; 50, then 150/2 = 75, then 75/1 = 75.
  int32_t available = paneWidth - 17, remaining = available;
  for (int32_t c = 0; c < columnCount; c++) {
    int32_t width = remaining / (columnCount - c);
    if (more) {
      size_t comma = rest.find(',');
      std::string_view part = rest.substr(0, comma);
      more = comma != std::string_view::npos;
      rest = more ? rest.substr(comma + 1) : std::string_view();
      if (!part.empty()) width = partWidth(part, available);
    }
    width = std::max(0, std::min(width, remaining));
    remaining -= width;
    widths[c] = static_cast<int16_t>(width);
  }
  // The last column takes whatever no part claimed; a negative remainder adds nothing.
  if (columnCount > 0) widths[columnCount - 1] = static_cast<int16_t>(widths[columnCount - 1] + std::max(0, remaining));
}

}  // namespace qx::ui::list
