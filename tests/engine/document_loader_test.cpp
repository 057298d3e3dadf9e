// Reading documents: what the loader refuses and why, with the open score
// left as it was; the page size a document brings; and write, load, write
// giving the same text for documents with every kind of record.
#include "engine/document_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/document_difference.h"
#include "engine/document_fixture.h"
#include "engine/engine_texts.h"
#include "formats/musicxml/score_xml_importer.h"
#include "foundation/foundation_texts.h"
#include "foundation/text_helpers.h"
#include "model/document_body.h"
#include "model/document_body_text.h"
#include "model/document_settings.h"
#include "model/index_table.h"
#include "platform/crypto/crypto_texts.h"
#include "platform/crypto/encoding_helper.h"

namespace vexnor {
namespace {

using Reason = DocumentLoader::Reason;

constexpr char kTestKey[] = "0123456789abcdef";

class DocumentLoaderTest : public test_support::DocumentTest {
 protected:
  // A document of its own, unlike the open one: a title and two bars.
  Text otherDocument() {
    DocumentSettings settings(*state_);
    ScoreEngine engine(*state_, settings, *registry_, {}, clock_);
    engine.newDocument();
    engine.change([](ScoreDocument& doc) { doc.docTexts[0] = u"Other"; });
    engine.insertBar(1);
    return engine.serialiseState();
  }
  static Text replaced(TextView text, TextView from, TextView to) {
    return TextHelpers::replaceAll(text, from, to);
  }
  // The document with its index section moved behind the bars.
  static Text indexSectionLast(const Text& document) {
    const std::size_t start = document.find(texts::kIndexSectionOpening);
    const std::size_t end =
        document.find(texts::kIndexSectionClosing) + Text(texts::kIndexSectionClosing).size();
    Text moved = document.substr(0, start) + document.substr(end);
    moved.insert(moved.rfind(texts::kDocumentClosing), document.substr(start, end - start));
    return moved;
  }
  // The document without its bar elements.
  static Text withoutBars(const Text& document) {
    const std::size_t first = document.find(u"\n<bar") + 1;
    const std::size_t closing = document.rfind(texts::kDocumentClosing);
    return document.substr(0, first) + document.substr(closing);
  }
};

TEST_F(DocumentLoaderTest, RefusedFilesLeaveTheOpenScoreAndSayWhy) {
  const Text document = otherDocument();
  std::optional<Text> encrypted = EncodingHelper::encryptText(fromUtf8(kTestKey), document);
  std::optional<Text> encryptedEmpty = EncodingHelper::encryptText(fromUtf8(kTestKey), u"");
  ASSERT_TRUE(encrypted && encryptedEmpty);
  const Text version = Text(u"version=\"") + texts::kProgramVersion + u"\"";
  const Text newer = replaced(document, version, u"version=\"1.61\"");
  std::optional<Text> encryptedNewer = EncodingHelper::encryptText(fromUtf8(kTestKey), newer);
  ASSERT_TRUE(encryptedNewer);
  struct Case {
    const char* name;
    std::optional<Text> content;  // none: no file
    Reason reason;
  };
  const std::vector<Case> cases = {
      {"a missing file", std::nullopt, Reason::kMissingFile},
      {"10 characters", u"<document\n", Reason::kTooShort},
      {"11 characters with the right start go on", u"<document>\n", Reason::kUnreadableVersion},
      {"a wrong start", u"<?xml version=\"1.0\"?>\n" + document, Reason::kWrongStart},
      {"a wrapped body that decrypts", texts::kWrappedDocumentPrefix + *encrypted, Reason::kNone},
      {"a wrapped body that decrypts to nothing", texts::kWrappedDocumentPrefix + *encryptedEmpty,
       Reason::kEmptyWrapped},
      {"a wrapped body that does not decrypt", Text(texts::kWrappedDocumentPrefix) + u"AAAAAAAAAAAAAAAA",
       Reason::kEmptyWrapped},
      {"a newer version", newer, Reason::kNewerVersion},
      // Two-byte characters, one of them across the end of the first block read.
      {"a newer version past the first block of the file",
       replaced(document, version, u"pad=\"" + Text(3000, u'\u00e9') + u"\" version=\"1.61\""),
       Reason::kNewerVersion},
      {"a wrapped newer version", texts::kWrappedDocumentPrefix + *encryptedNewer, Reason::kNewerVersion},
      {"the same version as a number", replaced(document, version, u"version=\"1.60\""), Reason::kNone},
      {"a version that is no number", replaced(document, version, u"version=\"new\""),
       Reason::kUnreadableVersion},
      {"the index section last", indexSectionLast(document), Reason::kNoBar},
      {"no bar element", withoutBars(document), Reason::kNoBar},
      {"cut short inside a bar", document.substr(0, document.rfind(u"</bar>")), Reason::kIncomplete},
      {"cut short inside the root's end tag", document.substr(0, document.rfind(u"</document>") + 5),
       Reason::kIncomplete},
      {"the document itself", document, Reason::kNone},
  };
  test_support::ScopedVariable key(texts::kDocumentKeyVariable, kTestKey);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const Text path = pathOf("case.vxd");
    std::filesystem::remove(toUtf8(path));
    if (c.content) writeBytes(path, toUtf8(*c.content));
    engine_->markChanged();
    const Text before = engine_->serialiseState();

    // The check reads the file only as far as the root's start tag.
    const bool pastTheHead = c.reason == Reason::kNoBar || c.reason == Reason::kIncomplete;
    EXPECT_EQ(DocumentLoader::checkFile(path), pastTheHead ? Reason::kNone : c.reason);
    DocumentLoader loader(*state_);
    const int code = loader.load(*engine_, path, 0, -1, -1);
    EXPECT_EQ(loader.reason(), c.reason);
    EXPECT_EQ(code, DocumentLoader::codeOf(c.reason));
    if (c.reason == Reason::kNone) {
      EXPECT_SAME_DOCUMENT(engine_->serialiseState(), document);
      continue;
    }
    EXPECT_EQ(code, c.reason == Reason::kMissingFile    ? DocumentLoader::kMissingFile
                    : c.reason == Reason::kNewerVersion ? DocumentLoader::kNewerVersion
                                                        : DocumentLoader::kNotDocument);
    EXPECT_FALSE(loader.emptiedEngine());
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
    EXPECT_TRUE(engine_->isModified());
  }
}

// The document with copies of its first element of the tag after it.
Text withCopies(const Text& document, TextView tag, std::size_t count) {
  const Text opening = Text(u"\n<") + Text(tag) + u" ";
  const std::size_t start = document.find(opening) + 1;
  const std::size_t lineEnd = document.find(u'\n', start);
  // An empty element stands on its line; one with children ends at its end tag.
  const bool empty = document.compare(lineEnd - 2, 2, u"/>") == 0;
  const std::size_t end =
      empty ? lineEnd + 1 : document.find(u'\n', document.find(Text(u"</") + Text(tag) + u">", start)) + 1;
  const Text element = document.substr(start, end - start);
  Text copies;
  copies.reserve(element.size() * count);
  for (std::size_t i = 0; i < count; ++i) copies += element;
  return document.substr(0, end) + copies + document.substr(end);
}

TEST_F(DocumentLoaderTest, ADocumentOfMoreThanTenThousandBarsOpensWhole) {
  constexpr std::size_t kBars = 10'050;
  // The other document holds two bars.
  const Text document = withCopies(otherDocument(), u"bar", kBars - 2);
  DocumentLoader loader(*state_);
  ASSERT_EQ(loader.loadText(*engine_, document, 0, -1, -1), DocumentLoader::kLoaded);
  EXPECT_EQ(barCount(), static_cast<int>(kBars));
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), document);
}

