/*
 * Cuts, tests, converts and encodes UTF-16 texts. The list, value and alias helpers cut with
 * split, which drops empty trailing pieces, so those that index a piece check the count first. The
 * integer and number tests share one digit scan, and the readers leave range limits to
 * numbers::parseInt. Escape and form coding walk the text with an index that each branch moves
 * past what it consumed. No state is kept, so calls may come in any order; trim returns a view
 * into its argument, which must outlive it.
 */
#include "foundation/text_helpers.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "foundation/charset.h"
#include "foundation/diagnostics.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/plain_integer.h"
#include "foundation/unicode.h"

namespace vexnor {
namespace {

constexpr char16_t kMinus = u'-';
constexpr char16_t kDot = u'.';
constexpr char16_t kSpace = u' ';
constexpr char16_t kFirstWideCharacter = 0x4E00;
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool holds(TextView set, char16_t c) { return set.find(c) != TextView::npos; }

bool holds(TextView text, TextView part) { return text.find(part) != TextView::npos; }

// Digits of any script after an optional leading minus; with allowDot one '.'.
bool isDecimalText(TextView text, bool allowDot) {
  if (!text.empty() && text.front() == kMinus) text.remove_prefix(1);
  if (text.empty()) return false;
  bool dotSeen = false;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (unicode::isDecimalDigit(*it)) continue;
    if (!allowDot || *it != kDot || dotSeen) return false;
    dotSeen = true;
  }
  return true;
}

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The value of four hexadecimal digits, or nothing.
std::optional<char16_t> readHex4(TextView digits) {
  // The digit count is not tested here; the caller passes exactly four, so the value is at most
  // 0xFFFF and fits char16_t. "0041" runs 0, 0, 4, 65.
  int value = 0;
  for (char16_t c : digits) {
    const int d = hexValue(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + d;
  }
  return static_cast<char16_t>(value);
}

// The characters the form encoding leaves as they are.
bool isFormSafe(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
         c == u'-' || c == u'*' || c == u'_';
}

bool isPercentEscape(TextView text, std::size_t i) {
  return i + 2 < text.size() && text[i] == u'%' && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0;
}

}  // namespace

std::vector<Text> TextHelpers::split(TextView text, TextView separator) {
  std::vector<Text> pieces;
  // find matches an empty separator at once without moving start, so the loop below would never
  // end.
  if (text.empty() || separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != TextView::npos; at = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // The rest may be empty, and the loop below then drops it with the empty pieces just before it:
  // "a,,b,," cut at ',' gives "a", "", "b", with the inner gap kept.
  pieces.emplace_back(text.substr(start));
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

std::vector<Text> TextHelpers::split(TextView text, char16_t separator) {
  return split(text, TextView(&separator, 1));
}

std::vector<Text> TextHelpers::splitLines(TextView text) {
  constexpr TextView kCrLf = u"\r\n";
  // One CR LF decides for the whole text: "a\nb\r\nc" gives "a\nb" and "c". Blank lines at the end
  // vanish, as split drops them.
  return text.find(kCrLf) != TextView::npos ? split(text, kCrLf) : split(text, u'\n');
}

int TextHelpers::splitOnChar(TextView text, char16_t separator, std::span<Text> out, bool onlyFirst) {
  if (text.empty()) return 0;
  std::size_t count = 0;
  const auto store = [&](TextView piece) {
    if (count < out.size()) out[count].assign(piece);
    ++count;
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != separator) continue;
    store(text.substr(start, i - start));
    start = i + 1;
    // start already lies behind the separator, so the rest is stored uncut: "a:b:c" gives "a" and
    // "b:c".
    if (onlyFirst) break;
  }
  // Runs even for an empty rest, so "a:" counts 2 here while split gives one piece.
  store(text.substr(start));
  return static_cast<int>(count);
}

bool TextHelpers::isInteger(TextView text) { return isDecimalText(text, false); }

std::optional<int> TextHelpers::integerValue(TextView text) {
  // Most texts asked about are a few ASCII digits, read without the digit tables of other scripts.
  if (const std::optional<int> plain = numbers::plainInteger<int>(text, numbers::PlusSign::kRefused))
    return plain;
  if (!isInteger(text)) return std::nullopt;
  return numbers::parseInt(text);
}

bool TextHelpers::isNumber(TextView text) { return isDecimalText(text, true); }

bool TextHelpers::isUnset(TextView text) { return text.empty() || text == texts::kUnsetMarker; }

int TextHelpers::parseIndexPair(TextView text) {
  // A number too long for an int counts as no number, like an empty one.
  std::int64_t first = 0;
  std::size_t runStart = 0;
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    const char16_t c = text[end];
    if (unicode::isDecimalDigit(c)) continue;
    if (c != u':') break;
    // An empty or too long run leaves first as it was, so "2::3" still pairs 2 with 3. In "1:2:3"
    // the 2 replaces the 1.
    if (auto value = numbers::parseInt(text.substr(runStart, end - runStart))) first = *value;
    runStart = end + 1;
  }
  const auto value = numbers::parseInt(text.substr(runStart, end - runStart));
  if (!value) return static_cast<int>(first);
  if (first < 1) return *value;
  // "2:3" gives 2 + 3 * 1000 = 3002. The sum is taken in 64 bits because an int product could
  // overflow, then capped at the largest int.
  const std::int64_t pair = first + std::int64_t{*value} * 1000;
  return static_cast<int>(std::min<std::int64_t>(pair, std::numeric_limits<int>::max()));
}

Text TextHelpers::normalizeFraction(TextView text) {
  text = text.substr(0, text.find(kSpace));
  const std::size_t slash = text.find(u'/');
  if (slash == TextView::npos) return Text(texts::kDefaultFraction);
  Text numerator(text.substr(0, slash));
  Text denominator;
  // Copying starts at the first slash and drops each one, so "3/4/5" becomes "3/45", and "3/"
  // leaves an empty denominator that fails isNumber.
  std::remove_copy(text.begin() + slash, text.end(), std::back_inserter(denominator), u'/');
  if (!isNumber(numerator) || !isNumber(denominator)) return Text(texts::kDefaultFraction);
  return numerator + u'/' + denominator;
}

Text TextHelpers::valuePart(TextView text) {
  std::vector<Text> pieces = split(text, u'=');
  // "a=b=c" gives "b". "a=" gives the default, because split drops the empty piece after the '='.
  return pieces.size() >= 2 ? std::move(pieces[1]) : Text(texts::kDefaultValueText);
}

Text TextHelpers::repeatJoined(TextView text, std::size_t count) {
  const Text item = valuePart(text) + texts::kRepeatSeparator;
  Text joined;
  joined.reserve(item.size() * count);
  for (std::size_t i = 0; i < count; ++i) joined += item;
  return joined;
}

Text TextHelpers::getListParam(TextView list, TextView key) {
  const Text keyed = Text(key) + texts::kListKeySeparator;
  Text result;
  if (!holds(list, keyed)) return result;
  for (const Text& entry : split(list, texts::kListEntrySeparator)) {
    if (!holds(entry, keyed)) continue;
    std::vector<Text> parts = split(entry, texts::kListKeySeparator);
    // No break follows, so a later match overwrites an earlier one. An entry with nothing after
    // its separator has one part and leaves result unchanged.
    if (parts.size() >= 2) result = std::move(parts[1]);
  }
  return result;
}

Text TextHelpers::setListParam(TextView list, TextView key, TextView value) {
  const Text keyed = Text(key) + texts::kListKeySeparator;
  const Text entrySeparator = texts::kListEntrySeparator;
  // The new entry is put straight after the list's text, so a non-empty list has to end with the
  // entry separator already.
  if (!holds(list, keyed)) return Text(list) + keyed + Text(value) + entrySeparator;
  Text result;
  for (const Text& entry : split(list, entrySeparator)) {
    // A match is replaced as a whole, key included, and each match gets the value. split dropped
    // the trailing empty piece, so adding a separator per entry restores the closing one.
    result += holds(entry, keyed) ? keyed + Text(value) : entry;
    result += entrySeparator;
  }
  return result;
}

bool TextHelpers::contains(TextView text, int number) { return holds(text, numbers::formatInt(number)); }

Text TextHelpers::lookupAlias(TextView name) {
  for (const Text& line : split(texts::kAliasTable, u'\n')) {
    if (line.size() <= 2) continue;
    const std::vector<Text> parts = split(line, u'=');
    if (parts.size() >= 2 && parts[0] == name) return parts[1];
  }
  return Text(name);
}

TextHelpers::AffixBounds TextHelpers::affixBounds(TextView leadingPunctuation, TextView trailingPunctuation,
                                                  TextView text) {
  // The leading run is taken first and may use up the text; the trailing run has to leave one
  // middle character. With "(" and ")", "((a))" gives 2 and 3, and "()" gives 1 and 2, so ")" is
  // the middle.
  std::size_t front = 0;
  while (front < text.size() && holds(leadingPunctuation, text[front])) ++front;
  // back is one past the middle; the middle keeps its first character.
  std::size_t back = text.size();
  while (back > front + 1 && holds(trailingPunctuation, text[back - 1])) --back;
  return {front, back};
}

void TextHelpers::splitAffixes(TextView leadingPunctuation, TextView trailingPunctuation, TextView text,
                               std::span<Text> out) {
  if (out.size() < 3) {
    diagnostics::report("splitAffixes needs three slots");
    return;
  }
  const auto [front, back] = affixBounds(leadingPunctuation, trailingPunctuation, text);
  // text is read again after this write, so it must not be a view of one of the slots.
  out[0].assign(text.substr(front, back - front));
  out[1].assign(text.substr(0, front));
  out[2].assign(text.substr(back));
}

Text TextHelpers::markupToken(TextView token, TextView extraSpecials, TextView exemptSpecials,
                              bool keepBare) {
  int counted = 0;
  bool anySpecial = false;
  for (char16_t c : token) {
    if (c < kFirstWideCharacter && !holds(extraSpecials, c)) continue;
    anySpecial = true;
    if (!holds(exemptSpecials, c)) ++counted;
  }
  const auto bracketed = [&] { return u'[' + Text(token) + u']'; };
  // Specials decide before the placeholder and space tests. With '#' as an extra special that is
  // not exempt, "#" stays "#" and "##" becomes "[##]".
  if (anySpecial) return counted < 2 ? Text(token) : bracketed();
  if (token == texts::kPlaceholderToken) return Text(texts::kPlaceholderReplacement);
  if (holds(token, kSpace)) return bracketed();
  return keepBare ? Text(token) : Text(token) + kSpace;
}

Text TextHelpers::decodeUcEscapes(TextView text) {
  static constexpr TextView kEscapeStart = u"UC$";
  static constexpr std::size_t kEscapeLength = kEscapeStart.size() + 4;
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // substr shortens itself near the end, so the comparison needs no bound; the length test is
    // for readHex4, which would accept fewer than four digits.
    if (text.substr(i, kEscapeStart.size()) == kEscapeStart && i + kEscapeLength <= text.size()) {
      if (auto c = readHex4(text.substr(i + kEscapeStart.size(), 4))) {
        out.push_back(*c);
        i += kEscapeLength;
        continue;
      }
    }
    // A failed escape gives up only its first character, so one that begins inside it is still
    // found: "UC$UC$0041" becomes "UC$A".
    out.push_back(text[i++]);
  }
  return out;
}

