// A record's attribute keys in one table: each key named once, with the field
// it reads and writes and the way the document element stores it. The table
// drives the record's four operations (applying a property text, writing its
// element, reading the element back, answering a value by key), so that what
// a record writes and what it reads cannot drift apart.
//
// The plain parts of the operations are here. How a value applies beyond
// setting its field (toggles, relative values, measuring after a font change)
// stays with the record, as a rule of its own in each row.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/attribute_text.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/plain_integer.h"
#include "foundation/shared_text.h"
#include "foundation/text.h"
#include "foundation/text_equality.h"
#include "foundation/text_helpers.h"
#include "model/model_texts.h"
#include "model/written_form.h"
#include "model/xml_node.h"

namespace vexnor::attributes {

// The field a key reads and writes; none for a key that only acts (a command
// or a key handed on to other records), which is never written.
template <typename Record>
using Field = std::variant<std::monostate, int Record::*, std::int64_t Record::*, float Record::*,
                           Text Record::*, SharedText Record::*>;

// Whether a field of the type holds a text (its own or a shared one).
template <typename Value>
inline constexpr bool kIsTextValue = std::is_same_v<Value, Text> || std::is_same_v<Value, SharedText>;

// How the element stores a value: numbers plain, free texts encoded, so that
// no quote, markup or line break reaches the element.
enum class Storage { kPlain, kEncoded };

// One row of a record's table, in the order the element is written.
template <typename Record, typename Rule>
struct Spec {
  // Measured once with the table: the readers compare every key of the table with every
  // attribute of an element.
  TextView key;
  Field<Record> field = {};
  Storage storage = Storage::kPlain;
  // The record's own rule for applying a value; its zero value sets the field.
  Rule rule = {};
  // A second key property texts may use for the same attribute; never written. None when
  // its data is null.
  TextView synonym = {};
  // What a missing or empty stored value reads as; without one (its data null; an empty
  // text is one), the filler text for plain values and the empty text for encoded ones.
  // Held measured: every element read looks at the missing texts of most rows.
  TextView missing = {};
  // False for keys that asking by name does not answer.
  bool answered = true;
};

enum class Synonyms { kAccepted, kIgnored };

// How a table's reader takes a stored value. A missing attribute reads as its
// missing text (see missingText), so a value that reads back the same from
// that text need not be written; which values do depends on the reader.
enum class Reading {
  // The stored text as it is (storedValue), which a rule may look at: left
  // out are values whose text is the missing text or empty (an empty value
  // reads as a missing one).
  kText,
  // Parsed into the field (readFields), whatever the field held before: left
  // out, too, are values the missing text parses to, as "0" does for 0.0.
  kField,
};

// Whether an attribute whose value is written as the text reads back the same
// when left out, for a reader of the stored text: the text is empty or is what
// a missing attribute reads as.
inline bool readsAsMissing(TextView written, TextView missing, WrittenForm form) {
  return form == WrittenForm::kShort && (written.empty() || written == missing);
}

template <typename Table>
using EntryOf = std::ranges::range_value_t<Table>;

template <typename Record>
bool hasField(const Field<Record>& field) {
  return !std::holds_alternative<std::monostate>(field);
}

template <typename Record>
bool isText(const Field<Record>& field) {
  return std::holds_alternative<Text Record::*>(field) || std::holds_alternative<SharedText Record::*>(field);
}

inline const char16_t* modeOf(Storage storage) {
  return storage == Storage::kEncoded ? texts::kAttributeModeEncoded : texts::kAttributeModePlain;
}

// The row of the key (or of its synonym, when accepted); none for a key the
// record does not know.
template <typename Table>
const EntryOf<Table>* find(const Table& table, TextView key, Synonyms synonyms = Synonyms::kAccepted) {
  for (const auto& entry : table) {
    if (key == entry.key) return &entry;
    if (synonyms == Synonyms::kAccepted && entry.synonym.data() != nullptr && key == entry.synonym)
      return &entry;
  }
  return nullptr;
}

// The text a missing (or empty) attribute of the row reads as through
// storedValue: its missing text, else the filler text for plain values and the
// empty text for encoded ones.
template <typename Entry>
TextView missingText(const Entry& entry) {
  if (entry.missing.data() != nullptr) return entry.missing;
  return entry.storage == Storage::kEncoded ? TextView() : TextView(texts::kFillerText);
}

// The field's value as the element stores it: integers in decimal, floats as
// the shortest text that reads back; the empty text for a key without field.
template <typename Record>
Text formatValue(const Record& record, const Field<Record>& field) {
  return std::visit(
      [&record](auto member) -> Text {
        if constexpr (std::is_same_v<decltype(member), std::monostate>) {
          return Text();
        } else {
          const auto& value = record.*member;
          using Value = std::remove_cvref_t<decltype(value)>;
          if constexpr (kIsTextValue<Value>) {
            return Text(value);
          } else if constexpr (std::is_same_v<Value, float>) {
            return numbers::formatFloat(value);
          } else {
            return numbers::formatInt(value);
          }
        }
      },
      field);
}

// Sets the field from a text: a text field takes it as it is, a number field
// its decimal value. False, with the field unchanged, when a number does not
// read.
template <typename Record>
bool parseValue(Record& record, const Field<Record>& field, TextView text) {
  return std::visit(
      [&record, text](auto member) -> bool {
        if constexpr (std::is_same_v<decltype(member), std::monostate>) {
          return true;
        } else {
          auto& value = record.*member;
          using Value = std::remove_cvref_t<decltype(value)>;
          if constexpr (kIsTextValue<Value>) {
            // In place: a part's texts are set for every part read, mostly to what they hold.
            value.assign(text);
            return true;
          } else {
            std::optional<Value> parsed;
            if constexpr (std::is_same_v<Value, float>) {
              parsed = numbers::parseFloat(text);
            } else if constexpr (std::is_same_v<Value, std::int64_t>) {
              parsed = numbers::parseLong(text);
            } else {
              parsed = numbers::parseInt(text);
            }
            if (parsed) value = std::move(*parsed);
            return parsed.has_value();
          }
        }
      },
      field);
}

// Appends the row's attribute holding the value, unless the table's reader
// reads the value back as well when the attribute is missing.
template <typename Entry>
void appendAttribute(Text& out, const Entry& entry, TextView value, Reading reading, WrittenForm form) {
  if (reading == Reading::kText && readsAsMissing(value, missingText(entry), form)) return;
  AttributeText::appendAttribute(out, entry.key, value, modeOf(entry.storage));
}

// The fixed parts of an attribute, measured once: every attribute written has them.
inline constexpr TextView kAttributeBlank = texts::kBlankText;
inline constexpr TextView kEqualsQuote = texts::kAttributeEqualsQuote;
inline constexpr TextView kClosingQuote = texts::kAttributeQuote;

// Appends the plain attribute whose value `writeValue` appends to the text it
// is given, unless the value reads as the missing text (as appendAttribute
// leaves it out). For values that need no escaping, numbers: written in place,
// without a text of their own.
template <typename WriteValue>
void appendPlainInPlace(Text& out, TextView key, TextView missing, WrittenForm form, WriteValue writeValue) {
  const std::size_t start = out.size();
  out.append(kAttributeBlank).append(key).append(kEqualsQuote);
  const std::size_t valueStart = out.size();
  writeValue(out);
  if (readsAsMissing(TextView(out).substr(valueStart), missing, form)) {
    out.resize(start);
    return;
  }
  out.append(kClosingQuote);
}

// A number field's value as formatValue writes it, appended or as a text of its own.
inline void appendNumberText(Text& out, float value) { numbers::appendFloat(out, value); }
inline void appendNumberText(Text& out, std::int64_t value) { numbers::appendInt(out, value); }
inline void appendNumberText(Text& out, int value) { numbers::appendInt(out, value); }
template <typename Value>
Text formatNumber(Value value) {
  Text text;
  appendNumberText(text, value);
  return text;
}

// What writing a row needs besides the record's value, worked out once per table:
// every element of a document is written through its table, and most values are
// left out after a comparison.
struct WrittenRow {
  enum class Kind : std::uint8_t { kNone, kInt, kLong, kFloat, kText, kSharedText };
  Kind kind = Kind::kNone;
  bool encoded = false;
  // ` key="`, appended in one piece.
  Text opening;
  // What a missing attribute reads as (missingText).
  TextView missing;
  // For a number field, what the missing text parses to in the field's type: a
  // whole number, or a float's bits (so -0.0 is not taken for 0.0); none when it
  // does not parse, which leaves the field as the record had it, which a writer
  // cannot know.
  std::optional<std::int64_t> missingWhole;
  std::optional<std::uint32_t> missingFloatBits;
};

template <typename Record, typename Table>
std::vector<WrittenRow> makeWrittenRows(const Table& table) {
  using Kind = WrittenRow::Kind;
  std::vector<WrittenRow> rows;
  for (const auto& entry : table) {
    WrittenRow& row = rows.emplace_back();
    row.encoded = entry.storage == Storage::kEncoded;
    row.opening.append(kAttributeBlank).append(entry.key).append(kEqualsQuote);
    row.missing = missingText(entry);
    std::visit(
        [&row](auto member) {
          if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
            using Value = std::remove_cvref_t<decltype(std::declval<const Record&>().*member)>;
            if constexpr (std::is_same_v<Value, Text>) {
              row.kind = Kind::kText;
            } else if constexpr (std::is_same_v<Value, SharedText>) {
              row.kind = Kind::kSharedText;
            } else if constexpr (std::is_same_v<Value, float>) {
              row.kind = Kind::kFloat;
              if (const std::optional<float> parsed = numbers::parseFloat(row.missing))
                row.missingFloatBits = std::bit_cast<std::uint32_t>(*parsed);
            } else if constexpr (std::is_same_v<Value, std::int64_t>) {
              row.kind = Kind::kLong;
              row.missingWhole = numbers::parseLong(row.missing);
            } else {
              row.kind = Kind::kInt;
              if (const std::optional<int> parsed = numbers::parseInt(row.missing))
                row.missingWhole = *parsed;
            }
          }
        },
        entry.field);
  }
  return rows;
}

