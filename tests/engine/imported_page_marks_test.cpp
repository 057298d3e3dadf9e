// What an imported score shows on its pages besides its notes: the bar lines
// between the bars of every row, the opening time signature and the part
// names before the rows, for each importer that builds rows of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/document_fixture.h"
#include "foundation/path_text.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

class ImportedPageMarksTest : public test_support::DocumentTest {};

TEST_F(ImportedPageMarksTest, RowsShowBarLinesTheOpeningTimeSignatureAndTheirNames) {
  struct Case {
    const char* kind;
    fs::path file;
    std::vector<Text> names;
  };
  const fs::path data(VEXNOR_TEST_DATA);
  const Case cases[] = {
      {"XML", data / "musicxml" / "cases" / "multi-bar-rest.musicxml", {u"Oboe", u"Horn"}},
      {"TEXT", data / "textnotation" / "tab.abc", {u"Guitar"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    restart();
    overlay_.clear();
    engine_->postMessage(ScoreEngine::kImportCode, fromUtf8(c.kind), fromPath(c.file));
    turns(3);
    ASSERT_TRUE(overlay_.texts().empty()) << toUtf8(overlay_.texts().front());
    engine_->read([&c](const ScoreDocument& doc) {
      ASSERT_GE(doc.root.getPartCount(), 2);
      // Each head row's cell draws the line at both edges of every bar.
      for (int b = 0; b < doc.root.getPartCount(); ++b) {
        ElementOps& bar = *doc.root.getPart(b);
        for (int r = 0; r < bar.cellCount(); ++r) {
          const ItemRecord* row = doc.rows.getItem(r);
          if (row->kind != ItemRecord::kHeadKind) continue;
          EXPECT_GE(bar.getRecord(r)->getHeaderNumber(row), 1) << "bar " << b << " row " << r;
        }
      }
      // The opening time signature takes room; the same one in the next bar does not.
      EXPECT_GT(doc.root.getPart(0)->timeSignatureColumn, 0.0f);
      EXPECT_EQ(doc.root.getPart(1)->timeSignatureColumn, 0.0f);
      // The page layout gives the first bar's cells the names shown before the rows.
      std::vector<Text> shown;
      ElementOps& first = *doc.root.getPart(0);
      for (int r = 0; r < first.cellCount(); ++r) {
        if (!first.getRecord(r)->nameText.empty()) shown.push_back(first.getRecord(r)->nameText);
      }
      EXPECT_EQ(shown, c.names);
    });
  }
}

}  // namespace
}  // namespace vexnor
