// The document text: its exact frame, the header kept on one line whatever
// the texts hold, values that read back, and well-formed XML throughout.
#include "engine/document_text_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/score_engine.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "model/element_builder.h"
#include "model/element_reader.h"
#include "model/index_table.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "model/xml_node.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::findProgram;
using test_support::runTool;

class DocumentTextWriterTest : public test_support::EngineTest {
 protected:
  // xmllint on the text written to a file; a failure names the text.
  void expectWellFormed(const Text& document) {
    if (!findProgram("xmllint")) {
      VEXNOR_MISSING_PREREQUISITE("xmllint is not installed (Debian package libxml2-utils)");
    }
    const std::filesystem::path path = test_support::freshTestFolder("document_text") / "document.xml";
    std::ofstream(path, std::ios::binary) << toUtf8(document);
    const auto lint = runTool({"xmllint", "--noout", path.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output << toUtf8(document);
  }
  static Text headerLine(const Text& document) { return document.substr(0, document.find(u'\n') + 1); }
  static Text decoded(const Text& document, TextView name) {
    XmlNode root(document, texts::kDocumentTag);
    return root.getAttributeDecoded(name, texts::kAttributeModeEncoded, u"", texts::kProgramVersion);
  }
};

TEST_F(DocumentTextWriterTest, EmptyScoreIsTheFrameAlone) {
  const std::array<Text, texts::kDocumentTextCount> noTexts;
  IndexTable index;
  TextBlockList blocks;
  ElementBuilder rows;
  ElementReader bars(*state_, rows, *hub_);
  const Text document = DocumentTextWriter::write({noTexts, u"", u"", 210, 297}, index, blocks, rows, bars);
  EXPECT_EQ(document,
            u"<document version=\"1.6\" docText0=\"\" docText1=\"\" docText2=\"\" docText3=\"\" docText4=\"\""
            u" docText5=\"\" barDefaults=\"\" timeSignature=\"\" docText8=\"\" settingsLine=\"\""
            u" pageAreas=\"\" paperWidth=\"210\" paperHeight=\"297\">\n"
            u"<indexlist>\n</indexlist>\n"
            u"<blocklist>\n</blocklist>\n"
            u"<rowlist>\n</rowlist>\n"
            u"</document>\n");
  expectWellFormed(document);
}

TEST_F(DocumentTextWriterTest, MarkupInTheTextsKeepsTheHeaderOnOneLine) {
  const std::vector<Text> hostile = {u"a \"quoted\" title", u"<b>bold</b>", u"this & that", u"two\nlines",
                                     u"\"<&\n>'"};
  engine_->setPageArea(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0);
  for (std::size_t i = 0; i < hostile.size(); ++i) {
    SCOPED_TRACE(toUtf8(hostile[i]));
    engine_->change([&](ScoreDocument& doc) {
      for (std::size_t t = 0; t < texts::kDocumentTextCount; ++t) doc.docTexts[t] = hostile[i];
    });
    const Text document = engine_->serialiseState();
    const Text header = headerLine(document);
    EXPECT_EQ(header.find(u"<", 1), Text::npos);
    EXPECT_NE(header.find(u" paperHeight=\"297\">\n"), Text::npos);
    for (std::size_t t = 0; t < texts::kDocumentTextCount; ++t) {
      EXPECT_EQ(decoded(document, texts::kDocumentTextKeys[t]), hostile[i]);
    }
    expectWellFormed(document);
  }
}

// The text made as UTF-8 a bar at a time, which saves and autosaves write, is the program
// text encoded, whatever the texts hold.
TEST_F(DocumentTextWriterTest, TheUtf8TextIsTheProgramTextEncoded) {
  const std::vector<Text> titles = {u"", u"plain", u"\u00C9tude \U0001F3B5 \u4E2D", u"<&>\"\n"};
  for (const Text& title : titles) {
    SCOPED_TRACE(toUtf8(title));
    engine_->change([&](ScoreDocument& doc) { doc.docTexts[0] = title; });
    ASSERT_GT(engine_->read([](const ScoreDocument& doc) { return doc.root.getPartCount(); }), 1);
    EXPECT_EQ(engine_->serialiseStateUtf8(), toUtf8(engine_->serialiseState()));
  }
}

TEST_F(DocumentTextWriterTest, ScoreWithAreasKeepsItsRowsAndReadsBack) {
  engine_->setPageArea(297.0f, 210.0f, 10.0f, 10.0f, 10.0f, 10.0f, 0);
  engine_->setPageArea(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0);
  engine_->change([](ScoreDocument& doc) { doc.areas.at(0).setSubArea(u"even", 1.0f, 2.0f, 3.0f, 4.0f); });
  const Text document = engine_->serialiseState();

  // The row list is kept with the current paper before the areas are written.
  const Text areas = decoded(document, texts::kPageAreasKey);
  engine_->change([&areas](ScoreDocument& doc) {
    const AreaRecord& current = doc.areas.getOrCreateArea(210, 297);
    EXPECT_EQ(current.rowList, numbers::formatInt(doc.rows.getItem(0)->id) + u"!" +
                                   numbers::formatInt(doc.rows.getItem(1)->id) + u"!");
    EXPECT_EQ(areas, doc.areas.at(0).writeText() + u"@" + doc.areas.at(1).writeText() + u"@");
  });
  EXPECT_EQ(decoded(document, texts::kSettingsLineKey), settings_->toText());
  XmlNode root(document, texts::kDocumentTag);
  EXPECT_EQ(root.getAttribute(texts::kPaperWidthAttribute), u"210");
  EXPECT_EQ(root.getAttribute(texts::kDocumentVersionAttribute), texts::kProgramVersion);

  // The sections in order, then every bar, then the end.
  const std::size_t index = document.find(u"\n<indexlist>\n</indexlist>\n<blocklist>\n");
  const std::size_t rowsAt = document.find(u"</blocklist>\n<rowlist>\n<row ");
  const std::size_t barsAt = document.find(u"</rowlist>\n<bar");
  EXPECT_EQ(index, headerLine(document).size() - 1);
  EXPECT_LT(index, rowsAt);
  EXPECT_LT(rowsAt, barsAt);
  std::size_t bars = 0;
  for (std::size_t at = document.find(u"\n<bar"); at != Text::npos; at = document.find(u"\n<bar", at + 1))
    ++bars;
  EXPECT_EQ(bars, static_cast<std::size_t>(kBarCount));
  EXPECT_TRUE(document.ends_with(u">\n</document>\n"));
  expectWellFormed(document);
}

}  // namespace
}  // namespace vexnor
