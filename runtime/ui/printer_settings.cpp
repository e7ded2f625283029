// Printer settings: the paper table, page geometry and the setup string
// "QXPS1;paper=A4;orientation=landscape;resolution=300;margins=18,18,18,18".
#include "ui/printer_settings.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace qx::printing {
namespace {

// Paper sizes in points (dots() divides by 72), portrait width then height; PrinterSettings::paper
// is an index into this table.
const Paper kPapers[] = {
    {"Letter", 612, 792}, {"Legal", 612, 1008}, {"A4", 595, 842}, {"A5", 420, 595},
    {"A3", 842, 1191},    {"B5", 516, 729},     {"Executive", 522, 756}, {"Tabloid", 792, 1224},
};
constexpr int32_t kPaperCount = sizeof kPapers / sizeof kPapers[0];
const char kTag[] = "QXPS1";

// Landscape swaps width and height: A4 landscape is 842 wide and 595 high.
int32_t paperWidth(const PrinterSettings& s) { return s.landscape ? kPapers[s.paper].height : kPapers[s.paper].width; }
int32_t paperHeight(const PrinterSettings& s) { return s.landscape ? kPapers[s.paper].width : kPapers[s.paper].height; }
// The 64-bit product keeps large sizes from overflowing: 595 points at 300 dpi gives 595 * 300 /
// 72 = 2479, truncated.
int32_t dots(int32_t points, int32_t dpi) { return int32_t(int64_t(points) * dpi / 72); }

// A decimal number of at most seven digits, nothing else.
bool number(const std::string& t, int32_t* v) {
  // At most seven digits keeps atoi within int32_t (at most 9999999); signs and spaces are
  // refused.
  if (t.empty() || t.size() > 7) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  *v = std::atoi(t.c_str());
  return true;
}

std::string field(PrinterSettings& s, const std::string& key, const std::string& value) {
  if (key == "paper") {
    for (int32_t i = 0; i < kPaperCount; i++)
      if (strcasecmp(value.c_str(), kPapers[i].name) == 0) return s.paper = i, "";
    return "unknown paper \"" + value + "\"";
  }
  if (key == "orientation") {
    if (value == "portrait" || value == "landscape") return s.landscape = value == "landscape", "";
    return "orientation must be portrait or landscape";
  }
  // Only the digits are checked here; problem() decides whether the resolution is allowed.
  if (key == "resolution") return number(value, &s.resolution) ? "" : "resolution must be a number";
  if (key == "margins") {
    size_t at = 0;
    for (int i = 0; i < 4; i++) {
      // The first three numbers end at a comma, the fourth at the end of the value:
      // "18,18,18,18,5" leaves "18,5" as the fourth, which fails.
      size_t end = i < 3 ? value.find(',', at) : value.size();
      if (end == std::string::npos || !number(value.substr(at, end - at), &s.margins[i]))
        return "margins must be four numbers: left,top,right,bottom";
      at = end + 1;
    }
    return "";
  }
  // Unknown names are accepted and ignored.
  return "";  // a field of a later version
}

}  // namespace

const Paper* papers(int32_t* count) {
  *count = kPaperCount;
  return kPapers;
}

PageGeometry geometry(const PrinterSettings& s) {
  int32_t dpi = s.resolution, w = paperWidth(s), h = paperHeight(s);
  // Example: A4 portrait at 72 dpi with margins of 18 gives 559 and 806 inside the margins, -18
  // and -18, then 595 and 842 for the whole paper.
  return {dots(w - s.margins[0] - s.margins[2], dpi), dots(h - s.margins[1] - s.margins[3], dpi),
          -dots(s.margins[0], dpi), -dots(s.margins[1], dpi), dots(w, dpi), dots(h, dpi)};
}

std::string problem(const PrinterSettings& s) {
  // The paper is checked first because paperWidth and paperHeight index kPapers with it.
  if (s.paper < 0 || s.paper >= kPaperCount) return "unknown paper";
  bool known = false;
  for (int32_t r : kResolutions) known = known || r == s.resolution;
  if (!known) return "resolution must be 72, 150, 300, 600 or 1200 dots per inch";
  // The margins must leave a positive width and height on the paper.
  if (s.margins[0] + s.margins[2] >= paperWidth(s) || s.margins[1] + s.margins[3] >= paperHeight(s))
    return "the margins leave no room on the paper";
  return "";
}

std::string format(const PrinterSettings& s) {
  // kPapers is indexed unchecked, so s.paper must be in range, as problem() requires.
  return std::string(kTag) + ";paper=" + kPapers[s.paper].name + ";orientation=" +
         (s.landscape ? "landscape" : "portrait") + ";resolution=" + std::to_string(s.resolution) +
         ";margins=" + std::to_string(s.margins[0]) + "," + std::to_string(s.margins[1]) + "," +
         std::to_string(s.margins[2]) + "," + std::to_string(s.margins[3]);
}

std::string parse(const std::string& text, PrinterSettings& s) {
  size_t at = text.find(';');
  // With no ';', substr takes the whole text, so the tag alone is accepted and only validated.
  if (text.substr(0, at) != kTag) return "it does not begin with \"" + std::string(kTag) + "\"";
  // Fields are parsed into a copy of s, so absent fields keep s's values and s changes only when
  // everything passes.
  PrinterSettings read = s;
  while (at != std::string::npos) {
    size_t next = text.find(';', at + 1);
    // An empty item, from ";;" or a trailing ';', has no '=' and is refused.
    std::string item = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    size_t eq = item.find('=');
    if (eq == std::string::npos) return "\"" + item + "\" is not name=value";
    std::string why = field(read, item.substr(0, eq), item.substr(eq + 1));
    if (!why.empty()) return why;
    at = next;
  }
  std::string why = problem(read);
  if (why.empty()) s = read;
  return why;
}

}  // namespace qx::printing