TEST_F(DocumentLoaderTest, ADocumentTooLargeForMemoryIsRefusedAndTheScoreStays) {
  const Text document = otherDocument();
  struct Case {
    const char* name;
    std::function<void(const Text& path)> write;
  };
  const std::vector<Case> cases = {
      {"more cells than the reader makes: many rows times many bars",
       [&](const Text& path) {
         const Text manyRows = withCopies(document, texts::kRowTag, 2'000);
         writeBytes(path, toUtf8(withCopies(manyRows, u"bar", texts::kMostDocumentCells / 2'000)));
       }},
      {"a file past the largest document",
       [&](const Text& path) {
         writeBytes(path, toUtf8(document));
         std::filesystem::resize_file(toUtf8(path), texts::kLargestDocumentBytes + 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const Text path = pathOf("large.vxd");
    c.write(path);
    engine_->markChanged();
    const Text before = engine_->serialiseState();
    DocumentLoader loader(*state_);
    EXPECT_EQ(loader.load(*engine_, path, 0, -1, -1), DocumentLoader::kNotDocument);
    EXPECT_EQ(loader.reason(), Reason::kTooLarge);
    EXPECT_FALSE(loader.emptiedEngine());
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
    std::filesystem::remove(toUtf8(path));
  }
}

TEST_F(DocumentLoaderTest, ThePaperComesFromTheRootOrTheDefault) {
  const Text document = otherDocument();
  const Text sizes = u" paperWidth=\"210\" paperHeight=\"297\"";
  struct Case {
    const char* name;
    Text attributes;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {"both sizes", u" paperWidth=\"297\" paperHeight=\"210\"", 297, 210},
      {"no sizes: the default paper", u"", 210, 297},
      {"a size that is no whole number", u" paperWidth=\"29.7\" paperHeight=\"250\"", 210, 250},
      {"a size of none", u" paperWidth=\"0\" paperHeight=\"-4\"", 210, 297},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const Text path = pathOf("paper.vxd");
    writeBytes(path, toUtf8(replaced(document, sizes, c.attributes)));
    DocumentLoader loader(*state_);
    ASSERT_EQ(loader.load(*engine_, path, 0, -1, -1), DocumentLoader::kLoaded);
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_EQ(doc.paperWidthMm, c.width);
      EXPECT_EQ(doc.paperHeightMm, c.height);
    });
    // The renderer draws on the area record of that paper.
    ASSERT_NE(engine_->read([](const ScoreDocument& doc) { return doc.renderer.pageArea; }), nullptr);
    engine_->read([&](const ScoreDocument& doc) {
      EXPECT_FLOAT_EQ(doc.renderer.paperWidthMm, static_cast<float>(c.width));
    });
  }
}

TEST_F(DocumentLoaderTest, ATextInMemoryReadsAsTheFileHoldingIt) {
  const Text document = otherDocument();
  std::optional<Text> encrypted = EncodingHelper::encryptText(fromUtf8(kTestKey), document);
  ASSERT_TRUE(encrypted);
  const Text version = Text(u"version=\"") + texts::kProgramVersion + u"\"";
  struct Case {
    const char* name;
    Text content;
  };
  const std::vector<Case> cases = {
      {"the document", document},
      {"a wrapped document", texts::kWrappedDocumentPrefix + *encrypted},
      {"no line end after the root", document.substr(0, document.find_last_not_of(u"\n") + 1)},
      {"a newer version", replaced(document, version, u"version=\"1.61\"")},
      {"a wrong start", u"<?xml version=\"1.0\"?>\n" + document},
      {"no bar element", withoutBars(document)},
      {"too short", u"<document\n"},
  };
  test_support::ScopedVariable key(texts::kDocumentKeyVariable, kTestKey);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const Text path = pathOf("memory.vxd");
    writeBytes(path, toUtf8(c.content));
    DocumentLoader fromFile(*state_);
    const int fileCode = fromFile.load(*engine_, path, 0, -1, -1);
    const Text readFromFile = engine_->serialiseState();

    SetUp();
    const Text before = engine_->serialiseState();
    DocumentLoader fromText(*state_);
    EXPECT_EQ(fromText.loadText(*engine_, c.content, 0, -1, -1), fileCode);
    EXPECT_EQ(fromText.reason(), fromFile.reason());
    EXPECT_EQ(fromText.emptiedEngine(), fromFile.emptiedEngine());
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(),
                         fileCode == DocumentLoader::kLoaded ? readFromFile : before);
  }
}

class RoundTripTest : public test_support::DocumentTest {
 protected:
  // Replaces the open score by the body text's blocks, rows and bars.
  void takeBody(TextView body) {
    engine_->clearDocument();
    engine_->change([&](ScoreDocument& doc) {
      DocumentBodyText(doc.textBlocks, doc.rows, doc.root)
          .read(body, texts::kProgramVersion, *state_, engine_->backSurface(), {});
    });
  }
  // Writes the score, opens what was written and writes again.
  void expectSameAfterLoading() {
    const Text path = pathOf("round-trip.vxd");
    ASSERT_TRUE(engine_->saveDocument(path));
    const Text written = engine_->serialiseState();
    expectWellFormedFile(path);
    ASSERT_EQ(engine_->loadDocument(path), DocumentLoader::kLoaded);
    EXPECT_SAME_DOCUMENT(engine_->serialiseState(), written);
  }
};

TEST_F(RoundTripTest, EveryKindOfRecordReadsBackToTheSameText) {
  test_support::DocumentBody body(*state_, *hub_);
  test_support::fillSampleDocument(body, 30);
  takeBody(body.write());
  ASSERT_EQ(barCount(), 30);
  // Line index entries of two papers, with pieces, counts and numbers (an
  // entry without a number text reads back with the filler as its number).
  engine_->change([](ScoreDocument& doc) {
    doc.indexTable.setEntryAttributes(210, 297, 0, 3, 0, u"count=4;piece=25;number=0");
    doc.indexTable.setEntryAttributes(210, 297, 2, -12, 1, u"number=1.5;piece=7");
    doc.indexTable.setEntryAttributes(297, 210, 0, 1, 0, u"count=2;number=3");
  });
  // Two papers with their areas; texts that markup or line ends could break.
  engine_->setPageArea(297.0f, 210.0f, 12.0f, 13.0f, 14.0f, 15.0f, 0);
  engine_->setPageArea(210.0f, 297.0f, 20.0f, 21.0f, 22.0f, 23.0f, 0);
  engine_->change([](ScoreDocument& doc) {
    doc.docTexts[0] = u"Title \"quoted\" & <b>bold</b>";
    doc.docTexts[1] = u"two\nlines; with = inside";
    doc.docTexts[2] = u"\u00c9tude \u6f22\u5b57";
    doc.settings.value8 = 60;
    // A first bar that is not on the default time signature keeps its own.
    doc.root.applyBarPropertiesText(0, -1, Text(texts::kBarKeyTime) + texts::kListKeySeparator + u"3/4");
  });
  ASSERT_EQ(engine_->read([](const ScoreDocument& doc) { return doc.indexTable.allEntries().size(); }), 3u);
  expectSameAfterLoading();
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.root.getPart(0)->timeSignature.text, u"3/4");
    EXPECT_EQ(doc.indexTable.allEntries().size(), 3u);
    EXPECT_EQ(doc.docTexts[1], u"two\nlines; with = inside");
  });
}

