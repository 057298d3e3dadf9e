// What a table's reader set from an element's start tag, kept for the next
// element whose start tag is the same text: a document repeats a few dozen
// start tags thousands of times, and copying the values costs far less than
// walking the tag and parsing them again.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "foundation/text.h"
#include "foundation/text_equality.h"
#include "model/attribute_table.h"
#include "model/xml_node.h"

namespace vexnor::attributes {

template <typename Record, typename Table>
class ReadMemo {
  static constexpr std::size_t kRows = std::extent_v<std::remove_cvref_t<Table>>;
  using Rows = ReadRows<Record, kRows>;

 public:
  // Start tags kept at once, each in the slot its text hashes to; a new one takes the slot's place.
  static constexpr std::size_t kSlots = 64;

  // Reads the element's fields as readFields does.
  void read(Record& record, const Table& table, const XmlNode& node, TextView version) {
    withReadRows<Record>(table, [&](const Rows& rows) {
      const TextView tag = node.startTag();
      if (slots_.empty()) slots_.resize(kSlots);
      Slot& slot = slots_[hashOf(tag) % kSlots];
      if (slot.kept && sameUnits(slot.tag, tag) && sameUnits(slot.version, version)) {
        copyInto(record, rows, slot);
        return;
      }
      const std::optional<std::uint64_t> set = readFieldRows(record, table, rows, node, version);
      slot.kept = set.has_value();
      if (slot.kept) keep(slot, record, rows, *set, tag, version);
    });
  }

 private:
  struct Slot {
    bool kept = false;
    Text tag;
    Text version;
    // The fields set, by their place among the rows with a field, and their values there.
    std::uint64_t set = 0;
    std::array<std::int64_t, kRows> wholes{};
    std::array<float, kRows> reals{};
    std::array<Text, kRows> texts;
  };

  // The whole tag, four units at a time: a document's tags often differ in one digit.
  static std::size_t hashOf(TextView text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(char16_t);
    std::uint64_t hash = text.size();
    std::size_t at = 0;
    for (; at + kUnitsPerWord <= text.size(); at += kUnitsPerWord) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + at, sizeof(word));
      hash = (std::rotl(hash, 5) ^ word) * kMultiplier;
    }
    for (; at < text.size(); ++at) hash = (std::rotl(hash, 5) ^ text[at]) * kMultiplier;
    return static_cast<std::size_t>(hash >> 32);
  }

  static void keep(Slot& slot, const Record& record, const Rows& rows, std::uint64_t set, TextView tag,
                   TextView version) {
    slot.tag.assign(tag);
    slot.version.assign(version);
    slot.set = set;
    for (std::size_t k = 0; k < rows.fieldCount; ++k) {
      if ((set >> k & 1U) == 0) continue;
      const typename Rows::Row& row = rows.fieldRows[k];
      switch (row.kind) {
        case Rows::Kind::kText:
          slot.texts[k].assign(record.*row.textField);
          break;
        case Rows::Kind::kInt:
          slot.wholes[k] = record.*row.intField;
          break;
        case Rows::Kind::kLong:
          slot.wholes[k] = record.*row.longField;
          break;
        case Rows::Kind::kFloat:
          slot.reals[k] = record.*row.floatField;
          break;
      }
    }
  }

  static void copyInto(Record& record, const Rows& rows, const Slot& slot) {
    for (std::size_t k = 0; k < rows.fieldCount; ++k) {
      if ((slot.set >> k & 1U) == 0) continue;
      const typename Rows::Row& row = rows.fieldRows[k];
      switch (row.kind) {
        case Rows::Kind::kText: {
          Text& text = record.*row.textField;
          if (text != slot.texts[k]) text.assign(slot.texts[k]);
          break;
        }
        case Rows::Kind::kInt:
          record.*row.intField = static_cast<int>(slot.wholes[k]);
          break;
        case Rows::Kind::kLong:
          record.*row.longField = slot.wholes[k];
          break;
        case Rows::Kind::kFloat:
          record.*row.floatField = slot.reals[k];
          break;
      }
    }
  }

  std::vector<Slot> slots_;
};

}  // namespace vexnor::attributes
