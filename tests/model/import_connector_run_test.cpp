#include "model/import_connector_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/document_state_fixture.h"
#include "model/element_record.h"

namespace vexnor {
namespace {

class ImportConnectorRunTest : public test_support::DocumentStateTest {
 protected:
  // A bar of three rows: the head row with two notes, an empty row, and a row
  // with two notes when the bar has content, else fillers.
  void addBar(bool content) {
    std::vector<std::unique_ptr<ElementRecord>> cells;
    for (int row = 0; row < 3; ++row) {
      auto cell = std::make_unique<ElementRecord>();
      cell->init(state_.get(), hub_.get());
      const bool notes = row == 0 || (row == 2 && content);
      for (int i = 0; i < 2; ++i) {
        cell->insertNode(0, ElementRecord::kAppend, 0, 0, 0, 0, 0, 0, notes ? u"5" : u"0", u"", 1);
      }
      cells.push_back(std::move(cell));
    }
    bars_.push_back(std::move(cells));
  }
  // The texts of one connector list of an event's main part.
  Text marks(int bar, int row, int event, int list) const {
    LayoutNode& node = *bars_[static_cast<std::size_t>(bar)][static_cast<std::size_t>(row)]
                            ->events[static_cast<std::size_t>(event)];
    node.findMainPart();
    const ConnectorPainter& links = list == 2 ? node.mainPart->links(2) : node.mainPart->links(3);
    Text out;
    for (int i = 0; i < links.size(); ++i) out += links.item(i)->text;
    return out;
  }

  std::vector<std::vector<std::unique_ptr<ElementRecord>>> bars_;
};

TEST_F(ImportConnectorRunTest, ARunOfBarsWithContentIsJoinedToItsHeadRowAtBothEnds) {
  for (bool content : {false, true, true, false, true}) addBar(content);
  ImportConnectorRun run(0);
  for (const auto& bar : bars_) run.addBar(bar);

  // The run's first bar: its first events.
  EXPECT_EQ(marks(1, 0, 0, 2), texts::kImportRunHeadStartText);
  EXPECT_EQ(marks(1, 2, 0, 2), texts::kImportRunContentStartText);
  // Its last bar, once the bar after it has no content: its last events.
  EXPECT_EQ(marks(2, 0, 1, 3), texts::kImportRunHeadEndText);
  EXPECT_EQ(marks(2, 2, 1, 3), texts::kImportRunContentEndText);
  // Nothing inside the run or before it; a run open at the end gets its start only.
  for (int bar : {0, 2, 3}) EXPECT_EQ(marks(bar, 0, 0, 2), u"") << bar;
  EXPECT_EQ(marks(1, 0, 1, 3), u"");
  EXPECT_EQ(marks(4, 0, 0, 2), texts::kImportRunHeadStartText);
  // The empty flags of the rows below were refreshed.
  EXPECT_TRUE(bars_[1][1]->isEmpty);
  EXPECT_FALSE(bars_[1][2]->isEmpty);
}

TEST_F(ImportConnectorRunTest, AHeadRowAtTheBottomHasNoContent) {
  addBar(true);
  addBar(false);
  ImportConnectorRun run(2);
  for (const auto& bar : bars_) run.addBar(bar);
  EXPECT_EQ(marks(0, 2, 0, 2), u"");
}

}  // namespace
}  // namespace vexnor
