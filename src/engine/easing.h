// Curves that take a tween's share of time, 0 to 1, to its share of the way.
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

using Easing = double (*)(double);

namespace easing {

inline double linear(double t) { return t; }

inline double inQuad(double t) { return t * t; }

inline double outElastic(double t) {
  constexpr double period = 0.35;
  return 1 - std::exp2(-10 * t) * std::cos(2 * std::numbers::pi * t / period);
}

}  // namespace easing
}  // namespace engine
