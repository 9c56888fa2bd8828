#include "tools/make-content/RegionMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace tools {

namespace {

constexpr int32_t kBackground = -1;
constexpr int32_t kLinePixel = -2;

// Rasterises a round-jointed stroke into a mask over the whole canvas and calls mark(index) for every
// covered pixel inside it. Segments become quads, every vertex a disc, so joins and ends are round as in
// the outline.
template <typename Mark>
void StrokePolyline(const Polyline& line, bool closed, double width, int w, int h, Mark&& mark) {
  double r = width / 2;
  auto fill = [&](const std::vector<Polyline>& polys) {
    FillPolygons(polys, w, h, [&](int y, int x0, int x1) {
      for (int x = x0; x < x1; ++x) mark(static_cast<size_t>(y) * w + x);
    });
  };
  size_t n = line.size();
  size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    Point a = line[i], b = line[(i + 1) % n];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len <= 0) continue;
    double nx = -dy / len * r, ny = dx / len * r;
    fill({{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}});
  }
  for (const auto& p : line) fill({Ellipse(p.x, p.y, r, r, 0)});
}

// Distance of every pixel to the nearest pixel of another area (or the canvas edge), chamfer 1 / sqrt 2.
std::vector<float> DistanceInside(const std::vector<int32_t>& comp, int w, int h) {
  constexpr float inf = std::numeric_limits<float>::max() / 4;
  constexpr float diag = 1.41421356f;
  std::vector<float> d(comp.size(), inf);
  auto at = [&](int x, int y) { return static_cast<size_t>(y) * w + x; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = at(x, y);
      int32_t c = comp[i];
      if (c < 0) {
        d[i] = 0;
        continue;
      }
      bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1 || comp[i - 1] != c || comp[i + 1] != c ||
                  comp[i - w] != c || comp[i + w] != c;
      if (edge) d[i] = 1;
    }
  }
  for (int y = 1; y < h; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      size_t i = at(x, y);
      int32_t c = comp[i];
      if (c < 0 || d[i] <= 1) continue;
      float v = d[i];
      if (comp[i - 1] == c) v = std::min(v, d[i - 1] + 1);
      if (comp[i - w] == c) v = std::min(v, d[i - w] + 1);
      if (comp[i - w - 1] == c) v = std::min(v, d[i - w - 1] + diag);
      if (comp[i - w + 1] == c) v = std::min(v, d[i - w + 1] + diag);
      d[i] = v;
    }
  }
  for (int y = h - 2; y >= 0; --y) {
    for (int x = w - 2; x >= 1; --x) {
      size_t i = at(x, y);
      int32_t c = comp[i];
      if (c < 0 || d[i] <= 1) continue;
      float v = d[i];
      if (comp[i + 1] == c) v = std::min(v, d[i + 1] + 1);
      if (comp[i + w] == c) v = std::min(v, d[i + w] + 1);
      if (comp[i + w + 1] == c) v = std::min(v, d[i + w + 1] + diag);
      if (comp[i + w - 1] == c) v = std::min(v, d[i + w - 1] + diag);
      d[i] = v;
    }
  }
  return d;
}

struct Component {
  int color = -1;
  int64_t pixels = 0;
  float radius = 0;
  size_t best = 0;   // pixel of the largest distance, first in row order
  size_t first = 0;  // first pixel in row order
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};

std::vector<Component> Measure(const std::vector<int32_t>& comp, const std::vector<float>& dist, size_t count,
                               int w, int h) {
  std::vector<Component> out(count);
  std::vector<bool> seen(count, false);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      int32_t c = comp[i];
      if (c < 0) continue;
      Component& k = out[c];
      if (!seen[c]) {
        seen[c] = true;
        k.first = i;
        k.best = i;
        k.radius = dist[i];
        k.minX = k.maxX = x;
        k.minY = k.maxY = y;
      }
      ++k.pixels;
      if (dist[i] > k.radius) {
        k.radius = dist[i];
        k.best = i;
      }
      k.minX = std::min(k.minX, x);
      k.maxX = std::max(k.maxX, x);
      k.maxY = y;
    }
  }
  return out;
}

}  // namespace