// The written rows of a table, made at its first write. Tables are constants that live as long
// as the program: the rows are kept for the first table of its type written, by its address;
// another table of the same type has its rows made for each write.
template <typename Record, typename Table>
void withWrittenRows(const Table& table, const auto& write) {
  static const std::pair<const void*, std::vector<WrittenRow>> kept{&table, makeWrittenRows<Record>(table)};
  if (kept.first == &table) {
    write(kept.second);
  } else {
    write(makeWrittenRows<Record>(table));
  }
}

// Appends the attributes of every row with a field, in table order, as the
// element's start tag holds them; values the reader reads back from a missing
// attribute are left out.
template <typename Record, typename Table>
void appendAttributes(Text& out, const Record& record, const Table& table, Reading reading,
                      WrittenForm form) {
  using Kind = WrittenRow::Kind;
  const bool leaveOut = form == WrittenForm::kShort;
  // Left out, too, for a reader parsing into the field: numbers the missing text parses to.
  const bool byField = leaveOut && reading == Reading::kField;
  // The reader of the stored text reads the missing text back from an absent attribute.
  const auto readsAsMissingText = [leaveOut](TextView written, const WrittenRow& row) {
    return leaveOut && (written.empty() || written == row.missing);
  };
  const auto appendStored = [&out, &readsAsMissingText](const WrittenRow& row, TextView value) {
    if (readsAsMissingText(value, row)) return;
    out.append(row.opening);
    AttributeText::appendValue(out, value, row.encoded);
    out.append(kClosingQuote);
  };
  // A plain number needs no escaping: written in place, and taken back when it is left out.
  const auto appendNumber = [&](const WrittenRow& row, const auto& value) {
    if (row.encoded) {
      appendStored(row, formatNumber(value));
      return;
    }
    const std::size_t start = out.size();
    out.append(row.opening);
    const std::size_t valueStart = out.size();
    appendNumberText(out, value);
    if (readsAsMissingText(TextView(out).substr(valueStart), row)) {
      out.resize(start);
      return;
    }
    out.append(kClosingQuote);
  };
  withWrittenRows<Record>(table, [&](const std::vector<WrittenRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const WrittenRow& row = rows[i];
      const Field<Record>& field = table[i].field;
      switch (row.kind) {
        case Kind::kNone:
          break;
        case Kind::kText:
          appendStored(row, record.*(*std::get_if<Text Record::*>(&field)));
          break;
        case Kind::kSharedText:
          appendStored(row, record.*(*std::get_if<SharedText Record::*>(&field)));
          break;
        case Kind::kFloat: {
          const float value = record.*(*std::get_if<float Record::*>(&field));
          if (!byField || row.missingFloatBits != std::bit_cast<std::uint32_t>(value))
            appendNumber(row, value);
          break;
        }
        case Kind::kLong: {
          const std::int64_t value = record.*(*std::get_if<std::int64_t Record::*>(&field));
          if (!byField || row.missingWhole != value) appendNumber(row, value);
          break;
        }
        case Kind::kInt: {
          const int value = record.*(*std::get_if<int Record::*>(&field));
          if (!byField || row.missingWhole != std::int64_t{value}) appendNumber(row, value);
          break;
        }
      }
    }
  });
}

