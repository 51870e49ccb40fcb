// The engine's time: counted from launch, and moved on only by the host.
#pragma once

#include <chrono>

namespace engine {

using Time = std::chrono::microseconds;

}  // namespace engine
