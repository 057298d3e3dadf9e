#include "model/element_reader.h"

#include <gtest/gtest.h>

#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/row_list_fixture.h"

namespace vexnor {
namespace {

class ElementReaderTest : public test_support::RowListTest {
 protected:
  void SetUp() override {
    RowListTest::SetUp();
    root_ = std::make_unique<ElementReader>(*state_, rows_, *hub_);
  }
  void TearDown() override {
    root_.reset();
    RowListTest::TearDown();
  }

  void appendRows(int count) {
    for (int i = 0; i < count; ++i) rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
  }

  std::unique_ptr<ElementReader> root_;
};

TEST_F(ElementReaderTest, NewBarHasOneCellPerRowAndTheCellWidth) {
  appendRows(3);
  EXPECT_EQ(root_->insertPart(ElementReader::kAppend, u"3/4"), 0);
  const ElementOps* bar = root_->getPart(0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->cellCount(), 3);
  EXPECT_EQ(bar->width, 200.0f);
  EXPECT_EQ(bar->measureLength, 384);
}

TEST_F(ElementReaderTest, InsertPositionsAppendFrontAndClamp) {
  struct Case {
    int position;
    int expected;
  };
  for (const Case c : {Case{ElementReader::kAppend, 2}, Case{ElementReader::kFront, 0}, Case{-7, 0},
                       Case{99, 2}, Case{1, 1}}) {
    root_->clearParts();
    root_->insertPart(ElementReader::kAppend, u"4/4");
    root_->insertPart(ElementReader::kAppend, u"4/4");
    EXPECT_EQ(root_->insertPart(c.position, u"2/4"), c.expected) << c.position;
    EXPECT_EQ(root_->getPart(c.expected)->measureLength, 256) << c.position;
  }
}

TEST_F(ElementReaderTest, TimeSignatureTextReadsUpToTheFirstSpace) {
  struct Case {
    TextView text;
    int measureLength;
  };
  for (const Case c : {Case{u"3/4 and more", 384}, Case{u"34", 512}, Case{u"3/x", 512}, Case{u"a/4", 512},
                       Case{u"6/8", 384}, Case{u"/4", 512}}) {
    root_->clearParts();
    root_->insertPart(ElementReader::kAppend, c.text);
    EXPECT_EQ(root_->getPart(0)->measureLength, c.measureLength) << toUtf8(c.text);
  }
}

TEST_F(ElementReaderTest, GetPartOutsideTheListIsNone) {
  root_->insertPart(ElementReader::kAppend, u"4/4");
  EXPECT_EQ(root_->getPart(-1), nullptr);
  EXPECT_EQ(root_->getPart(1), nullptr);
  EXPECT_NE(root_->getPart(0), nullptr);
}

TEST_F(ElementReaderTest, RemovePartKeepsTheLastBar) {
  root_->insertPart(ElementReader::kAppend, u"4/4");
  root_->insertPart(ElementReader::kAppend, u"3/4");
  root_->removePart(5);
  root_->removePart(-1);
  EXPECT_EQ(root_->getPartCount(), 2);
  root_->removePart(0);
  ASSERT_EQ(root_->getPartCount(), 1);
  EXPECT_EQ(root_->getPart(0)->measureLength, 384);
  root_->removePart(0);
  EXPECT_EQ(root_->getPartCount(), 1);
}

}  // namespace
}  // namespace vexnor
