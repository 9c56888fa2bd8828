#pragma once

#include <vector>

namespace tools {

// Plain 2-D geometry for the picture generator: points in canvas pixels (x to the right, y down) and the
// flattening of the curves a picture description may use. The region map and the outline both draw these same
// flattened polygons, so a line in the outline always lies on the edge between two areas.

struct Point {
  double x = 0;
  double y = 0;
};

using Polyline = std::vector<Point>;

struct BoundingBox {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool Overlaps(const BoundingBox& other) const {
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
  }
};

// Flattening tolerance in pixels: the largest distance between a curve and its chords.
inline constexpr double kFlatness = 0.2;

Polyline Ellipse(double cx, double cy, double rx, double ry, double rotationDegrees);
Polyline RoundedRect(double x, double y, double w, double h, double radius);
Polyline Star(double cx, double cy, double outer, double inner, int points, double rotationDegrees);
void AppendCubic(Polyline& line, Point p1, Point p2, Point p3);
void AppendQuadratic(Polyline& line, Point p1, Point p2);
BoundingBox BoundsOf(const std::vector<Polyline>& lines);

}  // namespace tools