TEST_F(RoundTripTest, AnImportedScoreReadsBackToTheSameText) {
  ScoreXmlImporter importer(*hub_, *state_);
  ASSERT_TRUE(importer.importFile(fromUtf8(VEXNOR_TEST_DATA "/musicxml/synth-8.xml")).converted());
  importer.buildElementGroups();
  takeBody(importer.documentText());
  ASSERT_EQ(barCount(), 8);
  expectSameAfterLoading();
  EXPECT_EQ(barCount(), 8);
}

TEST_F(RoundTripTest, AStoredScoreOpenedAndSavedTwiceGivesTheSameFile) {
  ASSERT_EQ(engine_->loadDocument(fromUtf8(VEXNOR_TEST_DATA "/app/melody.vxa")), DocumentLoader::kLoaded);
  const Text first = pathOf("first.vxd");
  const Text second = pathOf("second.vxd");
  ASSERT_TRUE(engine_->saveDocument(first));
  ASSERT_EQ(engine_->loadDocument(first), DocumentLoader::kLoaded);
  ASSERT_TRUE(engine_->saveDocument(second));
  const std::string written = readBytes(first);
  ASSERT_FALSE(written.empty());
  EXPECT_TRUE(readBytes(second) == written);
}

}  // namespace
}  // namespace vexnor
