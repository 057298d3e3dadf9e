// What the import step builds from each Guitar Pro 6 fixture, as the document text the engine
// saves, stored beside the fixture: a change to how the import builds its score shows any
// difference in the score, named by its first differing line. VEXNOR_UPDATE_GOLDEN=1 writes the
// stored texts again (read each difference before committing it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/document_difference.h"
#include "engine/document_fixture.h"
#include "engine/gpx_score_xml.h"
#include "engine/score_engine.h"
#include "foundation/text.h"

namespace vexnor {
namespace {

namespace g = gp6_test;

// Ids are made from the clock as a score is imported: each run of twelve digits or more reads
// as one mark, so that the text does not depend on when the test ran.
Text withoutIds(const Text& text) {
  constexpr std::size_t kIdDigits = 12;
  Text out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t digits = 0;
    while (i + digits < text.size() && text[i + digits] >= u'0' && text[i + digits] <= u'9') ++digits;
    if (digits >= kIdDigits) {
      out += u'#';
      i += digits;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class GpxImportDocumentTest : public test_support::DocumentTest {};

TEST_F(GpxImportDocumentTest, EachFixtureBuildsItsStoredDocument) {
  const bool update = std::getenv("VEXNOR_UPDATE_GOLDEN") != nullptr;
  for (const char* name : {"import", "page", "silent", "slots", "voices"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string(VEXNOR_TEST_DATA) + "/gp6/" + name;
    // The compressed form, as files of the kind are stored.
    const g::Bytes file =
        g::compress(g::storedContainer({{"score.gpif", g::bytesOf(readFile(base + ".gpif"))}}));
    const Text path = pathOf(std::string(name) + ".gpx");
    writeBytes(path, std::string(file.begin(), file.end()));
    ASSERT_TRUE(engine_->runImport(u"gpx", path));
    // From the second line: the header's settings and page areas are encoded whole, ids and all.
    const Text saved = engine_->serialiseState();
    const Text document = withoutIds(saved.substr(std::min(saved.find(u'\n'), saved.size())));
    const std::string stored = base + ".document.txt";
    if (update) {
      std::ofstream(stored, std::ios::binary) << toUtf8(document);
      continue;
    }
    const std::string expected = readFile(stored);
    ASSERT_FALSE(expected.empty()) << "no stored document " << stored;
    EXPECT_SAME_DOCUMENT(document, fromUtf8(expected));
  }
  if (update) GTEST_SKIP() << "wrote the stored documents";
}

}  // namespace
}  // namespace vexnor
