/*
 * Turns registry keys into export text and back. Writing gives each key a path line, detail
 * comments and its values, whose form depends on the type and on whether the exact bytes survive
 * it. Reading uses one Reader per text: run pulls lines through nextLine, readLine picks a handler
 * by the first character, and details and values attach to the last key in keys_. A value name
 * detail waits in pendingName_ for the next value line, so line order matters. The first malformed
 * line ends the read with a numbered message and no keys.
 */
#include "platform/registry/reg_file_text.h"

#include <cstdint>

#include "foundation/charset.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "platform/registry/registry_codes.h"
#include "platform/registry/registry_name_order.h"
#include "platform/registry/registry_text_bytes.h"
#include "platform/registry/registry_texts.h"

namespace vexnor {
namespace {

constexpr char16_t kLineEnd[] = u"\r\n";
constexpr char16_t kHexDigits[] = u"0123456789abcdef";
// Bytes on the first line of a hex list, by the width of its prefix, and on
// every later line.
constexpr int kFirstLineBytesShortPrefix = 20;
constexpr int kFirstLineBytesLongPrefix = 19;
constexpr int kLaterLineBytes = 25;

void appendHexByte(Text& out, std::uint8_t b) {
  out.push_back(kHexDigits[b >> 4]);
  out.push_back(kHexDigits[b & 0xF]);
}

// Hex list on one line, for the detail comments.
Text hexLine(const std::vector<std::uint8_t>& bytes) {
  // Never wrapped, however long: readComment takes a detail from a single line and does not join
  // continuations.
  Text out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += texts::kRegListSeparator;
    appendHexByte(out, bytes[i]);
  }
  return out;
}

Text escapeQuoted(TextView text) {
  Text out;
  for (char16_t c : text) {
    // Only these two characters are escaped, and readQuoted undoes the same two: C:\a is written
    // as C:\\a.
    if (c == u'\\' || c == u'"') out.push_back(u'\\');
    out.push_back(c);
  }
  return out;
}

// CR and LF would split a value line in nextLine. NUL counts as well, which sends a text with an
// inner terminator to the hex form.
bool breaksLine(TextView text) {
  for (char16_t c : text)
    if (c == u'\r' || c == u'\n' || c == 0) return true;
  return false;
}

// The text a REG_SZ value holds when its bytes are exactly that text's units
// and one terminator, and the text can stand between quotes on one line.
std::optional<Text> quotableText(const std::vector<std::uint8_t>& data) {
  // Bytes 41 00 00 00 give "A", and 00 00 gives an empty text. No data at all, an odd count or a
  // missing terminator gives nothing, and the caller falls back to a hex list.
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  Text text = RegistryTextBytes::decode(data, false);
  if (text.back() != 0) return std::nullopt;
  text.pop_back();
  if (breaksLine(text)) return std::nullopt;
  return text;
}

Text typedPrefix(std::uint32_t type) {
  if (type == regtype::kBinary) return texts::kRegBinaryPrefix;
  Text out = texts::kRegTypedPrefixOpen;
  Text digits;
  // Digits are produced lowest first and inserted in front, so type 11 gives "b" and 16 gives
  // "10". The loop runs at least once so that type 0 still gets its "0".
  do {
    digits.insert(digits.begin(), kHexDigits[type & 0xF]);
    type >>= 4;
  } while (type != 0);
  return out + digits + texts::kRegTypedPrefixClose;
}

// The types whose prefix is one character longer get one byte less on the
// first line, as the registry editor writes them.
bool hasLongPrefix(std::uint32_t type) {
  return type == regtype::kString || type == regtype::kExpandString || type == regtype::kDword ||
         type == regtype::kDwordBigEndian || type == regtype::kMultiString || type == regtype::kQword;
}

Text visibleName(TextView name) {
  Text out(name);
  for (char16_t& c : out)
    if (c == u'\r' || c == u'\n' || c == 0) c = u' ';
  return out;
}

Text detailLine(TextView name, TextView data) {
  Text out = texts::kRegDetailMarker;
  out += name;
  if (name != texts::kRegDetailLink) {  // a flag without data
    out += u"=";
    out += data;
  }
  out += kLineEnd;
  return out;
}

// ---- Reading ---------------------------------------------------------------

class Reader {
 public:
  Reader(TextView text, std::string& error) : text_(text), error_(error) {}

  std::optional<std::vector<RegFileKey>> run() {
    std::optional<TextView> line = nextLine();
    while (line && trim(*line).empty()) line = nextLine();
    if (!line || (trim(*line) != texts::kRegUnicodeHeader && trim(*line) != texts::kRegAnsiHeader)) {
      fail("missing header line");
      return std::nullopt;
    }
    while ((line = nextLine())) {
      if (!readLine(*line)) return std::nullopt;
    }
    // A name detail as the last entry has no value to name, so the text was cut short or damaged.
    if (pendingName_) {
      fail("value name detail without its value");
      return std::nullopt;
    }
    // The keys are moved out, so a Reader serves for one run.
    return std::move(keys_);
  }

