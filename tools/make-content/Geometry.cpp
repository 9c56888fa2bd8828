/*
 * Flattens ellipses, rounded rectangles, stars and Bézier curves into lists of points, and
 * measures the box around such lists. The shape functions each return a new polygon without
 * repeating its first point at the end, so whoever draws it has to close it. The two Append
 * functions extend a line in place, starting from its last point, so path segments are appended in
 * drawing order. Arcs are divided according to kFlatness, Bézier curves according to their length.
 */
#include "tools/make-content/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Enough chords that no chord strays more than kFlatness from an arc of this radius.
int SegmentsFor(double radius, double sweep) {
  if (radius <= kFlatness) return 4;
  // A chord spanning angle s strays radius * (1 - cos(s / 2)) from its arc; this solves for the s
  // that gives kFlatness. For radius 100 the step is about 0.1265 radians, so a full circle takes
  // 50 chords. A radius up to kFlatness has returned already, which keeps the acos argument in
  // range.
  double step = 2.0 * std::acos(1.0 - kFlatness / radius);
  return std::max(4, static_cast<int>(std::ceil(sweep / step)));
}

double Distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

Polyline Ellipse(double cx, double cy, double rx, double ry, double rotationDegrees) {
  // Uses the larger radius, which needs the finer division; the flatter directions then stray even
  // less.
  int n = std::max(16, SegmentsFor(std::max(rx, ry), 2 * kPi));
  double rot = rotationDegrees * kPi / 180.0;
  double c = std::cos(rot), s = std::sin(rot);
  Polyline out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    double t = 2 * kPi * i / n;
    double ex = rx * std::cos(t), ey = ry * std::sin(t);
    out.push_back({cx + ex * c - ey * s, cy + ex * s + ey * c});
  }
  return out;
}

Polyline RoundedRect(double x, double y, double w, double h, double radius) {
  // Limits the radius to half the shorter side so that opposite arcs can't cross; a negative
  // radius becomes 0 and gives the plain rectangle.
  radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
  if (radius <= 0) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  int n = SegmentsFor(radius, kPi / 2);
  Polyline out;
  // Corners clockwise on screen, starting top right; each corner is a quarter arc.
  const Point centres[4] = {{x + w - radius, y + radius}, {x + w - radius, y + h - radius},
                            {x + radius, y + h - radius}, {x + radius, y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    double start = -kPi / 2 + corner * kPi / 2;
    // Includes both ends of the arc, so the straight sides arise from joining one corner's last
    // point to the next corner's first.
    for (int i = 0; i <= n; ++i) {
      double t = start + (kPi / 2) * i / n;
      out.push_back({centres[corner].x + radius * std::cos(t), centres[corner].y + radius * std::sin(t)});
    }
  }
  return out;
}

Polyline Star(double cx, double cy, double outer, double inner, int points, double rotationDegrees) {
  Polyline out;
  // The quarter turn back puts the first outer point straight up, as y grows downwards. Five
  // points give ten vertices, 36 degrees apart, alternating between the two radii.
  double rot = rotationDegrees * kPi / 180.0 - kPi / 2;
  for (int i = 0; i < points * 2; ++i) {
    double r = (i % 2 == 0) ? outer : inner;
    double t = rot + kPi * i / points;
    out.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return out;
}

void AppendCubic(Polyline& line, Point p1, Point p2, Point p3) {
  Point p0 = line.empty() ? p1 : line.back();
  double length = Distance(p0, p1) + Distance(p1, p2) + Distance(p2, p3);
  // The control polygon is never shorter than the curve, so this gives steps of about 4 pixels or
  // less: a length of 100 gives 25. Beyond 1600 pixels the cap of 400 makes them longer.
  int n = std::clamp(static_cast<int>(std::ceil(length / 4.0)), 2, 400);
  // Starts at 1 because the start point is already the line's last point. At i == n the weights
  // are 0, 0, 0 and 1, so the curve ends exactly on p3 and the next segment joins without a gap.
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    line.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
}

void AppendQuadratic(Polyline& line, Point p1, Point p2) {
  Point p0 = line.empty() ? p1 : line.back();
  double length = Distance(p0, p1) + Distance(p1, p2);
  int n = std::clamp(static_cast<int>(std::ceil(length / 4.0)), 2, 400);
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    double a = u * u, b = 2 * u * t, c = t * t;
    line.push_back({a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y});
  }
}

BoundingBox BoundsOf(const std::vector<Polyline>& lines) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Starts inside out so that the first point sets all four sides. Without points it stays that
  // way, and Overlaps is then false against any finite box.
  BoundingBox box{inf, inf, -inf, -inf};
  for (const auto& line : lines) {
    for (const auto& p : line) {
      box.minX = std::min(box.minX, p.x);
      box.minY = std::min(box.minY, p.y);
      box.maxX = std::max(box.maxX, p.x);
      box.maxY = std::max(box.maxY, p.y);
    }
  }
  return box;
}

}  // namespace tools
