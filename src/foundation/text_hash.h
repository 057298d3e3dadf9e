// A fast hash of a text for the lookup tables of hot paths.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/text.h"

namespace vexnor {

namespace text_hash_detail {

inline constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
inline constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(char16_t);
inline constexpr std::size_t kLanes = 4;

inline std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
  return (std::rotl(hash, 5) ^ word) * kMultiplier;
}

}  // namespace text_hash_detail

// The hash of the units, mixed into the seed: four units a word and four words
// at a time in lanes of their own, so that the multiplications overlap. Texts
// that differ in one unit hash apart; the high half, the best mixed, comes
// first, so that the low bits are fit to pick a slot.
inline std::uint64_t textHash(TextView text, std::uint64_t seed = 0) {
  using namespace text_hash_detail;
  constexpr std::size_t kBlock = kLanes * kUnitsPerWord;
  std::uint64_t lanes[kLanes] = {seed ^ text.size(), kMultiplier, 0, 0};
  const char16_t* units = text.data();
  const char16_t* const end = units + text.size();
  for (; static_cast<std::size_t>(end - units) >= kBlock; units += kBlock) {
    std::uint64_t words[kLanes];
    std::memcpy(words, units, sizeof(words));
    for (std::size_t lane = 0; lane < kLanes; ++lane) lanes[lane] = mix(lanes[lane], words[lane]);
  }
  for (; units != end; ++units) lanes[0] = mix(lanes[0], *units);
  std::uint64_t hash = lanes[0];
  for (std::size_t lane = 1; lane < kLanes; ++lane) hash = mix(hash, lanes[lane]);
  return std::rotl(hash, 32);
}

}  // namespace vexnor
