// Deleting bars, rows and text blocks through the engine's queue: rows 0 and
// 1 of the small score are single rows, rows 2 to 5 a four-row group.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/edit_record.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/whole_score_fixture.h"
#include "foundation/numbers.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/item_record.h"

namespace vexnor {
namespace {

using test_support::WholeScoreTest;

class DeleteTest : public WholeScoreTest {
 protected:
  void SetUp() override {
    WholeScoreTest::SetUp();
    engine_->insertRowGroup(1, Text(texts::kGroupAfterPrefix) + texts::kNumberedGroupKind, u"");
    engine_->change([](ScoreDocument& doc) {
      for (int b = 0; b < kBarCount; ++b) {
        doc.root.getPart(b)->addNodeDefault(2, ElementOps::kAppend, 0, 0, 0, 0, 0, u"x", Text(), doc.rows);
      }
      doc.history.clear();
    });
    layOut();
  }
  void post(TextView kind) {
    engine_->postMessage(ScoreEngine::kDeleteSelectionCode, Text(kind),
                         Text(u"key") + texts::kDeletionModeSeparator + u"2");
    engine_->turn();
  }
  int blockCount() {
    return engine_->read([](const ScoreDocument& doc) { return doc.textBlocks.size(); });
  }
  // Selects plain blocks k of the given blocks appended after the rows' own.
  void selectPlainBlocks(std::vector<int> ks) {
    plainBase_ = engine_->change([&](ScoreDocument& doc) {
      const int base = doc.textBlocks.size();
      for (int k = 0; k < 8; ++k) {
        doc.textBlocks.insertBlock(doc.textBlocks.size(), 0, u"", u"text=block" + numbers::formatInt(k));
      }
      // As an area selection adds them: no entry toggles another off.
      doc.selection.modeText = texts::kBulkModeText;
      for (int k : ks) doc.selection.togglePath(kUnset, kUnset, kUnset, kUnset, base + k);
      doc.selection.modeText.clear();
      return base;
    });
  }
  int plainBase_ = 0;
  EditKind newestKind() {
    return engine_->read([](const ScoreDocument& doc) { return doc.history.newestRecord().kind; });
  }
  std::vector<Text> blockTexts() {
    return engine_->read([](const ScoreDocument& doc) {
      std::vector<Text> out;
      for (int i = 0; i < doc.textBlocks.size(); ++i) out.push_back(doc.textBlocks.at(i)->templateText);
      return out;
    });
  }
  void togglePath(int block) {
    engine_->change(
        [&](ScoreDocument& doc) { doc.selection.togglePath(kUnset, kUnset, kUnset, kUnset, block); });
  }
  // The id of the four-row group's head, as the shift-group list names it.
  std::int64_t groupRowId() {
    return engine_->read([](const ScoreDocument& doc) { return doc.rows.getItem(2)->id; });
  }
};

TEST_F(DeleteTest, WhatEachSelectionDeletes) {
  struct Case {
    const char* name;
    std::function<void()> selectIt;
    const char16_t* kind;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"whole-bar scope on a one-bar score keeps the bar",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           for (int b = doc.root.getPartCount() - 1; b > 0; --b) doc.root.removePart(b);
         });
         select(0, 0, 1);
         engine_->selectWholeBar();
       },
       u"",
       [this] {
         EXPECT_EQ(barCount(), 1);
         EXPECT_EQ(historySize(), 0);
         ASSERT_EQ(selectionSize(), 1);
         engine_->read([&](const ScoreDocument& doc) {
           EXPECT_EQ(doc.selection.get(0)->barIndex, 0);
           EXPECT_EQ(doc.selection.get(0)->eventIndex, 1);
         });
       }},
      {"whole-bar scope deletes the anchor's bar",
       [this] {
         select(2, 0, 0);
         engine_->selectWholeBar();
       },
       u"",
       [this] {
         EXPECT_EQ(barCount(), kBarCount - 1);
         EXPECT_EQ(newestKind(), EditKind::kBarsDeleted);
       }},
      {"bars 1 and 3, highest first in one record",
       [this] {
         select(1, 0, kUnset);
         select(3, 1, kUnset);
       },
       texts::kSelectedBar,
       [this] {
         EXPECT_EQ(barCount(), kBarCount - 2);
         ASSERT_EQ(historySize(), 1);
         EXPECT_EQ(newestKind(), EditKind::kBarsDeleted);
         engine_->read([&](const ScoreDocument& doc) {
           EXPECT_EQ(doc.history.newestRecord().slots.barIndices, u"3\u001F1\u001F");
         });
       }},
      {"a cell entry deletes nothing when the kind names neither rows nor bars",
       [this] { select(1, 0, kUnset); }, u"other",
       [this] {
         EXPECT_EQ(barCount(), kBarCount);
         EXPECT_EQ(rowCount(), 6);
       }},
      {"a sub-row takes its whole group", [this] { select(1, 4, kUnset); }, texts::kSelectedRow,
       [this] {
         EXPECT_EQ(rowCount(), 2);
         ASSERT_EQ(historySize(), 1);
         EXPECT_EQ(newestKind(), EditKind::kRowsDeleted);
         engine_->read([](const ScoreDocument& doc) {
           for (int b = 0; b < doc.root.getPartCount(); ++b) EXPECT_EQ(doc.root.getPart(b)->cellCount(), 2);
         });
       }},
      {"a single row goes alone", [this] { select(1, 1, kUnset); }, texts::kSelectedRow,
       [this] { EXPECT_EQ(rowCount(), 5); }},
      {"whole-row scope",
       [this] {
         select(1, 0, 0);
         engine_->selectRowCells(false);
       },
       u"", [this] { EXPECT_EQ(rowCount(), 5); }},
      {"blocks 2 and 5",
       [this] {
         selectPlainBlocks({2, 5});
       },
       u"",
       [this] {
         EXPECT_EQ(blockCount(), plainBase_ + 6);
         ASSERT_EQ(historySize(), 1);
         EXPECT_EQ(newestKind(), EditKind::kBlocksDeleted);
         EXPECT_EQ(
             engine_->read(
                 [](const ScoreDocument& doc) { return doc.history.newestRecord().slots.blockIndices; }),
             numbers::formatInt(plainBase_ + 5) + u"\u001F" + numbers::formatInt(plainBase_ + 2) + u"\u001F");
         // The block before the last one removed is selected.
         ASSERT_EQ(selectionSize(), 1);
         engine_->read([&](const ScoreDocument& doc) {
           EXPECT_EQ(doc.selection.get(0)->textBlockIndex, plainBase_ + 1);
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    engine_->change([](ScoreDocument& doc) { doc.history.clear(); });
    c.selectIt();
    post(c.kind);
    c.check();
  }
}

TEST_F(DeleteTest, ANamedBlockStaysWithItsDocumentTextCleared) {
  const int block = engine_->change([](ScoreDocument& doc) {
    doc.docTexts[2] = u"Title";
    const int added = doc.textBlocks.insertBlock(doc.textBlocks.size(), 0, u"docText2", u"");
    doc.textBlocks.at(added)->templateText = u"Title";
    return added;
  });
  const int count = blockCount();
  togglePath(block);
  post(u"");
  EXPECT_EQ(blockCount(), count);
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.docTexts[2], texts::kBlankText);
    EXPECT_EQ(doc.textBlocks.at(block)->templateText, texts::kBlankText);
  });
  EXPECT_EQ(newestKind(), EditKind::kBlocksChanged);
  ASSERT_EQ(selectionSize(), 1);
  engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.selection.get(0)->textBlockIndex, block); });
}

