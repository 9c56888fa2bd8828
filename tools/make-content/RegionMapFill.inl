#pragma once

#include <algorithm>
#include <cmath>

namespace tools {

template <typename Span>
void FillPolygons(const std::vector<Polyline>& polygons, int width, int height, Span&& span) {
  BoundingBox box = BoundsOf(polygons);
  int y0 = std::max(0, static_cast<int>(std::floor(box.minY - 0.5)));
  int y1 = std::min(height - 1, static_cast<int>(std::ceil(box.maxY + 0.5)));
  std::vector<double> crossings;
  for (int y = y0; y <= y1; ++y) {
    double yc = y + 0.5;
    crossings.clear();
    for (const auto& poly : polygons) {
      size_t n = poly.size();
      for (size_t i = 0; i < n; ++i) {
        const Point& a = poly[i];
        const Point& b = poly[(i + 1) % n];
        // Half-open in y so a vertex on the sample line is counted once.
        if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc)) {
          crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pixel x is covered when its centre x + 0.5 lies in [left, right).
      int x0 = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
      int x1 = std::min(width, static_cast<int>(std::ceil(crossings[i + 1] - 0.5)));
      if (x1 > x0) span(y, x0, x1);
    }
  }
}

}  // namespace tools
