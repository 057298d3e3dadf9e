// Documents written, read back and written again; and the reader fed
// hostile text: it must neither crash nor hang, and what it keeps must stay
// in proportion to the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/foundation_texts.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "layout/shape_text_painter.h"
#include "model/attribute_table.h"
#include "model/document_body.h"
#include "model/document_state_fixture.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "support/diagnostic_capture.h"

#if defined(__SANITIZE_ADDRESS__)
#define VEXNOR_HEAP_COUNTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXNOR_HEAP_COUNTED 1
#endif
#endif
#ifdef VEXNOR_HEAP_COUNTED
// The sanitizer runtime's count; its header does not ship with every compiler.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vexnor {
namespace {

using test_support::DocumentBody;
using namespace std::string_view_literals;

// Bytes the heap holds; none where the build cannot count them.
std::optional<std::size_t> heapBytes() {
#ifdef VEXNOR_HEAP_COUNTED
  return __sanitizer_get_current_allocated_bytes();
#else
  return std::nullopt;
#endif
}

class DocumentXmlReaderTest : public test_support::DocumentStateTest {
 protected:
  // With every attribute, as documents were written before defaults were
  // left out, so that the cases that replace stored values find them all.
  Text sampleText(int barCount) {
    DocumentBody body(*state_, *hub_);
    test_support::fillSampleDocument(body, barCount);
    return body.write(attributes::WrittenForm::kEvery);
  }
  // The same sample as the program writes it, defaults left out.
  Text shortSampleText(int barCount) {
    DocumentBody body(*state_, *hub_);
    test_support::fillSampleDocument(body, barCount);
    return body.write();
  }
};

// Every span end of the document: bar, row, event, the part's kind and text,
// and the event's tuplet code.
std::vector<std::string> spanEnds(const DocumentBody& body) {
  std::vector<std::string> ends;
  for (int b = 0; b < body.root.getPartCount(); ++b) {
    const ElementOps& bar = *body.root.getPart(b);
    for (std::size_t r = 0; r < bar.cells.size(); ++r) {
      const auto& events = bar.cells[r]->events;
      for (std::size_t e = 0; e < events.size(); ++e) {
        for (const auto& part : events[e]->parts) {
          const int kind = std::abs(part->kind);
          if (kind != ShapeTextPainter::kCurveKind && kind != ShapeTextPainter::kTupletKind &&
              kind != ShapeTextPainter::kMiddleTextKind)
            continue;
          ends.push_back(std::to_string(b) + ":" + std::to_string(r) + ":" + std::to_string(e) + " " +
                         std::to_string(part->kind) + " '" + toUtf8(part->nameText) + "' " +
                         std::to_string(events[e]->tupletCode));
        }
      }
    }
  }
  return ends;
}

// The text from the first bar element on.
TextView barsOf(TextView document) {
  return document.substr(std::min(document.find(u"<bar "), document.size()));
}

TEST_F(DocumentXmlReaderTest, WholeDocumentReadsBackToTheSameText) {
  DocumentBody body(*state_, *hub_);
  test_support::fillSampleDocument(body);
  const Text written = body.write();

  test_support::DiagnosticCapture diagnostics;
  DocumentBody back(*state_, *hub_);
  back.read(written, texts::kProgramVersion);
  EXPECT_TRUE(diagnostics.empty()) << diagnostics[0];
  ASSERT_EQ(back.root.getPartCount(), 50);
  EXPECT_EQ(back.rows.itemCount(), body.rows.itemCount());
  EXPECT_EQ(back.blocks.size(), body.blocks.size());
  EXPECT_EQ(back.eventCount(), body.eventCount());
  EXPECT_EQ(back.partCount(), body.partCount());
  for (int i = 0; i < body.root.getPartCount(); ++i) {
    EXPECT_EQ(back.root.getPart(i)->measureLength, body.root.getPart(i)->measureLength) << i;
    EXPECT_EQ(back.root.getPart(i)->label.fieldsText(), body.root.getPart(i)->label.fieldsText()) << i;
  }
  const std::vector<std::string> spans = spanEnds(body);
  // Two ends each of a tuplet bracket, a slur and a text span in four runs of twelve bars.
  EXPECT_EQ(spans.size(), 3u * 4u * 2u);
  EXPECT_EQ(spanEnds(back), spans);
  const Text rewritten = back.write();
  EXPECT_TRUE(barsOf(rewritten) == barsOf(written));
  EXPECT_TRUE(rewritten == written);
  // Rows too: an empty length means the default length, not 0.
  const auto rowsOf = [](const Text& text) {
    const std::size_t from = text.find(u"<rowlist");
    return toUtf8(text.substr(from, text.find(u"<bar") - from));
  };
  EXPECT_EQ(rowsOf(rewritten), rowsOf(written));
  back.read(rewritten, texts::kProgramVersion);
  EXPECT_TRUE(back.write() == rewritten);
}

Text inRoot(const Text& content) { return u"<document>" + content + u"</document>"; }

TEST_F(DocumentXmlReaderTest, ANoteKeepsItsValueInEveryOctaveAndACountFillsTheBar) {
  struct Case {
    const char16_t* text;  // encoded: "2", or a count of 3
    int octave;
    int valueCode;
    int dots;
  };
  const Case cases[] = {
      {u"Mg", -1, 1, 1},
      {u"Mg", 0, 1, 1},
      {u"Mg", 1, 1, 1},
      {u"Mg", 2, 1, 1},
      {u"Kj0z", 0, LayoutNode::kDefaultLengthCode, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text) + " " + std::to_string(c.octave));
    const Text document = inRoot(
        u"<rowlist><row/></rowlist><bar><cell><event link=\"1\" dots=\"1\">"
        u"<part kind=\"3\" text=\"" +
        Text(c.text) + u"\" level=\"" + fromUtf8(std::to_string(c.octave)) + u"\"/></event></cell></bar>");
    DocumentBody body(*state_, *hub_);
    body.read(document, texts::kProgramVersion);
    body.read(body.write(), texts::kProgramVersion);
    ASSERT_EQ(body.root.getPartCount(), 1);
    const auto& events = body.root.getPart(0)->cells.at(0)->events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]->valueCode, c.valueCode);
    EXPECT_EQ(events[0]->dots, c.dots);
    EXPECT_EQ(events[0]->mainPart->level, c.octave);
  }
}

