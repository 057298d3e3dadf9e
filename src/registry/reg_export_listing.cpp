// The export's plain text listing: labelled lines for each key and value,
// binary data as hex dump rows of 16 bytes.
#include "foundation/numbers.h"
#include "platform/registry/registry_texts.h"
#include "registry/reg_dword_value.h"
#include "registry/reg_exception.h"
#include "registry/reg_export_writer.h"
#include "registry/reg_multi_string_value.h"
#include "registry/reg_string_value.h"
#include "registry/reg_texts.h"
#include "registry/reg_value.h"

namespace vexnor {
namespace {

constexpr char16_t kLineEnd[] = u"\r\n";
constexpr char16_t kHexDigits[] = u"0123456789abcdef";
constexpr int kRowBytes = 16;
constexpr int kHalfRow = 8;

// Takes the lowest four bits first and puts each digit in front, then pads: 0x1A2 with minDigits 8
// gives 000001a2. The do loop runs once even for 0, which therefore still gets a digit.
Text hexNumber(std::uint32_t value, int minDigits) {
  Text digits;
  do {
    digits.insert(digits.begin(), kHexDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), u'0');
  return digits;
}

void repeat(Text& out, TextView piece, int count) {
  for (int i = 0; i < count; ++i) out += piece;
}

// Leaves out the control codes below 0x20 and from 0x7F to 0x9F, which would disturb the character
// column. From 0xA0 on, a byte's value is also its Latin-1 code point, so writeHexDumpRow can
// widen it directly.
bool isPrintable(std::uint8_t byte) { return (byte >= 0x20 && byte <= 0x7E) || byte >= 0xA0; }

// The data after the data label, as the value's kind shows it.
void writeListingData(Text& out, const RegValue& value) {
  // The raw type code must agree with the value's class: the casts below are to references and
  // throw std::bad_cast when it does not.
  const int code = value.getRawType();
  if (code == 1 || code == 2) {
    out += dynamic_cast<const RegStringValue&>(value).getValue() + kLineEnd;
    return;
  }
  if (code == 4) {
    std::int32_t number = 0;
    try {
      number = dynamic_cast<const RegDwordValue&>(value).getInt();
    } catch (const RegException&) {
      // Stored bytes that are no word read as 0.
    }
    // Zero goes out without the prefix. The cast to unsigned shows a negative number by its bits,
    // so -1 becomes ffffffff, while 10 is just a.
    out += number == 0 ? Text(u"0")
                       : texts::kRegListNumberPrefix + hexNumber(static_cast<std::uint32_t>(number), 1);
    out += kLineEnd;
    return;
  }
  if (code == 7) {
    const std::vector<Text> strings = dynamic_cast<const RegMultiStringValue&>(value).getValue();
    for (std::size_t i = 0; i < strings.size(); ++i) {
      // The first string continues the line of the data label that writeTextKey has written; later
      // ones start lines of their own and need the indent.
      if (i > 0) out += texts::kRegListMultiStringIndent;
      out += strings[i] + kLineEnd;
    }
    if (strings.empty()) out += kLineEnd;
    return;
  }
  // All other types are dumped, starting on the line after the label. 35 bytes give rows 0, 1 and
  // 2 with 16, 16 and 3 bytes; absent or empty data gives no row.
  out += kLineEnd;
  const RegValue::Bytes bytes = value.getByteData().value_or(RegValue::Bytes());
  const std::span<const std::uint8_t> all(bytes);
  for (std::size_t first = 0; first < all.size(); first += kRowBytes)
    RegExportWriter::writeHexDumpRow(out,
                                     all.subspan(first, std::min<std::size_t>(kRowBytes, all.size() - first)),
                                     static_cast<int>(first / kRowBytes));
}

}  // namespace

// Appends to the text it is given and recurses with the same one, so blocks come out parent first.
// For a key that does not exist nothing is added and its subkeys are not visited.
void RegExportWriter::writeTextKey(Text& out, const RegKey::Ptr& key) {
  if (!key->exists()) return;
  out += texts::kRegListKeyName + key->getPath() + kLineEnd;
  const std::optional<Text> className = key->getClassName();
  out += texts::kRegListClassName;
  out += className && !className->empty() ? *className : Text(texts::kRegListNoClass);
  out += kLineEnd;
  const std::optional<RegLastWriteTime> time = key->getLastWriteTime();
  out += texts::kRegListLastWriteTime + (time ? time->toString() : Text(texts::kRegListNoTime)) + kLineEnd;
  if (key->hasValues()) {
    // The list may be absent even though hasValues said yes; the key's block then simply has no
    // value entries.
    if (const std::optional<RegKey::ValueList> values = key->getValues()) {
      for (std::size_t i = 0; i < values->size(); ++i) {
        const RegValue& value = *(*values)[i];
        out += texts::kRegListValueNumber + numbers::formatInt(static_cast<std::int64_t>(i)) + kLineEnd;
        out += texts::kRegListValueName;
        out += value.getName().empty() ? Text(texts::kRegListNoName) : value.getName();
        out += kLineEnd;
        // A value without a type object is shown by its raw code in hex, so code 11 appears as b.
        if (value.getType() != nullptr) {
          out += texts::kRegListValueType + value.getType()->getText();
        } else {
          out += texts::kRegListUnknownType + hexNumber(static_cast<std::uint32_t>(value.getRawType()), 1);
        }
        out += kLineEnd;
        out += texts::kRegListData;
        writeListingData(out, value);
        out += kLineEnd;
      }
    }
  }
  out += kLineEnd;
  if (key->hasSubkeys()) {
    if (const std::optional<std::vector<RegKey::Ptr>> subkeys = key->getSubkeys())
      for (const RegKey::Ptr& subkey : *subkeys) writeTextKey(out, subkey);
  }
}

// The offset is that of the row's first byte: row 2 starts with 00000020. Bytes past the sixteenth
// are ignored.
void RegExportWriter::writeHexDumpRow(Text& out, std::span<const std::uint8_t> bytes, int row) {
  const int count = static_cast<int>(std::min<std::size_t>(bytes.size(), kRowBytes));
  out += hexNumber(static_cast<std::uint32_t>(row) * kRowBytes, 8) + texts::kRegListOffsetSeparator;
  for (int i = 0; i < count; ++i) {
    // Written before the ninth byte, so this loop adds the marker just to rows of more than 8
    // bytes; a row of exactly 8 gets it below.
    if (i == kHalfRow) out += texts::kRegListMiddleMarker;
    out += hexNumber(bytes[static_cast<std::size_t>(i)], 2) + texts::kRegListDumpSeparator;
  }
  // The character column starts at the same place in every row.
  if (count < kHalfRow) {
    // A byte fills three columns, two digits and a separator, and each half of the row 24. With 5
    // bytes the first half still lacks 24 - 15 = 9 columns; the indent then stands in the marker's
    // place, and 24 more columns fill the empty second half.
    repeat(out, texts::kRegListDumpSeparator, 24 - 3 * count);
    out += texts::kRegContinuationIndent;
    repeat(out, texts::kRegListDumpSeparator, 24);
  } else if (count == kHalfRow) {
    out += texts::kRegListMiddleMarker;
    repeat(out, texts::kRegListDumpSeparator, 24);
  } else {
    // The marker is already out, so just the missing bytes of the 48 columns are filled: 12 bytes
    // leave 48 - 36 = 12, and a full row leaves 0.
    repeat(out, texts::kRegListDumpSeparator, 48 - 3 * count);
  }
  out += texts::kRegListDumpSeparator;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t byte = bytes[static_cast<std::size_t>(i)];
    out += isPrintable(byte) ? Text(1, static_cast<char16_t>(byte)) : Text(texts::kRegListNonPrintable);
  }
  out += kLineEnd;
}

}  // namespace vexnor