 private:
  static TextView trim(TextView s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) s.remove_suffix(1);
    return s;
  }

  std::optional<TextView> nextLine() {
    if (pos_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find(u'\n', pos_);
    if (end == TextView::npos) end = text_.size();
    TextView line = text_.substr(pos_, end - pos_);
    // Steps past the line feed. At the end of the text this may lie one beyond its size, which the
    // check at the top allows for; a final line feed does not produce an extra empty line.
    pos_ = end + 1;
    ++lineNumber_;
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    return line;
  }

  bool fail(const std::string& why) {
    error_ = "line " + std::to_string(lineNumber_) + ": " + why;
    return false;
  }

  bool readLine(TextView raw) {
    TextView line = trim(raw);
    if (line.empty()) return true;
    if (line.front() == u'[') return readKeyLine(line);
    // Comments are handled before the check for an open key, so they may also stand between the
    // header and the first key.
    if (line.front() == texts::kRegCommentStart) return readComment(line);
    if (keys_.empty()) return fail("value outside a key");
    return readValueLine(line);
  }

  bool readKeyLine(TextView line) {
    // Three characters is the shortest key line, "[x]", which also guarantees that path is not
    // empty when its first character is read.
    if (line.back() != u']' || line.size() < 3) return fail("malformed key line");
    TextView path = line.substr(1, line.size() - 2);
    if (path.front() == u'-') return fail("key deletions are not supported");
    // A name detail belongs to a value of the same key and must not carry over into the next one.
    if (pendingName_) return fail("value name detail without its value");
    RegFileKey key;
    key.path = Text(path);
    keys_.push_back(std::move(key));
    return true;
  }

  bool readComment(TextView line) {
    const TextView marker = texts::kRegDetailMarker;
    // Ordinary comments, and details before the first key, are skipped without an error. So are
    // details with an unknown name, which match no branch below.
    if (line.substr(0, marker.size()) != marker || keys_.empty()) return true;
    TextView rest = line.substr(marker.size());
    // The link flag has no equals sign; find then gives npos, and substr takes the whole rest as
    // the name.
    const std::size_t eq = rest.find(u'=');
    const TextView name = rest.substr(0, eq);
    const TextView data = eq == TextView::npos ? TextView() : rest.substr(eq + 1);
    RegFileKey& key = keys_.back();
    if (name == texts::kRegDetailLink) {
      key.isLink = true;
    } else if (name == texts::kRegDetailTime) {
      const auto millis = numbers::parseLong(data);
      if (!millis) return fail("malformed time detail");
      key.lastWriteMillis = *millis;
    } else if (name == texts::kRegDetailClass || name == texts::kRegDetailSecurity ||
               name == texts::kRegDetailValueName) {
      std::vector<std::uint8_t> bytes;
      if (!parseHexList(data, bytes)) return fail("malformed hex detail");
      if (name == texts::kRegDetailClass) key.className = RegistryTextBytes::decode(bytes, false);
      if (name == texts::kRegDetailSecurity) key.security = std::move(bytes);
      if (name == texts::kRegDetailValueName) pendingName_ = RegistryTextBytes::decode(bytes, false);
    }
    return true;
  }

  // A quoted text starting at `s[0] == '"'`; `end` receives the index after
  // the closing quote.
  static std::optional<Text> readQuoted(TextView s, std::size_t& end) {
    Text out;
    for (std::size_t i = 1; i < s.size(); ++i) {
      const char16_t c = s[i];
      if (c == u'"') {
        end = i + 1;
        return out;
      }
      // A backslash is dropped only before another backslash or a quote. Before anything else it
      // is kept as an ordinary character, so "a\b" reads as a\b.
      if (c == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'"')) ++i;
      out.push_back(s[i]);
    }
    // The line ended before a closing quote.
    return std::nullopt;
  }

