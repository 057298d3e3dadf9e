/*
 * Measures the runs of grace events in a cell in one walk and gives each run to a neighbouring
 * main event. Events with zeroDuration 1 gather for the next main event, those with 2 for the
 * previous one, and a main event (0) is where open groups are handed over.
 */
#include "model/bar_grace_groups.h"

#include <algorithm>

#include "layout/element_painter.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

constexpr float kGraceSizeRatio = 0.7f;

// The grace events gathered on one side of a main event.
struct GraceGroup {
  float totalWidth = 0.0f;
  float offset = 0.0f;
  // True while every member shows the default text; handed to the main
  // event as the suppress flag of its fixed grace symbol.
  bool defaultText = true;

  // The group's width is the sum of its members' room, but its offset is the largest single one:
  // at size 50, stack heights 40 and 20 give 14 and 7, so 14 is kept.
  void add(const LayoutNode& grace, float sizePercent) {
    const ElementPainter* main = grace.mainPart;
    float room = grace.width + grace.headExtent2;
    if (main != nullptr) room = room + main->links(2).totalWidth + main->links(3).totalWidth;
    totalWidth = totalWidth + room;
    offset = std::max(offset, kGraceSizeRatio * sizePercent * grace.flagStackHeight / 100.0f);
    if (main == nullptr || main->nameText != texts::kDefaultGlyphText) defaultText = false;
  }
  bool isOpen() const { return totalWidth > 0.0f; }
  int suppress() const { return defaultText ? 1 : 0; }
};

}  // namespace

void BarGraceGroups::place(ElementRecord& cell, float sizePercent) {
  GraceGroup before;
  GraceGroup after;
  LayoutNode* previousMain = nullptr;
  const auto closeAfter = [&] {
    if (!after.isOpen() || previousMain == nullptr) return;
    previousMain->setSubObjectTwoValues(after.suppress(), after.totalWidth,
                                        previousMain->stemBase + after.offset);
    after = GraceGroup();
  };
  for (const auto& owned : cell.events) {
    LayoutNode& event = *owned;
    if (event.zeroDuration == 1) {
      before.add(event, sizePercent);
    } else if (event.zeroDuration == 2) {
      after.add(event, sizePercent);
    } else if (event.zeroDuration == 0) {
      if (before.isOpen()) {
        event.setSubObjectOneValues(before.suppress(), before.totalWidth, event.stemBase + before.offset);
        before = GraceGroup();
      }
      // The after group belongs to the main event before this one, so it must be closed before
      // previousMain moves on.
      closeAfter();
      previousMain = &event;
    }
  }
  closeAfter();
}

}  // namespace vexnor