// The stored value of a row in its element, decoded by the document's version; the raw
// value is the attribute as rawAttribute gives it.
template <typename Entry>
Text storedValueOfRaw(std::optional<TextView> raw, const Entry& entry, TextView version) {
  const bool hasMissing = entry.missing.data() != nullptr;
  const TextView missing = hasMissing ? entry.missing : TextView(texts::kFillerText);
  Text value = XmlNode::decodedValue(raw, modeOf(entry.storage), missing, version);
  if (value.empty() && hasMissing) value = entry.missing;
  return value;
}

template <typename Entry>
Text storedValue(const XmlNode& node, const Entry& entry, TextView version) {
  return storedValueOfRaw(node.rawAttribute(entry.key), entry, version);
}

// Sets the field to what its missing text parses to. Most keys of a part are
// missing from its element, and most missing texts are "0": that zero is set
// without a parse.
template <typename Record, typename Entry>
void readMissing(Record& record, const Entry& entry) {
  const TextView missing = missingText(entry);
  if (missing.size() != 1 || missing.front() != u'0') {
    parseValue(record, entry.field, missing);
    return;
  }
  std::visit(
      [&record, missing](auto member) {
        if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
          auto& value = record.*member;
          using Value = std::remove_cvref_t<decltype(value)>;
          if constexpr (kIsTextValue<Value>) {
            value.assign(missing);
          } else {
            value = Value{0};
          }
        }
      },
      entry.field);
}

