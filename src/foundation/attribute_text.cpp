#include "foundation/attribute_text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <limits>
#include <span>

#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"

namespace vexnor {
namespace {

struct Entity {
  char16_t character;
  TextView reference;
};
// The five XML entities, all read back; the first four are written (a value in
// double quotes never needs &apos;).
constexpr Entity kEntities[] = {
    {u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {u'"', u"&quot;"}, {u'\'', u"&apos;"},
};
constexpr std::span<const Entity> kWrittenEntities = std::span(kEntities).first(4);

struct IdKind {
  const char16_t* text;
  int code;
};
// Matched in this order; the first equal text gives the code.
constexpr IdKind kIdKinds[] = {
    {texts::kIdKindRow, 11},    {texts::kIdKindSecond, 12}, {texts::kIdKindThird, 22},
    {texts::kIdKindFourth, 32}, {texts::kIdKindFifth, 42},  {texts::kIdKindDocument, 13},
};

int idKindCode(TextView kind) {
  for (const IdKind& entry : kIdKinds) {
    if (kind == entry.text) return entry.code;
  }
  return 0;
}

// The value with its XML characters as entity references, appended in runs
// between them.
void appendEscaped(Text& out, TextView value) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Every written entity stands for a character at or below '>'; digits,
    // what most values are made of, lie there too and are passed at once.
    const char16_t c = value[i];
    if (c > u'>' || (c != u'&' && c != u'<' && c != u'>' && c != u'"')) continue;
    const auto entity = std::ranges::find(kWrittenEntities, value[i], &Entity::character);
    if (entity == kWrittenEntities.end()) continue;
    out.append(value.substr(run, i - run)).append(entity->reference);
    run = i + 1;
  }
  out.append(value.substr(run));
}

// The form a non-empty encoded-mode value is stored in at a level, appended.
void appendStoredForm(Text& out, TextView value, int level) {
  if (level >= 16) {
    TextCodec::appendUrlSafe(out, value, texts::kOutputCharset);
  } else if (level >= 13) {
    TextCodec::appendUrlSafe(out, value, texts::kDefaultCharset);
  } else if (level >= 11) {
    out.append(TextCodec::encodePadSubstituted(value));
  } else {
    appendEscaped(out, value);
  }
}

}  // namespace

std::atomic<std::int64_t> AttributeText::idCounter{0};
std::atomic<std::int64_t> AttributeText::lastIdBase{std::numeric_limits<std::int64_t>::min()};

Text AttributeText::formatAttribute(TextView name, TextView value, TextView mode) {
  return formatAttribute(name, value, mode, programLevel());
}

Text AttributeText::formatAttribute(TextView name, TextView value, TextView mode, int level) {
  Text attribute;
  appendAttribute(attribute, name, value, mode, level);
  return attribute;
}

void AttributeText::appendAttribute(Text& out, TextView name, TextView value, TextView mode) {
  appendAttribute(out, name, value, mode, programLevel());
}

void AttributeText::appendAttribute(Text& out, TextView name, TextView value, TextView mode, int level) {
  // Views of the fixed texts, measured once: this runs for every attribute written.
  static constexpr TextView kBlank = texts::kBlankText;
  static constexpr TextView kEqualsQuote = texts::kAttributeEqualsQuote;
  static constexpr TextView kQuote = texts::kAttributeQuote;
  static constexpr TextView kEncoded = texts::kAttributeModeEncoded;
  out.append(kBlank).append(name).append(kEqualsQuote);
  if (mode == kEncoded && !value.empty()) {
    appendStoredForm(out, value, level);
  } else {
    appendEscaped(out, value);
  }
  out.append(kQuote);
}

void AttributeText::appendValue(Text& out, TextView value, bool encoded) {
  if (encoded && !value.empty()) {
    appendStoredForm(out, value, programLevel());
  } else {
    appendEscaped(out, value);
  }
}

namespace {

int levelOfNumber(TextView version) {
  // Single precision on purpose: 1.3f x 10.0f rounds to 13, where double
  // arithmetic would give 12.999... and so 12.
  const float number = numbers::parseFloat(version).value_or(0.0f);
  const float scaled = number * 10.0f;
  return numbers::toInt(scaled);
}

}  // namespace

