// What a table's reader set from an element's start tag, kept for the next
// element whose start tag is the same text: a document repeats a few dozen
// start tags thousands of times, and copying the values costs far less than
// walking the tag and parsing them again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "foundation/text.h"
#include "foundation/text_equality.h"
#include "foundation/text_hash.h"
#include "model/attribute_table.h"
#include "model/xml_node.h"

namespace vexnor::attributes {

template <typename Record, typename Table>
class ReadMemo {
  static constexpr std::size_t kRows = std::extent_v<std::remove_cvref_t<Table>>;
  using Rows = ReadRows<Record, kRows>;

 public:
  // Start tags kept at once. A tag is kept in the first free slot of the few from the one its
  // text hashes to, so the few dozen tags a document repeats rarely put out one another.
  static constexpr std::size_t kSlots = 128;
  static constexpr std::size_t kProbes = 8;

  // Reads the element's fields as readFields does.
  void read(Record& record, const Table& table, const XmlNode& node, TextView version) {
    const TextView tag = node.startTag();
    if (slots_.empty()) slots_.resize(kSlots);
    const std::uint64_t hash = textHash(tag);
    Slot* room = nullptr;
    for (std::size_t probe = 0; probe < kProbes && room == nullptr; ++probe) {
      Slot& slot = slots_[(hash + probe) % kSlots];
      if (!slot.used) {
        room = &slot;
      } else if (slot.hash == hash && sameUnits(slot.tag, tag) && sameUnits(slot.version, version)) {
        if (slot.kept) {
          copyInto(record, slot);
          return;
        }
        // Read before, but not kept: its values depended on the fields.
        room = &slot;
      }
    }
    // All slots tried are taken by other tags: the first gives way.
    if (room == nullptr) room = &slots_[hash % kSlots];
    withReadRows<Record>(table, [&](const Rows& rows) {
      const std::optional<std::uint64_t> set = readFieldRows(record, table, rows, node, version);
      room->used = true;
      room->hash = hash;
      room->tag.assign(tag);
      room->version.assign(version);
      room->kept = set.has_value();
      if (room->kept) keep(*room, record, rows, *set);
    });
  }

 private:
  // The values a kept reading set for the fields of one type, each with its field: a repeat
  // copies them without asking each row of the table for its kind or whether it was set.
  template <typename Value>
  struct KeptValues {
    struct Kept {
      Value Record::*field = nullptr;
      Value value{};
    };
    std::array<Kept, kRows> kept{};
    std::size_t count = 0;

    void add(Value Record::*field, const Value& value) { kept[count++] = {field, value}; }
    // Walked as a span taken beforehand: a store into the record could otherwise be taken to
    // change the count, read again at every field.
    void copyInto(Record& record) const {
      for (const Kept& one : std::span(kept.data(), count)) record.*one.field = one.value;
    }
  };

  struct Slot {
    // Whether the slot holds a tag, and whether the fields its reading set are kept.
    bool used = false;
    bool kept = false;
    std::uint64_t hash = 0;
    Text tag;
    Text version;
    KeptValues<int> ints;
    KeptValues<std::int64_t> longs;
    KeptValues<float> reals;
    // The texts most parts already hold (the default font, no extra text) are left alone.
    struct KeptText {
      Text Record::*field = nullptr;
      Text value;
    };
    std::array<KeptText, kRows> texts;
    std::size_t textCount = 0;
    struct KeptSharedText {
      SharedText Record::*field = nullptr;
      SharedText value;
    };
    std::array<KeptSharedText, kRows> sharedTexts;
    std::size_t sharedTextCount = 0;
  };

  static void keep(Slot& slot, const Record& record, const Rows& rows, std::uint64_t set) {
    slot.ints.count = 0;
    slot.longs.count = 0;
    slot.reals.count = 0;
    slot.textCount = 0;
    slot.sharedTextCount = 0;
    for (std::size_t k = 0; k < rows.fieldCount; ++k) {
      if ((set >> k & 1U) == 0) continue;
      const typename Rows::Row& row = rows.fieldRows[k];
      switch (row.kind) {
        case Rows::Kind::kText: {
          typename Slot::KeptText& kept = slot.texts[slot.textCount++];
          kept.field = row.textField;
          kept.value.assign(record.*row.textField);
          break;
        }
        case Rows::Kind::kSharedText:
          slot.sharedTexts[slot.sharedTextCount++] = {row.sharedField, record.*row.sharedField};
          break;
        case Rows::Kind::kInt:
          slot.ints.add(row.intField, record.*row.intField);
          break;
        case Rows::Kind::kLong:
          slot.longs.add(row.longField, record.*row.longField);
          break;
        case Rows::Kind::kFloat:
          slot.reals.add(row.floatField, record.*row.floatField);
          break;
      }
    }
  }

  static void copyInto(Record& record, const Slot& slot) {
    slot.ints.copyInto(record);
    slot.longs.copyInto(record);
    slot.reals.copyInto(record);
    for (const typename Slot::KeptText& kept : std::span(slot.texts.data(), slot.textCount)) {
      Text& text = record.*kept.field;
      if (!sameUnits(text, kept.value)) text.assign(kept.value);
    }
    for (const auto& kept : std::span(slot.sharedTexts.data(), slot.sharedTextCount)) {
      record.*kept.field = kept.value;
    }
  }

  std::vector<Slot> slots_;
};

}  // namespace vexnor::attributes
