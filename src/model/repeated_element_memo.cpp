#include "model/repeated_element_memo.h"

#include <bit>
#include <cstring>

namespace vexnor {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(char16_t);
constexpr std::size_t kLanes = 4;

std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
  return (std::rotl(hash, 5) ^ word) * kMultiplier;
}

// The text four units a word and four words at a time in lanes of their own,
// so that the multiplications overlap.
void mixText(std::uint64_t (&lanes)[kLanes], const char16_t* units, std::size_t count) {
  constexpr std::size_t kBlock = kLanes * kUnitsPerWord;
  const char16_t* const end = units + count;
  for (; static_cast<std::size_t>(end - units) >= kBlock; units += kBlock) {
    std::uint64_t words[kLanes];
    std::memcpy(words, units, sizeof(words));
    for (std::size_t lane = 0; lane < kLanes; ++lane) lanes[lane] = mix(lanes[lane], words[lane]);
  }
  for (; units != end; ++units) lanes[0] = mix(lanes[0], *units);
}

}  // namespace

// The start tag whole and of a long content its two ends: every element
// looked up is hashed, elements that differ mostly do so near an end (a
// note's text, a part more or less), and those that share both ends are told
// apart by the comparison that confirms every match.
std::uint64_t elementTextHash(TextView startTag, TextView content) {
  constexpr std::size_t kEndUnits = 64;
  std::uint64_t lanes[kLanes] = {startTag.size(), content.size(), kMultiplier, 0};
  mixText(lanes, startTag.data(), startTag.size());
  if (content.size() <= 2 * kEndUnits) {
    mixText(lanes, content.data(), content.size());
  } else {
    mixText(lanes, content.data(), kEndUnits);
    mixText(lanes, content.data() + content.size() - kEndUnits, kEndUnits);
  }
  std::uint64_t hash = lanes[0];
  for (std::size_t lane = 1; lane < kLanes; ++lane) hash = mix(hash, lanes[lane]);
  return hash;
}

}  // namespace vexnor
