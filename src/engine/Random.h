#pragma once

#include <cstdint>

// The one seeded random source of a world. Our own generator (xoshiro256**) and our own range
// mapping, so a seed gives the same game on every machine and standard library.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t NextU64();
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value();
  // Uniform double in [0, 1).
  double Unit();

 private:
  std::uint64_t s_[4] = {};
};

// Draws from the random source of the current world.
namespace Random {
int Range(int min, int maxExclusive);
float Range(float min, float max);
float Value();
}  // namespace Random
