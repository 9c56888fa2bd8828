#pragma once
// A colour as four floats from 0 to 1, the form the app's colour helpers
// produce.

namespace core {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};

}  // namespace core