Text TextHelpers::replaceAll(TextView text, TextView from, TextView to) {
  if (from.empty()) return Text(text);
  Text out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != TextView::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start));
    out.append(to);
    // The search resumes behind the match in the source, so inserted text is never searched again:
    // "aaa" with "aa" to "b" gives "ba".
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

TextView TextHelpers::trim(TextView text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

Text TextHelpers::symbolForDigit(int kind, int mode, TextView text) {
  Text result = texts::kDefaultSymbol;
  constexpr int kLowestKind = -3;
  constexpr int kHighestKind = 3;
  if (isInteger(text) && kind >= kLowestKind && kind <= kHighestKind) {
    const TextView alphabet = texts::kSymbolAlphabets[kind - kLowestKind];
    // 1 selects alphabet[0]. Zero and negatives are excluded before the cast to size_t, which
    // would turn a negative into a huge number.
    const auto n = numbers::parseInt(text);
    // Numbers beyond the alphabet keep the default symbol.
    if (n && *n >= 1 && static_cast<std::size_t>(*n) <= alphabet.size()) result = Text(1, alphabet[*n - 1]);
  }
  if (mode == 1) result += u'#';
  if (mode == 2) result += u'$';
  return result;
}

std::optional<Text> TextHelpers::encodeRequestValue(TextView text, TextView charsetName) {
  if (!charset::isKnown(charsetName)) {
    diagnostics::report("form encoding: unknown charset " + toUtf8(charsetName));
    return std::nullopt;
  }
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (isFormSafe(c)) {
      out.push_back(c);
      ++i;
    } else if (c == kSpace) {
      out.push_back(u'+');
      ++i;
    } else {
      // Convert the whole run at once so that surrogate pairs stay together.
      std::size_t end = i + 1;
      while (end < text.size() && !isFormSafe(text[end]) && text[end] != kSpace) ++end;
      const std::string bytes = charset::encode(text.substr(i, end - i), charsetName).value_or("");
      // unsigned char keeps b >> 4 within 0 to 15 even where char is signed. In UTF-8, U+00E9 is
      // the bytes C3 A9 and becomes "%C3%A9".
      for (unsigned char b : bytes) {
        out.push_back(u'%');
        out.push_back(kHexDigits[b >> 4]);
        out.push_back(kHexDigits[b & 0x0F]);
      }
      i = end;
    }
  }
  return out;
}

Text TextHelpers::decodeRequestValue(TextView text, TextView charsetName) {
  if (!charset::isKnown(charsetName)) {
    diagnostics::report("form decoding: unknown charset " + toUtf8(charsetName));
    return Text();
  }
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == u'+') {
      out.push_back(kSpace);
      ++i;
    } else if (isPercentEscape(text, i)) {
      // A run of escapes is one byte sequence: multi-byte characters span escapes.
      std::string bytes;
      // Ends with i on the first character that starts no escape. "%C3%A9" collects both bytes
      // before decode sees them, since neither is a character alone in UTF-8.
      for (; isPercentEscape(text, i); i += 3) {
        bytes.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      }
      out += charset::decode(bytes, charsetName).value_or(Text());
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace vexnor
