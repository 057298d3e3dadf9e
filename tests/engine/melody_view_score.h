// A one-staff melody on pages of 120 x 90 mm, shown in a view of 960 x 360
// pixels from (10, 5): the score the view's picture and redraw tests draw.
#pragma once

#include <memory>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"

namespace vexnor::test_support {

inline constexpr int kMelodyViewWidth = 960;
inline constexpr int kMelodyViewHeight = 360;
inline constexpr int kMelodyStaffHeads = 9;
inline constexpr float kMelodyHeadSize = 36.0f;

// The head text of a staff event on the given step.
inline Text melodyStaffHead(int step) {
  Text heads = u"_;_;_;_;_;_;_;_;_";
  heads[static_cast<std::size_t>(step) * 2] = u'o';
  return heads;
}

// The engine starts as the window starts it, on a new document, which the
// melody of `bars` bars then replaces; each staff cell also applies
// cellAttributes when there are any.
inline std::unique_ptr<ScoreEngine> makeMelodyViewEngine(CommonUtil& state, DocumentSettings& settings,
                                                         const FontRegistry& fonts, EngineWindow& window,
                                                         int dpi, int bars, TextView cellAttributes = {}) {
  auto engine =
      std::make_unique<ScoreEngine>(state, settings, fonts, ScoreEngine::Links{&window, nullptr, nullptr});
  state.viewWidth = kMelodyViewWidth;
  state.viewHeight = kMelodyViewHeight;
  const float mmPerPixel = 25.4f / static_cast<float>(dpi);
  EXPECT_TRUE(engine->backSurface().setSizeForState(state, kMelodyViewWidth * mmPerPixel,
                                                    kMelodyViewHeight * mmPerPixel));
  engine->initZoom();
  engine->clearDocument();
  engine->change([&](ScoreDocument& doc) {
    ElementBuilder& rows = doc.rows;
    const int staff = rows.insertDefaultItem(ElementBuilder::kAppend, doc.textBlocks);
    ItemRecord& row = *rows.getItem(staff);
    row.type = ItemRecord::kStaffType;
    row.clef = texts::kClefTreble;
    // The size of the heads added below (their parts' default), as a row's notes take its size.
    row.fontSize = kMelodyHeadSize;
    rows.renumberItems();
    row.applyFont(&engine->backSurface());
    const std::vector<int> melody = {2, 3, 4, 5, 6, 5, 4, 3};
    for (int b = 0; b < bars; ++b) {
      doc.root.insertPart(ElementReader::kAppend, u"4/4");
      ElementOps& bar = *doc.root.getPart(b);
      for (int i = 0; i < 4; ++i) {
        bar.addNode(staff, ElementOps::kAppend, 0, 0, 0, 0, 0,
                    melodyStaffHead(melody[static_cast<std::size_t>(b + i) % melody.size()]), Text(), rows,
                    kMelodyStaffHeads);
      }
      if (!cellAttributes.empty()) bar.getRecord(staff)->applyAttributes(Text(cellAttributes), &row, false);
      bar.layout(rows);
    }
  });
  engine->setPageArea(120.0f, 90.0f, 10.0f, 10.0f, 10.0f, 10.0f, 0);
  engine->editView([](ScoreEngine::ViewState& v) {
    v.viewX = 10.0f;
    v.viewY = 5.0f;
  });
  return engine;
}

}  // namespace vexnor::test_support
