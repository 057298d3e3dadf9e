/*
 * Translates between stored bytes and the variant form by switching on the type code. Decoding
 * accepts bytes of any length, while encoding refuses data whose variant form does not match the
 * code. Text and list cases share one reader and one writer of NUL-ended texts; the reader moves a
 * position along, so a list is read by calling it again from where it stopped.
 */
#include "registry/reg_typed_data_codec.h"

#include <algorithm>

#include "platform/registry/registry_codes.h"

namespace vexnor {
namespace {

// Leaves pos after the NUL it stopped at, so the next call starts at the next text: 41 00 00 00 42
// 00 gives "A" with pos 4, then "B" with pos 6.
Text readUnits(std::span<const std::uint8_t> bytes, std::size_t& pos) {
  Text out;
  while (pos + 1 < bytes.size()) {
    const char16_t unit = static_cast<char16_t>(bytes[pos] | (bytes[pos + 1] << 8));
    pos += 2;
    if (unit == 0) break;
    out.push_back(unit);
  }
  if (pos + 1 == bytes.size()) pos = bytes.size();  // an odd last byte
  return out;
}

void appendUnits(std::vector<std::uint8_t>& out, const Text& text) {
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
}

// Bytes past width are ignored. Each byte is widened to 64 bits before the shift, which reaches 56
// for the eighth byte and would overflow an int.
std::uint64_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t width) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < width && i < bytes.size(); ++i)
    v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return v;
}

std::vector<std::uint8_t> littleEndianBytes(std::uint64_t v, std::size_t width) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return out;
}

}  // namespace

RegTypedData RegTypedDataCodec::decode(int type, std::span<const std::uint8_t> bytes) {
  switch (type) {
    case regtype::kString:
    case regtype::kExpandString: {
      std::size_t pos = 0;
      return readUnits(bytes, pos);
    }
    case regtype::kDword:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian(bytes, 4)));
    case regtype::kDwordBigEndian: {
      std::uint32_t v = 0;
      // Missing bytes fill the low end here: 12 34 gives 0x12340000, whereas the little-endian
      // case reads the same two bytes as 0x3412.
      for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | (i < bytes.size() ? bytes[i] : 0u);
      return static_cast<std::int32_t>(v);
    }
    case regtype::kMultiString: {
      std::vector<Text> texts;
      std::size_t pos = 0;
      while (pos < bytes.size()) {
        Text text = readUnits(bytes, pos);
        if (text.empty()) break;
        texts.push_back(std::move(text));
      }
      return texts;
    }
    case regtype::kQword:
      return static_cast<std::int64_t>(littleEndian(bytes, 8));
    default:
      return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
}

std::optional<std::vector<std::uint8_t>> RegTypedDataCodec::encode(int type, const RegTypedData& data) {
  switch (type) {
    case regtype::kString:
    case regtype::kExpandString: {
      const Text* text = std::get_if<Text>(&data);
      if (text == nullptr) return std::nullopt;
      std::vector<std::uint8_t> out;
      appendUnits(out, *text);
      return out;
    }
    case regtype::kDword:
    case regtype::kDwordBigEndian: {
      const std::int32_t* word = std::get_if<std::int32_t>(&data);
      if (word == nullptr) return std::nullopt;
      std::vector<std::uint8_t> out = littleEndianBytes(static_cast<std::uint32_t>(*word), 4);
      // The value 1 is 01 00 00 00 before the reversal and 00 00 00 01 after it.
      if (type == regtype::kDwordBigEndian) std::reverse(out.begin(), out.end());
      return out;
    }
    case regtype::kMultiString: {
      const std::vector<Text>* texts = std::get_if<std::vector<Text>>(&data);
      if (texts == nullptr) return std::nullopt;
      std::vector<std::uint8_t> out;
      for (const Text& text : *texts) appendUnits(out, text);
      // The list's own end, written even for an empty list, which becomes these two zero bytes
      // alone.
      out.push_back(0);
      out.push_back(0);
      return out;
    }
    case regtype::kQword: {
      const std::int64_t* word = std::get_if<std::int64_t>(&data);
      if (word == nullptr) return std::nullopt;
      return littleEndianBytes(static_cast<std::uint64_t>(*word), 8);
    }
    default: {
      const std::vector<std::uint8_t>* bytes = std::get_if<std::vector<std::uint8_t>>(&data);
      if (bytes == nullptr) return std::nullopt;
      return *bytes;
    }
  }
}

}  // namespace vexnor