// What reading a table's elements needs besides the element, worked out once per table:
// every part of a document is read through its table. Its rows by their key, so that an
// attribute is matched with a look or two; the rows with a field, each with its member
// taken out of the variant and what the field takes when its attribute is missing
// (readMissing's value, parsed once).
template <typename Record, std::size_t kRows>
struct ReadRows {
  static_assert(kRows > 0 && kRows <= 64, "rows numbered in a byte, present in a mask");
  static constexpr std::uint8_t kNoRow = 0xFF;
  static constexpr std::size_t kBuckets = 64;
  static std::size_t bucketOf(TextView name) { return (name.front() + name.size() * 7) % kBuckets; }

  enum class Kind : std::uint8_t { kInt, kLong, kFloat, kText, kSharedText };
  struct Row {
    std::uint8_t index = 0;
    Kind kind = Kind::kInt;
    bool plain = true;
    // Whether the row has a missing text of its own, which an empty decoded value takes.
    bool ownMissing = false;
    // Whether the missing text parses in the field's type; a text field always takes it.
    bool missingParses = false;
    TextView missingText;
    std::int64_t missingWhole = 0;
    float missingReal = 0.0f;
    int Record::*intField = nullptr;
    std::int64_t Record::*longField = nullptr;
    float Record::*floatField = nullptr;
    Text Record::*textField = nullptr;
    SharedText Record::*sharedField = nullptr;
  };

  // The first row of each bucket and the next row of the same bucket, in table order.
  std::array<std::uint8_t, kBuckets> firstRow;
  std::array<std::uint8_t, kRows> nextRow;
  // The rows with a field, in table order.
  std::array<Row, kRows> fieldRows;
  std::size_t fieldCount = 0;

