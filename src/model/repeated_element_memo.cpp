#include "model/repeated_element_memo.h"

#include <bit>
#include <cstring>
#include <initializer_list>

namespace vexnor {

// Both texts, four units a word and four words at a time in lanes of their
// own, so that the multiplications overlap: every event of a document is
// hashed, and events often differ in one digit.
std::uint64_t elementTextHash(TextView startTag, TextView content) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(char16_t);
  constexpr std::size_t kLanes = 4;
  std::uint64_t lanes[kLanes] = {startTag.size(), content.size(), kMultiplier, 0};
  const auto mix = [](std::uint64_t hash, std::uint64_t word) {
    return (std::rotl(hash, 5) ^ word) * kMultiplier;
  };
  for (const TextView text : {startTag, content}) {
    std::size_t at = 0;
    for (; at + kLanes * kUnitsPerWord <= text.size(); at += kLanes * kUnitsPerWord) {
      std::uint64_t words[kLanes];
      std::memcpy(words, text.data() + at, sizeof(words));
      for (std::size_t lane = 0; lane < kLanes; ++lane) lanes[lane] = mix(lanes[lane], words[lane]);
    }
    for (; at < text.size(); ++at) lanes[0] = mix(lanes[0], text[at]);
  }
  std::uint64_t hash = lanes[0];
  for (std::size_t lane = 1; lane < kLanes; ++lane) hash = mix(hash, lanes[lane]);
  return hash;
}

}  // namespace vexnor
