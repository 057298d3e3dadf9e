// The note-name lines of a staff or tablature row on one line: every event's n-th note
// name adds its extent to group n, and the line painter draws each extent as one line.
#include "foundation/unit_helpers.h"
#include "layout/element_painter.h"
#include "layout/layout_line.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

// Event kinds that take no extent of their own: a text event, and a chord-name event.
constexpr int kTextEventKind = 4;
constexpr int kNamedEventKind = 3;

bool isNoteName(const ElementPainter& part) { return part.kind == 2 || part.kind == 3; }

// A note name that stands for itself: not a rest, a held note or a counted note.
bool namesOwnPitch(const ElementPainter& part) {
  return part.countValue() == 0 && part.nameText != texts::kRestText &&
         part.nameText.find(texts::kContinuationText) == Text::npos &&
         part.nameText.find(texts::kCountMarker) == Text::npos;
}

// A tablature string with no fret in this event: its line runs on through the event.
bool isOpenString(const ElementPainter& part) {
  return part.nameText.empty() || part.nameText == texts::kPlaceholderHeadText;
}

// The left edge of the event's main part; none when the event has no parts.
const ElementPainter* mainPartOf(LayoutNode& node) {
  node.findMainPart();
  return node.mainPart != nullptr ? node.mainPart : node.getPart(node.mainPartIndex);
}

}  // namespace

void LayoutLine::drawContent(ElementReader& reader, const ElementBuilder& rows, const CommonUtil& appState,
                             int row, bool highlight) {
  LinePainterSlot* rowSlot = slot(row);
  if (rowSlot == nullptr) return;
  BoxGroupList& groups = rowSlot->boxGroups;
  groups.strokeWidth = UnitHelpers::thinLineWidth(appState);
  const ItemRecord* item = rows.getItem(row);
  if (item == nullptr || !ItemRecord::isNegativeType(item->type)) return;

  const bool staff = item->type == ItemRecord::kStaffType;
  // Rows of the current version merge their extents; the others cut their note names out.
  const bool merge = item->sequence == 0;
  const bool current = item->isShownFor(highlight);
  float carriedX = 0.0f;
  float previousStart = 0.0f;
  bool firstEvent = true;
  for (int i = firstIndex; i <= lastIndex && i < reader.getPartCount(); ++i) {
    ElementOps& bar = *reader.getPart(i);
    ElementRecord* cell = bar.getRecord(row);
    if (cell == nullptr) return;
    const float x0 = firstEvent ? bar.openingGroup.lastLineBox.x2 : carriedX;
    const int eventCount = static_cast<int>(cell->events.size());
    float next = x0;
    for (int j = 0; j < eventCount; ++j) {
      LayoutNode& node = *cell->events[static_cast<std::size_t>(j)];
      const ElementPainter* main = mainPartOf(node);
      if (main == nullptr) return;
      next = bar.secondBox.x2;
      if (j + 1 < eventCount) {
        const ElementPainter* following = mainPartOf(*cell->events[static_cast<std::size_t>(j) + 1]);
        if (following == nullptr) return;
        next = following->bounds.x1;
      }
      const float here = main->bounds.x1;
      int n = 1;
      for (const auto& owned : node.parts) {
        const ElementPainter& part = *owned;
        if (!isNoteName(part)) continue;
        const float w = part.getScaledWidth();
        const float hh = part.kind == LayoutNode::kMainKind ? 0.0f : part.getScaledHeight();
        // Staff rows show every other note name's line, from the first.
        const bool visible = !staff || n % 2 == 1;
        float start = x0;
        if (current && node.eventKind != kTextEventKind) {
          if (!staff) {
            // A string stops before a fret (an open one, 0, too) and goes on after it; a
            // string without one, or held on, runs through the event.
            const bool fret =
                !isOpenString(part) && (namesOwnPitch(part) || part.nameText == texts::kRestText);
            start = fret ? part.bounds.x2 - w : here;
          } else if (namesOwnPitch(part)) {
            start = previousStart;
          }
        }
        if (staff) previousStart = start;
        const float y1 = part.bounds.y1 - hh;
        const float y2 = part.bounds.y2 - hh;
        if (merge) {
          // The bar's lead-in to its first event (on tablature in every bar, as a fret there
          // starts its string afresh).
          if (firstEvent || (!staff && j == 0)) groups.addBox(n, x0, y1, here, y2);
          groups.addBox(n, start, y1, next, y2);
        } else if (current && part.nameText != texts::kRestText && node.eventKind != kNamedEventKind) {
          groups.cutBox(n, part.bounds.x1 - w, y1, part.bounds.x2 - w, y2);
        }
        if (BoxGroup* g = groups.group(n)) g->visible = visible;
        ++n;
      }
    }
    carriedX = next;
    firstEvent = eventCount == 0;
  }
}

}  // namespace vexnor
