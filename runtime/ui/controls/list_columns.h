// The column widths of a list box from its ColumnWidths text.
#pragma once
#include <cstdint>

#include "core/strings.h"

namespace qx::ui::list {

// Widths in pixels of columnCount columns (1 ... 64) of a list paneWidth
// wide (17 pixels of it are the scroll bar's). The text is a comma list:
// a part's decimal digits give pixels ("-" first: 0), or with "%" last a
// share of the width; an empty or missing part shares out what remains.
// Each width is capped at what remains, and the last column gets the rest.
void columnWidths(int32_t paneWidth, int32_t columnCount, const QxString* widthsText, int16_t* widths);

}  // namespace qx::ui::list