  static int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  static bool parseHexList(TextView s, std::vector<std::uint8_t>& out) {
    s = trim(s);
    // An empty list is valid and means a value with no bytes.
    if (s.empty()) return true;
    std::size_t i = 0;
    while (true) {
      while (i < s.size() && s[i] == u' ') ++i;
      // Two digits must follow the start and every comma, so a trailing comma or a single digit
      // fails here.
      if (i + 2 > s.size()) return false;
      const int hi = hexValue(s[i]);
      const int lo = hexValue(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
      i += 2;
      while (i < s.size() && s[i] == u' ') ++i;
      if (i == s.size()) return true;
      if (s[i] != u',') return false;
      ++i;
    }
  }

  static std::optional<std::uint32_t> parseHexNumber(TextView s, std::size_t maxDigits) {
    // With at most 8 digits, as both callers ask, the number fits in 32 bits without overflow.
    if (s.empty() || s.size() > maxDigits) return std::nullopt;
    std::uint32_t v = 0;
    for (char16_t c : s) {
      const int d = hexValue(c);
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
  }

  // Joins the continuation lines of a hex list.
  bool collectContinuations(Text& data) {
    // The mark is recognised only as the very last character, so both the first piece and every
    // added line are trimmed. Taking lines through nextLine keeps the line number right for later
    // errors.
    while (!data.empty() && data.back() == u'\\') {
      data.pop_back();
      const std::optional<TextView> next = nextLine();
      if (!next) return fail("hex list ends after a continuation mark");
      data += trim(*next);
    }
    return true;
  }

  bool readValueLine(TextView line) {
    RegistryValue value;
    std::size_t dataStart = 0;
    const TextView marker = texts::kRegDefaultValueMarker;
    if (line.substr(0, marker.size()) == marker) {
      dataStart = marker.size();
    } else if (line.front() == u'"') {
      std::size_t end = 0;
      std::optional<Text> name = readQuoted(line, end);
      const TextView closer = texts::kRegNameCloser;
      if (!name || line.substr(end, closer.size()) != closer) return fail("malformed value name");
      value.name = std::move(*name);
      dataStart = end + closer.size();
    } else {
      return fail("malformed value line");
    }
    // The exact name must replace the visible one before the duplicate search: names differing
    // only in a CR or LF look alike on their value lines and would otherwise overwrite each other.
    if (pendingName_) {
      value.name = std::move(*pendingName_);
      pendingName_.reset();
    }
    Text data(trim(line.substr(dataStart)));
    if (!readData(data, value)) return false;
    std::vector<RegistryValue>& values = keys_.back().values;
    // A repeated name, as RegistryNameOrder compares names, replaces the earlier value but keeps
    // its place in the order.
    for (RegistryValue& existing : values) {
      if (RegistryNameOrder::equal(existing.name, value.name)) {
        existing = std::move(value);
        return true;
      }
    }
    values.push_back(std::move(value));
    return true;
  }

  bool readData(Text& data, RegistryValue& value) {
    const TextView dwordPrefix = texts::kRegDwordPrefix;
    const TextView binaryPrefix = texts::kRegBinaryPrefix;
    const TextView typedOpen = texts::kRegTypedPrefixOpen;
    const TextView typedClose = texts::kRegTypedPrefixClose;
    TextView d = data;
    if (!d.empty() && d.front() == u'"') {
      std::size_t end = 0;
      // The closing quote must be the last character of the data; anything after it is an error.
      std::optional<Text> text = readQuoted(d, end);
      if (!text || end != d.size()) return fail("malformed quoted text");
      value.type = regtype::kString;
      value.data = RegistryTextBytes::encode(*text);
      // The quoted form leaves out the terminator, so its two zero bytes are added back to match
      // what quotableText took away.
      value.data.push_back(0);
      value.data.push_back(0);
      return true;
    }
    if (d.substr(0, dwordPrefix.size()) == dwordPrefix) {
      const auto word = parseHexNumber(d.substr(dwordPrefix.size()), 8);
      if (!word) return fail("malformed dword");
      value.type = regtype::kDword;
      // The text has the highest digit first and the stored bytes the lowest first: 0000000a
      // becomes 0A 00 00 00. Fewer than 8 digits are accepted and still give four bytes.
      for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<std::uint8_t>(*word >> (8 * i)));
      return true;
    }
    std::size_t listStart = 0;
    if (d.substr(0, binaryPrefix.size()) == binaryPrefix) {
      value.type = regtype::kBinary;
      listStart = binaryPrefix.size();
    } else if (d.substr(0, typedOpen.size()) == typedOpen) {
      const std::size_t close = d.find(typedClose);
      const auto code = close == TextView::npos
                            ? std::nullopt
                            : parseHexNumber(d.substr(typedOpen.size(), close - typedOpen.size()), 8);
      if (!code) return fail("malformed type prefix");
      value.type = *code;
      listStart = close + typedClose.size();
    } else {
      return fail("unsupported value data");
    }
    // A copy of its own, because joining continuation lines makes it grow.
    Text list = data.substr(listStart);
    if (!collectContinuations(list)) return false;
    if (!parseHexList(list, value.data)) return fail("malformed hex list");
    return true;
  }

  // Views the caller's characters, which must outlive the Reader; the keys hold their own copies.
  TextView text_;
  std::string& error_;
  std::size_t pos_ = 0;
  int lineNumber_ = 0;
  std::vector<RegFileKey> keys_;
  // Set by a value name detail and cleared by the value line that uses it.
  std::optional<Text> pendingName_;
};

}  // namespace

