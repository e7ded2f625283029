// Drawing helpers over FLTK's drawing functions, in the window coordinates
// of the context the host made current, with the rules of the control
// drawings: rectangles are (left, top, right, bottom) with right and bottom
// outside; a polyline leaves out its last point.
#pragma once
#include <cstdint>
#include <initializer_list>

namespace mavrol::draw {

// The fixed system colours the controls use (0x00RRGGBB).
constexpr uint32_t kFace = 0xC0C0C0;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kHighlight = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFF;

struct Rect {
  int32_t left, top, right, bottom;
  Rect inset(int32_t d) const { return {left + d, top + d, right - d, bottom - d}; }
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
};

struct Point {
  int32_t x, y;
};

void colour(uint32_t rgb);
void frameRect(const Rect& r, uint32_t rgb);
void fillRect(const Rect& r, uint32_t rgb);
void polyline(std::initializer_list<Point> points, uint32_t rgb);
// A filled triangle, outlined in `outline` when it differs from `fill`.
void triangle(Point a, Point b, Point c, uint32_t fill, uint32_t outline);

}  // namespace mavrol::draw
