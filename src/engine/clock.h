// The engine's time: counted from launch, and moved on only by the host.
#pragma once

#include <chrono>

namespace engine {

using Time = std::chrono::microseconds;

// What never comes: the time until it is longer than any other.
inline constexpr Time forever = Time::max();

}  // namespace engine
