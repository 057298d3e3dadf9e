/*
 * Loads name and value pairs from a text file and answers name queries from them. Queries funnel
 * through lookup, which tries the exact name and then one respelling; resolve adds the four-string
 * case, where fourStringText derives a text from another chord's entry. The parallel root lists
 * are matched by index, so their order and lengths matter.
 */
#include "layout/glyph_name_table.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>

#include "foundation/common_util.h"
#include "foundation/text_file_util.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

// Texts of 3 characters or fewer, and lines of 2 or fewer, hold no entry.
constexpr std::size_t kShortestTableText = 4;
constexpr std::size_t kShortestLine = 3;
// A four-string diagram takes the value's strings from the third on.
constexpr std::size_t kFirstFourStringPiece = 2;

// An index found in one root list is used directly in the other, so the lengths must agree.
static_assert(std::size(texts::kSharpRoots) == std::size(texts::kFlatRoots));
static_assert(std::size(texts::kFourthBelowFlat) >= std::size(texts::kFourthBelowSharp));

// The first index below `limit` whose entry begins the name.
std::optional<std::size_t> firstPrefixIndex(TextView name, std::span<const char16_t* const> list,
                                            std::size_t limit) {
  // The first match wins, so an entry that begins another one must stand after it, or the longer
  // one is never reached.
  for (std::size_t i = 0; i < list.size() && i < limit; ++i) {
    if (name.starts_with(list[i])) return i;
  }
  return std::nullopt;
}

}  // namespace

GlyphNameTable::GlyphNameTable(const CommonUtil& appState) : appState_(appState) { load(); }

// Clearing the entries invalidates pointers that lookup handed out earlier.
void GlyphNameTable::load() {
  entries_.clear();
  const Text text = TextFileUtil::readTextFileAuto(appState_.userDataDir + texts::kGlyphNameFileName);
  if (text.size() < kShortestTableText) return;
  for (const Text& line : TextHelpers::splitLines(text)) {
    if (line.size() < kShortestLine) continue;
    const std::vector<Text> fields = TextHelpers::split(line, texts::kGlyphNameFieldSeparator);
    if (fields.size() < 2) continue;
    entries_.emplace_back(fields[0], fields[1]);
  }
}

const TablatureText* GlyphNameTable::findExact(TextView name) const {
  // A later line overrides an earlier one.
  const auto found = std::find_if(entries_.rbegin(), entries_.rend(),
                                  [name](const TablatureText& entry) { return entry.entryName == name; });
  // Null stands for no match; otherwise the pointer refers into entries_ itself.
  return found == entries_.rend() ? nullptr : &*found;
}

const TablatureText* GlyphNameTable::lookup(TextView name) const {
  if (const TablatureText* entry = findExact(name)) return entry;
  // The marker decides the direction of respelling, so only one of the two root lists is searched.
  const bool marked = name.starts_with(texts::kGlyphNameMarker);
  const std::span<const char16_t* const> from = marked ? texts::kSharpRoots : texts::kFlatRoots;
  const std::span<const char16_t* const> to = marked ? texts::kFlatRoots : texts::kSharpRoots;
  const std::optional<std::size_t> i = firstPrefixIndex(name, from, from.size());
  if (!i) return nullptr;
  return findExact(TextHelpers::replaceAll(name, from[*i], to[*i]));
}

Text GlyphNameTable::valueOf(TextView name) const {
  const TablatureText* entry = lookup(name);
  return entry == nullptr ? Text() : entry->entryValue;
}

Text GlyphNameTable::resolve(TextView name, int defaultKind, int kind) const {
  const int effective = kind == 0 ? defaultKind : kind;
  if (effective != kFourStringKind) return valueOf(name);
  if (const TablatureText* own = lookup(Text(texts::kFourStringPrefix) + Text(name))) return own->entryValue;
  return fourStringText(name);
}

Text GlyphNameTable::fourStringText(TextView name) const {
  // Roots at or past this limit have no counterpart a fourth below and are not matched, which
  // keeps the index valid for both target lists.
  const std::size_t limit = std::size(texts::kFourthBelowSharp);
  std::optional<std::size_t> i = firstPrefixIndex(name, texts::kSharpRoots, limit);
  TextView root;
  if (i) {
    root = texts::kSharpRoots[*i];
  } else {
    i = firstPrefixIndex(name, texts::kFlatRoots, limit);
    if (!i) return Text();
    root = texts::kFlatRoots[*i];
  }
  const TablatureText* chord = lookup(TextHelpers::replaceAll(name, root, texts::kFourthBelowSharp[*i]));
  // The flat spelling is tried only after lookup has failed on the sharp one.
  if (chord == nullptr) chord = lookup(TextHelpers::replaceAll(name, root, texts::kFourthBelowFlat[*i]));
  if (chord == nullptr || chord->entryValue.empty()) return Text();

  const std::vector<Text> strings = TextHelpers::split(chord->entryValue, texts::kGlyphValueSeparator);
  Text result;
  // A value split into x, 3, 2, 0, 1, 0 gives 2, 0, 1, 0; with fewer than three pieces the result
  // stays empty.
  for (std::size_t s = kFirstFourStringPiece; s < strings.size(); ++s) {
    result += strings[s];
    result += texts::kGlyphValueSeparator;
  }
  return result;
}

}  // namespace vexnor
