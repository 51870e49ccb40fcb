// The one source of chance, so that a run can be replayed from its seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed) : generator_{seed} {}

  // Both ends included.
  int between(int low, int high) { return std::uniform_int_distribution{low, high}(generator_); }

  std::size_t indexInto(const auto& list) {
    return static_cast<std::size_t>(between(0, static_cast<int>(list.size()) - 1));
  }

  const auto& oneOf(const auto& list) { return list[indexInto(list)]; }

 private:
  std::mt19937 generator_;
};

}  // namespace engine
