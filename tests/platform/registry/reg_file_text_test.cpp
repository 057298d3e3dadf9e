/*
 * Holds the registry's text format to its exact form in both directions. Single values are
 * formatted and compared character by character, whole keys go through encodeFile and decodeFile
 * and must come back equal, and damaged text must be refused with a message that names the line.
 * The byte helpers build data whose contents show its position, so a lost or moved byte is
 * noticed.
 */
#include "platform/registry/reg_file_text.h"

#include <gtest/gtest.h>

#include "platform/registry/registry_codes.h"
#include "platform/registry/registry_test_support.h"

namespace vexnor {
namespace {

using test_support::bytes;

// Byte i has the value i, starting again at 0 after 255, as in the 300-byte value below.
std::vector<std::uint8_t> counting(int n) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(i));
  return out;
}

// Bytes from up to but not including to, without a comma at the end, so that the caller can place
// the comma and the line break itself.
Text hexRun(int from, int to) {
  Text out;
  for (int i = from; i < to; ++i) {
    if (i > from) out += u",";
    const char digits[] = "0123456789abcdef";
    out.push_back(static_cast<char16_t>(digits[(i >> 4) & 0xF]));
    out.push_back(static_cast<char16_t>(digits[i & 0xF]));
  }
  return out;
}

// The short forms are used only when they lose nothing: a dword of 3 bytes or a string without its
// closing zero is written as hex with its type number. That number is hex too, so type 21 gives
// hex(15). A full continuation line holds 25 bytes; the first holds fewer because of the name: 20
// after "n"=hex: and 19 after the longer "m"=hex(7):.
TEST(RegFileTextTest, ValuesAreWrittenAsTheRegistryEditorWritesThem) {
  // UTF-16 little-endian with its closing zero, the form in which string data is stored.
  const std::vector<std::uint8_t> text = {'C', 0, ':', 0, '\\', 0, 'x', 0, 0, 0};
  struct Case {
    RegistryValue value;
    Text expected;
  } cases[] = {
      {{u"", regtype::kString, text}, u"@=\"C:\\\\x\""},
      {{u"a\"b\\c", regtype::kDword, bytes({0xFF, 0, 0, 0})}, u"\"a\\\"b\\\\c\"=dword:000000ff"},
      {{u"n", regtype::kBinary, counting(45)}, u"\"n\"=hex:" + hexRun(0, 20) + u",\\\r\n  " + hexRun(20, 45)},
      {{u"m", regtype::kMultiString, counting(60)},
       u"\"m\"=hex(7):" + hexRun(0, 19) + u",\\\r\n  " + hexRun(19, 44) + u",\\\r\n  " + hexRun(44, 60)},
      {{u"t", 21, bytes({1, 2})}, u"\"t\"=hex(15):01,02"},
      {{u"q", regtype::kQword, {}}, u"\"q\"=hex(b):"},
      {{u"short", regtype::kDword, bytes({1, 2, 3})}, u"\"short\"=hex(4):01,02,03"},
      {{u"open", regtype::kString, bytes({'a', 0})}, u"\"open\"=hex(1):61,00"},
  };
  for (const Case& c : cases) EXPECT_EQ(RegFileText::formatValue(c.value), c.expected) << toUtf8(c.expected);
}

TEST(RegFileTextTest, EveryKeyAndValueReadsBackExactly) {
  // This key leaves the optional fields at their defaults and varies the values: data of odd
  // length, a line break in a name and in a string, quotes and backslashes, empty data and a type
  // number without a name.
  RegFileKey plain;
  plain.path = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vexnor";
  plain.values = {{u"", regtype::kString, bytes({'d', 0, 0, 0})},
                  {u"line\nbreak", regtype::kString, bytes({'a', 0, '\n', 0, 'b', 0, 0, 0})},
                  {u"odd", regtype::kString, bytes({'a', 0, 'b'})},
                  {u"quoted", regtype::kString, bytes({'"', 0, '\\', 0, '"', 0, 0, 0})},
                  {u"word", regtype::kDword, bytes({1, 2, 3, 4})},
                  {u"big", regtype::kDwordBigEndian, bytes({0, 0, 1, 2})},
                  {u"wide", regtype::kQword, counting(8)},
                  {u"list", regtype::kMultiString, bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
                  {u"long", regtype::kBinary, counting(300)},
                  {u"strange", 0x12345, bytes({9})},
                  {u"none", regtype::kNone, {}}};
  RegFileKey detailed;
  // Key lines are themselves written in brackets, so a ']' inside the name must not end the line
  // early.
  detailed.path = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vexnor\\[odd] name";
  detailed.className = u"Class \"text\"\r\n";
  detailed.lastWriteMillis = 1234567;
  detailed.isLink = true;
  detailed.security = bytes({1, 0, 4, 0x80});
  const std::vector<RegFileKey> keys = {plain, detailed};

  std::string error;
  const auto parsed = RegFileText::decodeFile(RegFileText::encodeFile(keys), error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(*parsed, keys);
}

TEST(RegFileTextTest, DamagedTextIsRefusedWithItsLine) {
  const Text header = u"Windows Registry Editor Version 5.00\r\n\r\n";
  struct Case {
    Text text;
    std::string error;
  } cases[] = {
      {u"REGEDIT5\r\n", "line 1: missing header line"},
      {header + u"\"v\"=dword:1\r\n", "line 3: value outside a key"},
      {header + u"[K]\r\n\"v\"=hex:0g\r\n", "line 4: malformed hex list"},
      {header + u"[K]\r\n\"v\"=hex:01,\\\r\n", "line 4: hex list ends after a continuation mark"},
      {header + u"[K]\r\n\"v\"=dword:123456789\r\n", "line 4: malformed dword"},
      {header + u"[K]\r\n\"v=1\r\n", "line 4: malformed value name"},
      {header + u"[K\r\n", "line 3: malformed key line"},
      {header + u"[-K]\r\n", "line 3: key deletions are not supported"},
      {header + u"[K]\r\n\"v\"=-\r\n", "line 4: unsupported value data"},
  };
  for (const Case& c : cases) {
    // A fresh string per case, so that a message left by the previous one cannot pass for this
    // one's.
    std::string error;
    EXPECT_FALSE(RegFileText::parse(c.text, error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // A UTF-16 byte order mark followed by a single byte leaves half a character, so decoding has to
  // fail.
  EXPECT_FALSE(RegFileText::decodeFile("\xFF\xFE\x41", error));
}

}  // namespace
}  // namespace vexnor
