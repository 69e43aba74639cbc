/*
 * Produces repeatable pseudo-random numbers from a 64-bit seed. Seeding fills four state words,
 * NextU64 advances them, and the range and unit methods map a draw onto the wanted interval. The
 * free functions draw from the current world's source.
 */
#include "engine/Random.h"

#include "engine/World.h"

namespace {

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
  std::uint64_t state = seed;
  for (auto& word : s_) {
    // Consecutive SplitMix outputs differ, so the state cannot be all zero, where the generator
    // would stay stuck.
    word = SplitMix(state);
  }
}

std::uint64_t RandomSource::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

double RandomSource::Unit() {
  return double(NextU64() >> 11) * 0x1.0p-53;
}

int RandomSource::Range(int min, int maxExclusive) {
  // An empty range takes no draw, so the sequence does not advance.
  if (maxExclusive <= min) {
    return min;
  }
  // Widened to 64 bits because the span can exceed int. Range(3, 7) has span 4, so a draw of 10
  // gives 3 + 2 = 5.
  const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - min);
  return int(std::int64_t(min) + std::int64_t(NextU64() % span));
}

float RandomSource::Range(float min, float max) {
  return min + (max - min) * Value();
}

float RandomSource::Value() {
  // 24 bits map exactly onto [0, 1] with both ends reachable.
  return float(NextU64() >> 40) / float((1u << 24) - 1);
}

namespace Random {
int Range(int min, int maxExclusive) {
  return World::Current().random.Range(min, maxExclusive);
}
float Range(float min, float max) {
  return World::Current().random.Range(min, max);
}
float Value() {
  return World::Current().random.Value();
}
}  // namespace Random