RegionMap BuildRegionMap(const PictureDescription& picture) {
  const int w = picture.width, h = picture.height;
  const size_t total = static_cast<size_t>(w) * h;
  std::vector<int32_t> label(total, kBackground);

  // 1. Paint the fills in order and cut them with the lines, as the outline draws them.
  std::vector<uint8_t> parentMask;
  for (size_t e = 0; e < picture.elements.size(); ++e) {
    const PictureElement& el = picture.elements[e];
    if (el.role == PictureElement::Role::Fill) {
      FillPolygons(el.paths, w, h, [&](int y, int x0, int x1) {
        std::fill(label.begin() + static_cast<size_t>(y) * w + x0, label.begin() + static_cast<size_t>(y) * w + x1,
                  static_cast<int32_t>(e));
      });
      continue;
    }
    bool clipped = el.parent >= 0;
    if (clipped) {
      parentMask.assign(total, 0);
      FillPolygons(picture.elements[el.parent].paths, w, h, [&](int y, int x0, int x1) {
        std::fill(parentMask.begin() + static_cast<size_t>(y) * w + x0,
                  parentMask.begin() + static_cast<size_t>(y) * w + x1, 1);
      });
    }
    for (const auto& line : el.paths) {
      StrokePolyline(line, el.closed, el.width, w, h, [&](size_t i) {
        if (label[i] == kBackground) return;  // lines over the empty canvas cut nothing
        if (clipped && !parentMask[i]) return;
        label[i] = kLinePixel;
      });
    }
  }

  // 2. Every 4-connected run of one fill is an area of its own.
  std::vector<int32_t> comp(total, kBackground);
  std::vector<int> colors;
  std::vector<size_t> stack;
  for (size_t start = 0; start < total; ++start) {
    if (label[start] < 0 || comp[start] != kBackground) continue;
    int32_t id = static_cast<int32_t>(colors.size());
    int32_t l = label[start];
    colors.push_back(picture.elements[l].color);
    comp[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      size_t i = stack.back();
      stack.pop_back();
      int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
      auto visit = [&](size_t j) {
        if (label[j] == l && comp[j] == kBackground) {
          comp[j] = id;
          stack.push_back(j);
        }
      };
      if (x > 0) visit(i - 1);
      if (x < w - 1) visit(i + 1);
      if (y > 0) visit(i - w);
      if (y < h - 1) visit(i + w);
    }
  }
  for (size_t i = 0; i < total; ++i)
    if (label[i] == kLinePixel) comp[i] = kLinePixel;

  // 3. Paint seeds recolour the area they fall in.
  for (const auto& seed : picture.paints) {
    int x = static_cast<int>(std::floor(seed.at.x)), y = static_cast<int>(std::floor(seed.at.y));
    if (x < 0 || y < 0 || x >= w || y >= h)
      throw std::runtime_error(picture.name + ": paint at (" + std::to_string(x) + ", " + std::to_string(y) +
                               ") is outside the canvas");
    int32_t c = comp[static_cast<size_t>(y) * w + x];
    if (c < 0)
      throw std::runtime_error(picture.name + ": paint at (" + std::to_string(x) + ", " + std::to_string(y) +
                               ") lies on a line or on the empty canvas");
    colors[c] = seed.color;
  }

  // 4. Line pixels go to the nearest area, so every pixel under the outline belongs to exactly one area.
  {
    std::vector<size_t> frontier, next;
    for (size_t i = 0; i < total; ++i) {
      if (comp[i] != kLinePixel) continue;
      int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
      if ((x > 0 && comp[i - 1] >= 0) || (x < w - 1 && comp[i + 1] >= 0) || (y > 0 && comp[i - w] >= 0) ||
          (y < h - 1 && comp[i + w] >= 0))
        frontier.push_back(i);
    }
    while (!frontier.empty()) {
      // Decide the whole front from the areas already placed, then commit, so the result does not depend on
      // the order pixels were queued in.
      std::vector<int32_t> chosen(frontier.size());
      for (size_t k = 0; k < frontier.size(); ++k) {
        size_t i = frontier[k];
        int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        int32_t best = kLinePixel;
        auto consider = [&](size_t j) {
          if (comp[j] >= 0 && (best < 0 || comp[j] < best)) best = comp[j];
        };
        if (x > 0) consider(i - 1);
        if (x < w - 1) consider(i + 1);
        if (y > 0) consider(i - w);
        if (y < h - 1) consider(i + w);
        chosen[k] = best;
      }
      next.clear();
      for (size_t k = 0; k < frontier.size(); ++k) comp[frontier[k]] = chosen[k];
      for (size_t i : frontier) {
        int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        auto queue = [&](size_t j) {
          if (comp[j] == kLinePixel) {
            comp[j] = -3;  // queued
            next.push_back(j);
          }
        };
        if (x > 0) queue(i - 1);
        if (x < w - 1) queue(i + 1);
        if (y > 0) queue(i - w);
        if (y < h - 1) queue(i + w);
      }
      frontier.swap(next);
    }
    for (auto& c : comp)
      if (c < 0) c = kBackground;  // a line that reaches no area leaves the canvas empty there
  }

  // 5. Join slivers to the neighbour they share the longest border with, until none is left.
  int merged = 0;
  std::vector<Component> parts;
  for (int pass = 0;; ++pass) {
    auto dist = DistanceInside(comp, w, h);
    parts = Measure(comp, dist, colors.size(), w, h);
    std::vector<bool> sliver(parts.size(), false);
    bool any = false;
    for (size_t c = 0; c < parts.size(); ++c) {
      if (parts[c].pixels > 0 && (parts[c].radius < kMinAreaRadius || parts[c].pixels < kMinAreaPixels)) {
        sliver[c] = true;
        any = true;
      }
    }
    if (!any) break;
    if (pass == 8) throw std::runtime_error(picture.name + ": slivers could not be joined to their neighbours");
    // Border lengths between each sliver and its neighbours.
    std::vector<std::map<int32_t, int64_t>> borders(parts.size());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        int32_t c = comp[i];
        auto pair = [&](size_t j) {
          int32_t d = comp[j];
          if (d == c) return;
          if (c >= 0 && sliver[c] && d >= 0) ++borders[c][d];
          if (d >= 0 && sliver[d] && c >= 0) ++borders[d][c];
        };
        if (x < w - 1) pair(i + 1);
        if (y < h - 1) pair(i + w);
      }
    }
    std::vector<int32_t> target(parts.size());
    for (size_t c = 0; c < parts.size(); ++c) {
      target[c] = static_cast<int32_t>(c);
      if (!sliver[c]) continue;
      int32_t best = kBackground;
      int64_t bestLength = 0;
      bool bestIsSliver = true;
      for (auto [d, length] : borders[c]) {
        // Prefer a neighbour that is itself big enough; among equals the longer border wins.
        bool dSliver = sliver[d];
        if (best == kBackground || (bestIsSliver && !dSliver) || (bestIsSliver == dSliver && length > bestLength)) {
          best = d;
          bestLength = length;
          bestIsSliver = dSliver;
        }
      }
      // Two slivers that only touch each other: the larger one keeps its pixels.
      if (best != kBackground && bestIsSliver &&
          (parts[best].pixels < parts[c].pixels || (parts[best].pixels == parts[c].pixels && best > static_cast<int32_t>(c))))
        continue;
      target[c] = best;
      ++merged;
    }
    for (auto& c : comp)
      if (c >= 0) c = target[c];
  }

  // 6. Number the areas in the order their first pixel appears, row by row.
  std::vector<std::pair<size_t, int32_t>> order;
  for (size_t c = 0; c < parts.size(); ++c)
    if (parts[c].pixels > 0) order.push_back({parts[c].first, static_cast<int32_t>(c)});
  std::sort(order.begin(), order.end());
  if (order.empty()) throw std::runtime_error(picture.name + ": the picture has no area");
  if (order.size() > 65535) throw std::runtime_error(picture.name + ": more than 65535 areas");
  std::vector<int32_t> newId(parts.size(), 0);
  RegionMap map;
  map.width = w;
  map.height = h;
  map.mergedSlivers = merged;
  for (size_t k = 0; k < order.size(); ++k) {
    int32_t c = order[k].second;
    const Component& part = parts[c];
    newId[c] = static_cast<int32_t>(k + 1);
    Area a;
    a.id = static_cast<int>(k + 1);
    a.color = colors[c];
    a.pixelCount = part.pixels;
    a.minX = part.minX;
    a.maxX = part.maxX;
    a.minY = part.minY;
    a.maxY = part.maxY;
    a.centerX = static_cast<double>(part.best % w) + 0.5;
    a.centerY = static_cast<double>(part.best / w) + 0.5;
    a.radius = part.radius;
    a.fontSize = std::clamp(static_cast<int>(std::floor(part.radius)), 5, 120);
    map.areas.push_back(a);
  }
  map.ids.resize(total);
  for (size_t i = 0; i < total; ++i) map.ids[i] = comp[i] >= 0 ? static_cast<uint16_t>(newId[comp[i]]) : 0;
  return map;
}

}  // namespace tools