  template <typename Table>
  explicit ReadRows(const Table& table) {
    firstRow.fill(kNoRow);
    nextRow.fill(kNoRow);
    for (std::size_t index = kRows; index-- > 0;) {
      const auto& entry = table[index];
      if (entry.key.empty()) continue;
      std::uint8_t& first = firstRow[bucketOf(entry.key)];
      nextRow[index] = first;
      first = static_cast<std::uint8_t>(index);
    }
    for (std::size_t index = 0; index < kRows; ++index) {
      const auto& entry = table[index];
      if (!hasField(entry.field)) continue;
      Row& row = fieldRows[fieldCount++];
      row.index = static_cast<std::uint8_t>(index);
      row.plain = entry.storage == Storage::kPlain;
      row.ownMissing = entry.missing.data() != nullptr;
      row.missingText = missingText(entry);
      const TextView text = row.missingText;
      std::visit(
          [this, &row, text](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
              using Value = std::remove_cvref_t<decltype(std::declval<Record&>().*member)>;
              if constexpr (std::is_same_v<Value, Text>) {
                row.kind = Kind::kText;
                row.textField = member;
                row.missingParses = true;
              } else if constexpr (std::is_same_v<Value, SharedText>) {
                row.kind = Kind::kSharedText;
                row.sharedField = member;
                row.missingParses = true;
              } else if constexpr (std::is_same_v<Value, float>) {
                row.kind = Kind::kFloat;
                row.floatField = member;
                const std::optional<float> parsed = numbers::parseFloat(text);
                row.missingParses = parsed.has_value();
                row.missingReal = parsed.value_or(0.0f);
              } else if constexpr (std::is_same_v<Value, std::int64_t>) {
                row.kind = Kind::kLong;
                row.longField = member;
                const std::optional<std::int64_t> parsed = numbers::parseLong(text);
                row.missingParses = parsed.has_value();
                row.missingWhole = parsed.value_or(0);
              } else {
                row.kind = Kind::kInt;
                row.intField = member;
                const std::optional<int> parsed = numbers::parseInt(text);
                row.missingParses = parsed.has_value();
                row.missingWhole = parsed.value_or(0);
              }
            }
          },
          entry.field);
    }
  }

  // The row of the first key equal to the name; kNoRow when none is.
  template <typename Table>
  std::uint8_t rowOf(const Table& table, TextView name) const {
    if (name.empty()) return kNoRow;
    for (std::uint8_t row = firstRow[bucketOf(name)]; row != kNoRow; row = nextRow[row]) {
      if (table[row].key == name) return row;
    }
    return kNoRow;
  }

  // Sets the field as readMissing does, with the value worked out beforehand. A text that
  // already holds the value is left alone: most parts read the default font they were made with.
  // Whether the field was set: one whose missing text does not parse keeps its value.
  static bool setMissing(Record& record, const Row& row) {
    if (!row.missingParses) return false;
    switch (row.kind) {
      case Kind::kText: {
        Text& text = record.*row.textField;
        if (text != row.missingText) text.assign(row.missingText);
        break;
      }
      case Kind::kSharedText:
        (record.*row.sharedField).assign(row.missingText);
        break;
      case Kind::kInt:
        record.*row.intField = static_cast<int>(row.missingWhole);
        break;
      case Kind::kLong:
        record.*row.longField = row.missingWhole;
        break;
      case Kind::kFloat:
        record.*row.floatField = row.missingReal;
        break;
    }
    return true;
  }

  // Sets the field from a plain value as parseValue does: a number that does not read keeps it.
  // Whether the field was set.
  static bool setPlain(Record& record, const Row& row, TextView raw) {
    switch (row.kind) {
      case Kind::kText:
        (record.*row.textField).assign(raw);
        return true;
      case Kind::kSharedText:
        (record.*row.sharedField).assign(raw);
        return true;
      case Kind::kInt:
        // Most values are a few plain digits, read in place; parseInt reads them alike.
        if (const std::optional<int> plain = numbers::plainInteger<int>(raw, numbers::PlusSign::kAccepted)) {
          record.*row.intField = *plain;
          return true;
        }
        if (const std::optional<int> value = numbers::parseInt(raw)) {
          record.*row.intField = *value;
          return true;
        }
        return false;
      case Kind::kLong:
        if (const std::optional<std::int64_t> value = numbers::parseLong(raw)) {
          record.*row.longField = *value;
          return true;
        }
        return false;
      case Kind::kFloat:
        if (const std::optional<float> value = numbers::parseFloat(raw)) {
          record.*row.floatField = *value;
          return true;
        }
        return false;
    }
    return false;
  }
};

