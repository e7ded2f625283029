// The settings a PrinterSetup object carries (paper, orientation,
// resolution, margins), the page geometry they give, and their text form,
// the setup string an application stores to restore them later.
#pragma once
#include <cstdint>
#include <string>

namespace qx::printing {

struct Paper {
  const char* name;
  int32_t width, height;  // points (1/72 inch), portrait
};
// The papers known by name, in the order the page setup dialog lists them.
const Paper* papers(int32_t* count);

constexpr int32_t kResolutions[] = {72, 150, 300, 600, 1200};

struct PrinterSettings {
  int32_t paper = 0;       // index into papers()
  bool landscape = false;
  int32_t resolution = 72; // dots per inch, one of kResolutions
  int32_t margins[4] = {18, 18, 18, 18};  // points: left, top, right, bottom
};

// The page as the printer's Graphics sees it, in dots: the printable area's
// size and the paper's corner and size relative to its top-left.
struct PageGeometry {
  int32_t width, height, pageLeft, pageTop, pageWidth, pageHeight;
};
PageGeometry geometry(const PrinterSettings& s);

// Empty when the settings can be used; otherwise why not (margins that
// leave no printable area, an unknown resolution or paper).
std::string problem(const PrinterSettings& s);

std::string format(const PrinterSettings& s);
// Reads a setup string into s. On a malformed string s is left unchanged
// and the result says what is wrong; fields it does not know are skipped.
std::string parse(const std::string& text, PrinterSettings& s);

}  // namespace qx::printing
