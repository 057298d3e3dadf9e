// The edit history on a long score: row edits save every bar, so what they
// keep must grow with what they change, not with the score.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/document_difference.h"
#include "engine/edit_history.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "model/element_ops.h"
#include "model/element_reader.h"

namespace vexnor {
namespace {

class LongScoreHistoryTest : public test_support::EngineTest {
 protected:
  static constexpr int kLongBarCount = 2000;

  void SetUp() override {
    EngineTest::SetUp();
    engine_->change([](ScoreDocument& doc) {
      while (doc.root.getPartCount() < kLongBarCount) doc.root.insertPart(ElementReader::kAppend, u"4/4");
      for (int bar = 0; bar < kLongBarCount; ++bar) {
        ElementOps& target = *doc.root.getPart(bar);
        // Texts that differ from bar to bar, as a real score's do.
        for (int e = 0; e < 4; ++e) {
          const Text name = numbers::formatInt(bar * 4 + e);
          target.addNodeDefault(e % 2, ElementOps::kAppend, 0, 0, 0, 0, 0, name, Text(), doc.rows);
        }
        target.layout(doc.rows);
      }
    });
    layOut();
  }
  std::size_t barTextBytes() const {
    return engine_->read([](const ScoreDocument& doc) {
      std::size_t bytes = 0;
      for (int bar = 0; bar < doc.root.getPartCount(); ++bar)
        bytes += doc.root.getPart(bar)->toPropertyText().size() * sizeof(char16_t);
      return bytes;
    });
  }
};

TEST_F(LongScoreHistoryTest, FiftyRowEditsStayUnderTheByteLimitAndAllUndoExactly) {
  constexpr int kEdits = EditHistory::kCapacity;
  // Fifty copies of every bar would pass the limit.
  ASSERT_GT(barTextBytes() * kEdits, EditHistory::kDefaultByteLimit);
  const Text before = engine_->serialiseState();
  for (int edit = 0; edit < kEdits; ++edit) {
    // A copied row and an empty one in turn, each deleted again.
    if (edit % 2 == 1) {
      engine_->deleteRowAt(1);
    } else {
      engine_->change([](ScoreDocument& doc) { doc.selection.clear(); });
      select(edit, 0, -1);
      engine_->applyProperty(texts::kInsertRowKey, edit % 4 == 0 ? u"1" : u"3");
    }
  }
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.history.groupCount(), kEdits);
    EXPECT_LT(doc.history.bytes(), EditHistory::kDefaultByteLimit);
  });
  for (int edit = 0; edit < kEdits; ++edit) {
    engine_->change([](ScoreDocument& doc) {
      doc.history.undo(doc.root, doc.rows, doc.selection, doc.textBlocks, doc.indexTable);
    });
  }
  EXPECT_EQ(engine_->read([](const ScoreDocument& doc) { return doc.history.size(); }), 0);
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

}  // namespace
}  // namespace vexnor
