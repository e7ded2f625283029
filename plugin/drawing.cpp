// The control drawings' primitives on FLTK.
#include "drawing.h"

#include <FL/fl_draw.H>

namespace mavrol::draw {

// Splits 0x00RRGGBB into its three bytes for fl_color, so kShadow 0x808080 becomes 128, 128, 128.
void colour(uint32_t rgb) { fl_color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void frameRect(const Rect& r, uint32_t rgb) {
  // Empty or inverted rectangles draw nothing, since right and bottom lie outside the rectangle.
  if (r.width() <= 0 || r.height() <= 0) return;
  colour(rgb);
  fl_rect(r.left, r.top, r.width(), r.height());
}

void fillRect(const Rect& r, uint32_t rgb) {
  if (r.width() <= 0 || r.height() <= 0) return;
  colour(rgb);
  fl_rectf(r.left, r.top, r.width(), r.height());
}

namespace {

int sign(int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

void polyline(std::initializer_list<Point> points, uint32_t rgb) {
  colour(rgb);
  const Point* p = points.begin();
  size_t n = points.size();
  for (size_t i = 0; i + 1 < n; i++) {
    Point a = p[i], b = p[i + 1];
    if (i + 2 == n) {  // the last point is not drawn
      // Pulls the final endpoint one pixel back toward the previous point: a segment from (0, 0)
      // to (10, 0) ends at (9, 0).
      b.x -= sign(b.x - a.x);
      b.y -= sign(b.y - a.y);
    }
    fl_line(a.x, a.y, b.x, b.y);
  }
}

void triangle(Point a, Point b, Point c, uint32_t fill, uint32_t outline) {
  // The fill goes first, so the outline lies on top of the filled edges.
  colour(fill);
  fl_polygon(a.x, a.y, b.x, b.y, c.x, c.y);
  colour(outline);
  fl_loop(a.x, a.y, b.x, b.y, c.x, c.y);
}

}  // namespace mavrol::draw