void RegFileText::appendHexList(Text& out, const std::vector<std::uint8_t>& bytes, int firstLineLimit) {
  int onLine = 0;
  bool firstLine = true;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The break comes before a byte that no longer fits, never after the last one, so a list that
    // exactly fills its line gets no mark. With a first limit of 20, 50 bytes split into 20, 25
    // and 5.
    if (onLine == (firstLine ? firstLineLimit : kLaterLineBytes)) {
      out += u"\\";
      out += kLineEnd;
      out += texts::kRegContinuationIndent;
      onLine = 0;
      firstLine = false;
    }
    appendHexByte(out, bytes[i]);
    // The separator precedes the line break, so a broken line ends in a separator and the mark,
    // and the next starts with a byte.
    if (i + 1 < bytes.size()) out += texts::kRegListSeparator;
    ++onLine;
  }
}

bool RegFileText::isQuotable(const RegistryValue& value) {
  return value.type == regtype::kString && quotableText(value.data).has_value();
}

Text RegFileText::formatNamePart(TextView name) {
  // The empty name is the key's default value, written as a bare marker without quotes.
  if (name.empty()) return texts::kRegDefaultValueMarker;
  Text out = u"\"";
  out += escapeQuoted(name);
  out += u"\"";
  out += texts::kRegNameCloser;
  return out;
}

Text RegFileText::formatValue(const RegistryValue& value, bool quoteText) {
  Text out;
  if (breaksLine(value.name)) {
    // The detail must come directly before its value line, since the reader gives it to the next
    // value it meets.
    out += detailLine(texts::kRegDetailValueName, hexLine(RegistryTextBytes::encode(value.name)));
    out += formatNamePart(visibleName(value.name));
  } else {
    out += formatNamePart(value.name);
  }
  if (value.type == regtype::kString && quoteText) {
    if (const std::optional<Text> text = quotableText(value.data)) {
      out += u"\"" + escapeQuoted(*text) + u"\"";
      return out;
    }
  }
  // Only four bytes fit the dword form. A dword of another size goes on to the typed hex list,
  // which keeps its length and type.
  if (value.type == regtype::kDword && value.data.size() == 4) {
    out += texts::kRegDwordPrefix;
    // From the last byte to the first: 0A 00 00 00 is written as 0000000a.
    for (int i = 3; i >= 0; --i) appendHexByte(out, value.data[static_cast<std::size_t>(i)]);
    return out;
  }
  const Text prefix = typedPrefix(value.type);
  out += prefix;
  appendHexList(out, value.data,
                hasLongPrefix(value.type) ? kFirstLineBytesLongPrefix : kFirstLineBytesShortPrefix);
  return out;
}

Text RegFileText::format(const std::vector<RegFileKey>& keys) {
  Text out = texts::kRegUnicodeHeader;
  out += kLineEnd;
  out += kLineEnd;
  for (const RegFileKey& key : keys) {
    out += u"[" + key.path + u"]" + kLineEnd;
    // Details follow the path line because readComment applies them to the most recent key. Each
    // is written only when present, so a missing time stays distinct from a time of zero.
    if (!key.className.empty())
      out += detailLine(texts::kRegDetailClass, hexLine(RegistryTextBytes::encode(key.className)));
    if (key.lastWriteMillis)
      out += detailLine(texts::kRegDetailTime, numbers::formatInt(*key.lastWriteMillis));
    if (key.isLink) out += detailLine(texts::kRegDetailLink, u"");
    if (!key.security.empty()) out += detailLine(texts::kRegDetailSecurity, hexLine(key.security));
    for (const RegistryValue& value : key.values) out += formatValue(value) + kLineEnd;
    out += kLineEnd;
  }
  return out;
}

std::string RegFileText::encodeFile(const std::vector<RegFileKey>& keys) {
  std::string bytes = "\xFF\xFE";
  bytes += charset::encode(format(keys), texts::kCharsetUtf16Le).value_or(std::string());
  return bytes;
}

std::optional<std::vector<RegFileKey>> RegFileText::parse(TextView text, std::string& error) {
  return Reader(text, error).run();
}

std::optional<std::vector<RegFileKey>> RegFileText::decodeFile(std::string_view bytes, std::string& error) {
  std::optional<Text> text;
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    // The mark itself is two bytes, so an odd total means the text ends in half a unit.
    if (bytes.size() % 2 != 0) {
      error = "odd number of bytes in UTF-16 text";
      return std::nullopt;
    }
    text = charset::decode(bytes.substr(2), texts::kCharsetUtf16Le);
  } else {
    // The UTF-8 mark is optional and has to go, or the first line would not equal the header.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    text = charset::decode(bytes, texts::kCharsetUtf8);
  }
  if (!text) {
    error = "unreadable charset";
    return std::nullopt;
  }
  return parse(*text, error);
}

}  // namespace vexnor