TEST_F(DeleteTest, ARowsOwnBlockStaysAndTheRowLosesItsLabel) {
  const int block = engine_->read(
      [](const ScoreDocument& doc) { return doc.textBlocks.findBlockIndex(doc.rows.getItem(1)->id); });
  ASSERT_GE(block, 0);
  engine_->change([](ScoreDocument& doc) { doc.rows.setItemValue(1, u"name=Flute;"); });
  const int count = blockCount();
  const Text before = engine_->serialiseState();
  togglePath(block);
  post(u"");
  EXPECT_EQ(blockCount(), count);
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.rows.getItem(1)->name, texts::kBlankText);
    EXPECT_EQ(doc.selection.size(), 0);
  });
  undo();
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
}

TEST_F(DeleteTest, OneUndoGivesBackTheDocument) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char16_t* kind;
  };
  const std::vector<Case> cases = {
      {"two bars",
       [this] {
         select(1, 0, kUnset);
         select(3, 0, kUnset);
       },
       texts::kSelectedBar},
      {"a group with its blocks", [this] { select(1, 3, kUnset); }, texts::kSelectedRow},
      {"two plain blocks",
       [this] {
         selectPlainBlocks({2, 6});
       },
       u""},
      {"the shifting way",
       [this] {
         settings_->shiftGroups = u"," + numbers::formatInt(groupRowId()) + u",,";
         select(1, 2, kUnset);
       },
       texts::kSelectedBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    c.prepare();
    layOut();
    expectRoundTrip([&] { post(c.kind); });
  }
}

TEST_F(DeleteTest, TheShiftingWayMovesOnlyTheListedGroupsCells) {
  settings_->shiftGroups = u"," + numbers::formatInt(groupRowId()) + u",,";
  engine_->change([](ScoreDocument& doc) {
    doc.root.getPart(2)->addNodeDefault(2, ElementOps::kAppend, 0, 0, 0, 0, 0, u"y", Text(), doc.rows);
  });
  const int eventsOfBar2 = cell(2, 2).eventCount();
  select(1, 2, kUnset);
  post(texts::kSelectedBar);
  EXPECT_EQ(barCount(), kBarCount);
  // Row 2's cells moved one bar back; row 0's stayed.
  EXPECT_EQ(cell(1, 2).eventCount(), eventsOfBar2);
  EXPECT_EQ(cell(kBarCount - 1, 2).eventCount(), 0);
  EXPECT_EQ(cell(1, 0).eventCount(), 3);
  EXPECT_EQ(cell(kEmptyBar, 0).eventCount(), 0);
}

TEST_F(DeleteTest, DeleteRowAtSelectsTheRowAloneAndDeletesIt) {
  const std::int64_t id = engine_->read([&](const ScoreDocument& doc) { return doc.rows.getItem(1)->id; });
  engine_->deleteRowAt(1);
  EXPECT_EQ(rowCount(), 5);
  engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.rows.findIndexById(id), -1); });
  EXPECT_EQ(newestKind(), EditKind::kRowsDeleted);
}

}  // namespace
}  // namespace vexnor