// Documents written before defaults were left out hold every attribute; they
// must read as the short form of the same document does.
TEST_F(DocumentXmlReaderTest, DocumentWithEveryAttributeReadsAsTheShortForm) {
  DocumentBody body(*state_, *hub_);
  test_support::fillSampleDocument(body);
  const Text written = body.write();
  const Text every = body.write(attributes::WrittenForm::kEvery);
  EXPECT_LT(written.size() * 2, every.size());

  DocumentBody fromEvery(*state_, *hub_);
  fromEvery.read(every, texts::kProgramVersion);
  DocumentBody fromShort(*state_, *hub_);
  fromShort.read(written, texts::kProgramVersion);
  EXPECT_EQ(fromEvery.eventCount(), body.eventCount());
  EXPECT_EQ(fromEvery.partCount(), body.partCount());
  EXPECT_TRUE(fromEvery.write() == written);
  EXPECT_TRUE(fromShort.write() == written);
  EXPECT_TRUE(fromEvery.write(attributes::WrittenForm::kEvery) == every);
  EXPECT_TRUE(fromShort.write(attributes::WrittenForm::kEvery) == every);
}

// ---- Hostile text ----

Text repeated(TextView piece, int times) {
  Text out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Every double-quoted attribute value for which the test holds replaced.
Text withValues(TextView text, bool (*test)(TextView), TextView replacement) {
  Text out;
  std::size_t from = 0;
  for (std::size_t at = text.find(u"=\""); at != TextView::npos; at = text.find(u"=\"", from)) {
    const std::size_t start = at + 2;
    const std::size_t close = text.find(u'"', start);
    if (close == TextView::npos) break;
    const TextView value = text.substr(start, close - start);
    out.append(text.substr(from, start - from)).append(test(value) ? replacement : value);
    from = close;
  }
  return out.append(text.substr(from));
}

bool isInteger(TextView value) { return TextHelpers::isInteger(value); }
bool isFraction(TextView value) { return TextHelpers::isNumber(value) && value.find(u'.') != TextView::npos; }
bool isNumber(TextView value) { return TextHelpers::isNumber(value); }
bool isEncoded(TextView value) { return value.size() >= 4 && !TextHelpers::isNumber(value); }

// A mangled document the fuzzer found: a bar whose one event kept a beat-group mark from
// one reading to the next.
constexpr std::string_view kMovedStemMark =
    "<document>\n"
    "<bloc1\" spacing=\"MjA\" WhlYWRlciU\" ancinist>\n"
    "<rowlist>\n"
    "<row name=\"Um93\" type=\"-3\" namesync=\"0\" font=\"\" fontsiz\"0\" fing=\"\"/>\n"
    "</rowlist>\n"
    "<bar time=\"N\x00"
    "0\"ocument>\n"
    "\" wi\" hidden=\"0\"><connector kind=\"0\" level=\"0\" text>\n"
    "<cell <event l\xff"
    "\xff"
    "\" style=\"0\" hidden=\"0\"></part>\n"
    "</eventW\x00"
    "<event \n"
    "in\x01"
    "\x00"
    "\x00"
    "w0\">\n"
    "<part kind=\"3\" text=\"IA\" font=\"RGVqYVZ1IFNhbnM\" size=\"12.0\" level=\"1\"</part>\n"
    "</event>\n"
    "</cell>\n"
    "</bar>\n"
    "</document>\n"sv;

TEST_F(DocumentXmlReaderTest, HostileTextReadsWithinBounds) {
  const Text sample = sampleText(3);
  struct Case {
    const char* name;
    Text text;
  };
  const Case cases[] = {
      {"nothing", Text()},
      {"no root end", sample.substr(0, sample.size() - 12)},
      {"bars nested deep", inRoot(repeated(u"<bar>", 5'000) + repeated(u"</bar>", 5'000))},
      {"events nested deep in a cell",
       inRoot(u"<rowlist><row/></rowlist><bar><edgegroup/><edgegroup/><cell>" + repeated(u"<event>", 5'000) +
              repeated(u"</event>", 5'000) + u"</cell></bar>")},
      {"parts and connectors nested deep",
       inRoot(u"<rowlist><row/></rowlist><bar><edgegroup>" + repeated(u"<part><connector ", 5'000) +
              u"</edgegroup></bar>")},
      {"start tags never closed", inRoot(repeated(u"<bar <cell <event ", 5'000))},
      {"bars without end tags", inRoot(u"<rowlist><row/><row/></rowlist>" + repeated(u"<bar><cell>", 500))},
      {"huge numbers", withValues(sample, isInteger, u"99999999999999999999999")},
      {"largest integers", withValues(sample, isInteger, u"2147483647")},
      // Durations that add up past an int within one cell.
      {"largest integers, short form", withValues(shortSampleText(3), isInteger, u"2147483647")},
      {"smallest integers", withValues(sample, isInteger, u"-2147483648")},
      {"huge fractions", withValues(sample, isFraction, u"3.4E38")},
      {"time signatures of huge numbers",
       inRoot(u"<rowlist><row/></rowlist><bar time=\"2147483647/1\"/><bar time=\"1/2147483647\"/>"
              u"<bar time=\"-5/0\"/>")},
      {"no numbers at all", withValues(sample, isNumber, u"NaN")},
      {"encoded values that are no encoding", withValues(sample, isEncoded, u"!*%zz%")},
      {"unknown elements and attributes",
       TextHelpers::replaceAll(
           TextHelpers::replaceAll(sample, u"<cell ", u"<unknown z=\"&lt;bar&gt;\"><cell x=\"1\" "),
           u"<part ", u"<bar><part y=\"2\" ")},
      {"wrong entities", TextHelpers::replaceAll(sample, u"=\"", u"=\"&lt&amp;amp;&quot&bogus;&;&")},
      {"numeric entities", TextHelpers::replaceAll(sample, u"=\"", u"=\"&#99999999999;&#x110000;&#-1;&#65;")},
      {"quotes never closed", TextHelpers::replaceAll(sample, u"\" ", u" ")},
      {"lone surrogates", TextHelpers::replaceAll(sample, u">", u">\xD800")},
      // Layout marks stored where the layout would not put them.
      {"every stem marked", TextHelpers::replaceAll(sample, u"stemmode=\"0\"", u"stemmode=\"1\"")},
      {"a stem mark that moved between readings", fromUtf8(kMovedStemMark)},
      {"whole-bar events beside member rows",
       TextHelpers::replaceAll(sample, u"<event link=\"0\"", u"<event link=\"-10\"")},
      // Multi-bar rests whose cells held something else before the rest replaced it.
      {"a multi-bar rest over a cell with an event",
       inRoot(u"<rowlist><row/></rowlist><bar multirest=\"8\"><cell><event/></cell></bar>")},
      {"a multi-bar rest over a member row",
       inRoot(u"<rowlist><row/><row type=\"1\" kind=\"1\"/></rowlist><bar multirest=\"5\"/>")},
  };
  // The current encoding, the oldest one, and a version that does not read.
  const Text versions[] = {Text(texts::kProgramVersion), u"1.0", u"abc"};
  test_support::DiagnosticCapture diagnostics;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Text& version : versions) {
      SCOPED_TRACE(toUtf8(version));
      const std::optional<std::size_t> before = heapBytes();
      const auto start = std::chrono::steady_clock::now();
      DocumentBody body(*state_, *hub_);
      body.read(c.text, version);
      const Text written = body.write();
      if (version == texts::kProgramVersion) {
        // What was read writes a text that reads back to itself.
        body.read(written, version);
        EXPECT_EQ(toUtf8(body.write()), toUtf8(written));
      }
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
      if (const std::optional<std::size_t> after = heapBytes()) {
        // A cell costs some kilobytes; nothing is sized by a number read.
        EXPECT_LT(*after - std::min(*after, *before), 64u << 20);
      }
    }
  }
}

TEST_F(DocumentXmlReaderTest, TruncatedTextReadsWhatItHolds) {
  const Text sample = sampleText(2);
  test_support::DiagnosticCapture diagnostics;
  for (std::size_t cut = 0; cut < sample.size(); cut += 97) {
    SCOPED_TRACE(cut);
    DocumentBody body(*state_, *hub_);
    body.read(sample.substr(0, cut), texts::kProgramVersion);
    EXPECT_LE(body.root.getPartCount(), 2);
    EXPECT_LE(body.rows.itemCount(), 4);
  }
}

}  // namespace
}  // namespace vexnor