// The read rows of a table, made at its first read; kept as withWrittenRows keeps written rows.
template <typename Record, typename Table>
void withReadRows(const Table& table, const auto& read) {
  using Rows = ReadRows<Record, std::extent_v<std::remove_cvref_t<Table>>>;
  static const std::pair<const void*, Rows> kept{&table, Rows(table)};
  if (kept.first == &table) {
    read(kept.second);
  } else {
    read(Rows(table));
  }
}

// Sets every field from its stored value, as the writer stored it (no rule
// applies); a number that does not read keeps its field.
template <typename Record, typename Table, typename Rows>
void readFieldRows(Record& record, const Table& table, const Rows& rows, const XmlNode& node,
                   TextView version) {
  constexpr std::size_t kRows = std::extent_v<std::remove_cvref_t<Table>>;
  // The element's few attributes are matched to the table's rows in one walk of its start
  // tag; the first of two attributes of one name counts, as rawAttribute finds it. A value
  // is read only where its row is present, so the room for the others is left as it is.
  struct RawValue {
    const char16_t* data;
    std::size_t size;
  };
  RawValue raws[kRows];
  std::uint64_t present = 0;
  node.forEachRawAttribute([&](TextView name, TextView value) {
    const std::uint8_t row = rows.rowOf(table, name);
    if (row == Rows::kNoRow || (present >> row & 1U) != 0) return;
    present |= std::uint64_t{1} << row;
    raws[row] = {value.data(), value.size()};
  });
  for (std::size_t k = 0; k < rows.fieldCount; ++k) {
    const typename Rows::Row& row = rows.fieldRows[k];
    // What storedValue gives, without making a text where it is at hand: a
    // missing or empty value reads as the missing text, and a plain value
    // without entity references as it stands.
    if ((present >> row.index & 1U) == 0 || raws[row.index].size == 0) {
      Rows::setMissing(record, row);
    } else if (const TextView raw(raws[row.index].data, raws[row.index].size);
               row.plain && raw.find(u'&') == TextView::npos) {
      Rows::setPlain(record, row, raw);
    } else if (row.kind == Rows::Kind::kText && !row.plain) {
      // Decoded into the field's own room, as storedValue would give it.
      Text& value = record.*row.textField;
      XmlNode::assignDecoded(value, raw, version);
      if (value.empty() && row.ownMissing) value.assign(row.missingText);
    } else if (row.kind == Rows::Kind::kSharedText && !row.plain) {
      Text value;
      XmlNode::assignDecoded(value, raw, version);
      (record.*row.sharedField).assign(value.empty() && row.ownMissing ? row.missingText : TextView(value));
    } else {
      const auto& entry = table[row.index];
      parseValue(record, entry.field, storedValue(node, entry, version));
    }
  }
}

template <typename Record, typename Table>
void readFields(Record& record, const Table& table, const XmlNode& node, TextView version) {
  constexpr std::size_t kRows = std::extent_v<std::remove_cvref_t<Table>>;
  static_assert(kRows > 0, "a table of known size");
  using Rows = ReadRows<Record, kRows>;
  withReadRows<Record>(table, [&](const Rows& rows) { readFieldRows(record, table, rows, node, version); });
}

// For each answered key among names (split at the property item separator),
// in order, its value goes into the next slot of out; other names take no
// slot, names beyond the slots are left out. The first slot, or the empty
// text when out has none.
template <typename Record, typename Table>
Text valuesByName(const Record& record, const Table& table, TextView names, std::span<Text> out) {
  std::size_t next = 0;
  for (const Text& name : TextHelpers::split(names, texts::kPropertyItemSeparator)) {
    if (next >= out.size()) break;
    const auto* entry = find(table, name);
    if (entry != nullptr && entry->answered && hasField(entry->field)) {
      out[next++] = formatValue(record, entry->field);
    }
  }
  return out.empty() ? Text() : out[0];
}

}  // namespace vexnor::attributes
