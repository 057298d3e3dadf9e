#include "foundation/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/unicode.h"

namespace vexnor {
namespace {

// The bytes of an ASCII run as units, appended. Widened a block at a time in a buffer on the
// stack: growing the text first would write each unit twice, zeros and then the unit, over
// a text of megabytes.
void appendWidened(Text& out, const unsigned char* first, const unsigned char* last) {
  constexpr std::size_t kBlock = 512;
  char16_t block[kBlock];
  while (first != last) {
    const std::size_t size = std::min(kBlock, static_cast<std::size_t>(last - first));
    std::copy(first, first + size, block);
    out.append(block, size);
    first += size;
  }
}

}  // namespace

Text fromUtf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  appendFromUtf8(out, utf8);
  return out;
}

void appendFromUtf8(Text& out, std::string_view utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b0 = p[i];
    if (b0 < 0x80) {
      // Documents are mostly ASCII: a run of it is widened as it stands, without decoding.
      std::size_t end = i + 1;
      // Eight bytes at a time while none has its high bit set.
      constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
      for (std::uint64_t word = 0; end + sizeof word <= n; end += sizeof word) {
        std::memcpy(&word, p + end, sizeof word);
        if ((word & kHighBits) != 0) break;
      }
      while (end < n && p[end] < 0x80) ++end;
      appendWidened(out, p + i, p + end);
      i = end;
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
      cp = b0;
      len = 1;
    } else if ((b0 & 0xE0) == 0xC0) {
      cp = b0 & 0x1F;
      len = 2;
      min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      cp = b0 & 0x0F;
      len = 3;
      min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      cp = b0 & 0x07;
      len = 4;
      min = 0x10000;
    } else {
      out.push_back(unicode::kReplacement);
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k < len && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
    if (k < len) {
      // Truncated sequence: one replacement for the bytes consumed.
      out.push_back(unicode::kReplacement);
      i += k;
      continue;
    }
    i += len;
    if (cp < min || cp > 0x10FFFF || unicode::isSurrogate(cp)) {
      out.push_back(unicode::kReplacement);
      continue;
    }
    unicode::appendCodePoint(out, cp);
  }
}

std::string toUtf8(TextView text) {
  std::string out;
  appendUtf8(out, text);
  return out;
}

void appendUtf8(std::string& out, TextView text) {
  // Room for a byte per unit, what the ASCII most texts are made of needs;
  // a wider character makes room for itself and every unit after it, so the
  // ASCII runs are written without checks.
  std::size_t o = out.size();
  out.resize(o + text.size());
  char* bytes = out.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Four ASCII units at a time, tested as one word: most of any text.
    while (i + 4 <= text.size()) {
      std::uint64_t units = 0;
      std::memcpy(&units, text.data() + i, sizeof units);
      if ((units & 0xFF80FF80FF80FF80ull) != 0) break;
      for (std::size_t k = 0; k < 4; ++k) bytes[o + k] = static_cast<char>(text[i + k]);
      o += 4;
      i += 4;
    }
    if (i >= text.size()) break;
    if (text[i] < 0x80) {
      bytes[o++] = static_cast<char>(text[i]);
      continue;
    }
    const std::size_t unitsAfter = text.size() - i - 1;
    char32_t cp = text[i];
    if (unicode::isHighSurrogate(cp) && i + 1 < text.size() && unicode::isLowSurrogate(text[i + 1])) {
      cp = unicode::combineSurrogates(text[i], text[i + 1]);
      ++i;
    } else if (unicode::isSurrogate(cp)) {
      cp = unicode::kReplacement;
    }
    if (o + 4 + unitsAfter > out.size()) {
      out.resize(std::max(o + 4 + unitsAfter, out.size() + out.size() / 2));
      bytes = out.data();
    }
    if (cp < 0x800) {
      bytes[o++] = static_cast<char>(0xC0 | (cp >> 6));
      bytes[o++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      bytes[o++] = static_cast<char>(0xE0 | (cp >> 12));
      bytes[o++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[o++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      bytes[o++] = static_cast<char>(0xF0 | (cp >> 18));
      bytes[o++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      bytes[o++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[o++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out.resize(o);
}

Text fromAscii(std::string_view ascii) {
  Text out;
  out.reserve(ascii.size());
  for (char c : ascii) out.push_back(static_cast<unsigned char>(c));
  return out;
}

}  // namespace vexnor