int AttributeText::versionLevel(TextView version) {
  // Every encoded value of a document asks with its version, which is nearly always a digit,
  // a point and a digit: those levels are worked out once, by the same arithmetic.
  static const std::array<int, 100> kShortLevels = [] {
    std::array<int, 100> levels{};
    for (int i = 0; i < 100; ++i) {
      const char16_t text[] = {static_cast<char16_t>(u'0' + i / 10), u'.',
                               static_cast<char16_t>(u'0' + i % 10)};
      levels[static_cast<std::size_t>(i)] = levelOfNumber(TextView(text, 3));
    }
    return levels;
  }();
  if (version.size() == 3 && version[1] == u'.' && version[0] >= u'0' && version[0] <= u'9' &&
      version[2] >= u'0' && version[2] <= u'9') {
    return kShortLevels[static_cast<std::size_t>((version[0] - u'0') * 10 + (version[2] - u'0'))];
  }
  return levelOfNumber(version);
}

int AttributeText::programLevel() {
  static const int level = versionLevel(texts::kProgramVersion);
  return level;
}

Text AttributeText::escapeValue(TextView value) {
  Text escaped;
  escaped.reserve(value.size());
  appendEscaped(escaped, value);
  return escaped;
}

Text AttributeText::unescapeValue(TextView value) {
  // Every reference starts with '&': the runs between them are copied whole.
  std::size_t amp = value.find(u'&');
  if (amp == TextView::npos) return Text(value);
  Text plain;
  plain.reserve(value.size());
  std::size_t run = 0;
  while (amp != TextView::npos) {
    const TextView rest = value.substr(amp);
    const auto entity =
        std::ranges::find_if(kEntities, [rest](const Entity& e) { return rest.starts_with(e.reference); });
    if (entity == std::end(kEntities)) {
      amp = value.find(u'&', amp + 1);
      continue;
    }
    plain.append(value.substr(run, amp - run)).push_back(entity->character);
    run = amp + entity->reference.size();
    amp = value.find(u'&', run);
  }
  plain.append(value.substr(run));
  return plain;
}

int AttributeText::measureLength(int numerator, int denominator) {
  if (numerator == 0 || denominator == 0) return 0;
  // In 64 bits and clamped, so a huge numerator read from a file cannot overflow.
  const std::int64_t length = std::int64_t{numerator} * numbers::divide(512, denominator);
  return static_cast<int>(
      std::clamp<std::int64_t>(length, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int AttributeText::durationLevel(int duration) {
  constexpr int kThresholds[] = {4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
  int reached = 0;
  for (int threshold : kThresholds) {
    if (duration < threshold) break;
    ++reached;
  }
  return reached == static_cast<int>(std::size(kThresholds)) ? 0 : 6 - reached;
}

std::int64_t AttributeText::nextIdCounter() { return idCounter.fetch_add(1) + 1; }

std::int64_t AttributeText::newTimeId(TextView kind) {
  const std::int64_t t = currentTimeMillis() + nextIdCounter() * 100;
  const std::int64_t base = t - numbers::remainder(t, std::int64_t{100});
  // The counter alone keeps ids apart only while the clock never goes back and
  // no thread pauses between taking its count and reading the clock; taking at
  // least the last base + 100 keeps them strictly increasing in any case.
  std::int64_t last = lastIdBase.load();
  std::int64_t issued = base;
  do {
    issued = last == std::numeric_limits<std::int64_t>::min() ? base : std::max(base, last + 100);
  } while (!lastIdBase.compare_exchange_weak(last, issued));
  return issued + idKindCode(kind);
}

Text AttributeText::idKind(std::int64_t id) {
  const std::int64_t kindCode = numbers::remainder(id, std::int64_t{100});
  if (numbers::remainder(kindCode, std::int64_t{10}) == 1) return texts::kIdKindRow;
  if (kindCode == 13) return texts::kIdKindDocument;
  return Text();
}

std::int64_t AttributeText::currentTimeMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace vexnor
