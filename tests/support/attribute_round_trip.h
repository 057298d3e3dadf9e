// Checks a record's four attribute operations against a table of cases, one
// case per written key: each key is set by a property text to a value other
// than its default, answered by name, written, and read back into a fresh
// record, and the fields are compared; a fresh record's defaults (empty texts
// among them) must read back as they were as well. The written element must hold exactly
// the cases' keys in case order, so that a key added to the record's table
// without a case shows up as well as one that an operation leaves out.
//
// A writer may leave out a default that reads back from a missing attribute;
// the element written with every attribute (the form of older documents) must
// hold every key and read as the shorter one does, into a fresh record and
// into one holding the cases' values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/shared_text.h"
#include "foundation/text.h"

namespace vexnor::test_support {

template <typename Member>
struct MemberOf;
template <typename Record, typename Value>
struct MemberOf<Value Record::*> {
  using Class = Record;
};

// A field as text: integers in decimal, floats as numbers::formatFloat writes them.
template <auto Member>
Text fieldText(const typename MemberOf<decltype(Member)>::Class& record) {
  const auto& value = record.*Member;
  using Value = std::remove_cvref_t<decltype(value)>;
  if constexpr (std::is_same_v<Value, Text> || std::is_same_v<Value, SharedText>) {
    return Text(value);
  } else if constexpr (std::is_same_v<Value, float>) {
    return numbers::formatFloat(value);
  } else {
    return numbers::formatInt(static_cast<std::int64_t>(value));
  }
}

template <typename Record>
struct AttributeCase {
  const char16_t* key;
  // The value as a property text gives it, and the field as text after it.
  const char16_t* value;
  const char16_t* field;
  Text (*read)(const Record&);
  // False for keys that asking by name does not answer.
  bool answered = true;
};

template <typename Record>
struct AttributeOperations {
  std::function<std::unique_ptr<Record>()> make;
  std::function<void(Record&, TextView key, TextView value)> apply;
  // The answer to a key; none when the record does not answer it.
  std::function<std::optional<Text>(const Record&, TextView key)> get;
  std::function<Text(const Record&)> write;
  // The element with every attribute, defaults too.
  std::function<Text(const Record&)> writeEvery;
  std::function<void(Record&, TextView element)> read;
  // Keys the element holds before the record's own: its place, not its fields.
  std::vector<Text> placeKeys = {};
};

// The attribute names of an element's start tag, in order.
inline std::vector<Text> attributeNames(TextView element) {
  std::vector<Text> names;
  std::size_t at = element.find_first_of(u" />");
  while (at < element.size() && element[at] == u' ') {
    const std::size_t equals = element.find(u"=\"", at);
    const std::size_t closingQuote = equals == TextView::npos ? equals : element.find(u'"', equals + 2);
    if (closingQuote == TextView::npos) break;
    names.emplace_back(element.substr(at + 1, equals - at - 1));
    at = closingQuote + 1;
  }
  return names;
}

// Whether the names stand among the keys in the keys' order.
inline bool inOrderAmong(const std::vector<Text>& names, const std::vector<Text>& keys) {
  auto key = keys.begin();
  for (const Text& name : names) {
    key = std::find(key, keys.end(), name);
    if (key == keys.end()) return false;
    ++key;
  }
  return true;
}

template <typename Record>
void checkAttributeRoundTrip(std::span<const AttributeCase<Record>> cases,
                             const AttributeOperations<Record>& ops) {
  const std::unique_ptr<Record> fresh = ops.make();
  const std::unique_ptr<Record> record = ops.make();
  for (const AttributeCase<Record>& c : cases) {
    SCOPED_TRACE(toUtf8(c.key));
    ASSERT_NE(c.read(*fresh), c.field) << "the case value is the default";
    ops.apply(*record, c.key, c.value);
    EXPECT_EQ(c.read(*record), c.field) << "applying";
  }

  // Written with every attribute, the element holds each key; the short form
  // holds them in the same order, less a value that reads back when missing.
  const Text element = ops.write(*record);
  std::vector<Text> keys = ops.placeKeys;
  for (const AttributeCase<Record>& c : cases) keys.emplace_back(c.key);
  EXPECT_EQ(attributeNames(ops.writeEvery(*record)), keys) << "writing " << toUtf8(ops.writeEvery(*record));
  EXPECT_TRUE(inOrderAmong(attributeNames(element), keys)) << "writing " << toUtf8(element);

  const std::unique_ptr<Record> back = ops.make();
  ops.read(*back, element);
  for (const AttributeCase<Record>& c : cases) {
    SCOPED_TRACE(toUtf8(c.key));
    EXPECT_EQ(c.read(*back), c.field) << "reading";
    const std::optional<Text> answer = ops.get(*back, c.key);
    if (c.answered) {
      EXPECT_EQ(answer, std::optional<Text>(c.field)) << "asking";
    } else {
      EXPECT_EQ(answer, std::nullopt) << "asking";
    }
  }
  EXPECT_EQ(ops.write(*back), element) << "writing again";

  // The defaults, empty texts among them, read back as they were too.
  const Text freshElement = ops.write(*fresh);
  const std::unique_ptr<Record> freshBack = ops.make();
  ops.read(*freshBack, freshElement);
  for (const AttributeCase<Record>& c : cases) {
    SCOPED_TRACE(toUtf8(c.key));
    EXPECT_EQ(c.read(*freshBack), c.read(*fresh)) << "reading the default";
  }
  EXPECT_EQ(ops.write(*freshBack), freshElement) << "writing the default again";

  // Every attribute written, the element reads as the short one does.
  const Text everyElement = ops.writeEvery(*fresh);
  EXPECT_EQ(attributeNames(everyElement), keys) << "writing every attribute " << toUtf8(everyElement);
  const auto readOver = [&](TextView written, bool overSetValues) {
    std::unique_ptr<Record> target = ops.make();
    if (overSetValues) {
      for (const AttributeCase<Record>& c : cases) ops.apply(*target, c.key, c.value);
    }
    ops.read(*target, written);
    return target;
  };
  const std::pair<Text, Text> forms[] = {{freshElement, everyElement}, {element, ops.writeEvery(*record)}};
  for (const auto& [shortForm, everyForm] : forms) {
    for (const bool overSetValues : {false, true}) {
      SCOPED_TRACE(toUtf8(shortForm));
      SCOPED_TRACE(overSetValues ? "read over set values" : "read into a fresh record");
      const std::unique_ptr<Record> fromEvery = readOver(everyForm, overSetValues);
      const std::unique_ptr<Record> fromShort = readOver(shortForm, overSetValues);
      for (const AttributeCase<Record>& c : cases) {
        SCOPED_TRACE(toUtf8(c.key));
        EXPECT_EQ(c.read(*fromShort), c.read(*fromEvery)) << "reading a left-out value";
      }
      EXPECT_EQ(ops.writeEvery(*fromShort), ops.writeEvery(*fromEvery)) << "the records read";
    }
  }
}

}  // namespace vexnor::test_support
