// The key-signature block's drawing: a staff row's accidentals, the key text
// of other rows, and the key text above the event where the key changes.
#include <algorithm>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/staff_geometry.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/label_block.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

// The lowest staff position of a conventional key signature of sharps and of
// flats on a clef; the accidentals of a key lie within seven steps from it
// (treble sharps F5 C5 G5 D5 A4 E5 B4, flats B4 E5 A4 D5 G4 C5 F4).
struct KeyWindow {
  const char16_t* clef;
  int sharps;
  int flats;
};
constexpr KeyWindow kKeyWindows[] = {
    {texts::kClefTreble, 3, 1},  {texts::kClefTrebleUp, 3, 1}, {texts::kClefTrebleDown, 3, 1},
    {texts::kClefBass, 1, -1},   {texts::kClefAlto, 2, 0},     {texts::kClefTenor, 2, 2},
    {texts::kClefSoprano, 2, 3},
};

// A cell's clef text is a clef name, optionally followed by a staff offset.
TextView clefName(TextView clef) {
  const std::size_t separator = clef.find(texts::kClefNameSeparator);
  return separator == TextView::npos ? clef : clef.substr(0, separator);
}

struct KeyEntry {
  Text glyph;
  int keyPosition = 0;
};

// The entries of an accidental list ("glyph,position;" each).
std::vector<KeyEntry> keyEntries(TextView accidentals) {
  std::vector<KeyEntry> out;
  for (const Text& entry : CommonUtil::split(accidentals, texts::kPropertyItemSeparator)) {
    const std::vector<Text> fields = CommonUtil::split(entry, texts::kKeyListSeparator);
    if (fields.size() < 2) continue;
    out.push_back({fields[0], CommonUtil::integerValue(fields[1]).value_or(0)});
  }
  return out;
}

// The width each accidental glyph advances by: that of the key's kind of glyph.
float glyphAdvance(GraphicsHub& graphics, TextView accidentals) {
  for (TextView glyph : {TextView(texts::kKeySharpGlyph), TextView(texts::kKeyFlatGlyph)}) {
    if (accidentals.find(glyph) != TextView::npos) return static_cast<float>(graphics.getTextWidth(glyph));
  }
  return static_cast<float>(graphics.getTextWidth(texts::kKeyNaturalGlyph));
}

float zoomOf(const ItemRecord& row) { return row.appState != nullptr ? row.appState->zoom.load() : 0.0f; }

// The event of the cell that starts at the position; none when none does.
const LayoutNode* eventAt(const ElementRecord& cell, int position) {
  int start = 0;
  for (int i = 0; i < cell.eventCount(); ++i) {
    const LayoutNode* node = cell.getNode(i);
    if (start == position) return node;
    start += node->effectiveDuration;
  }
  return nullptr;
}

}  // namespace

int LabelBlock::drawnStaffPosition(TextView clef, bool flats, int keyPosition) {
  int lowest = flats ? kKeyWindows[0].flats : kKeyWindows[0].sharps;
  for (const KeyWindow& window : kKeyWindows) {
    if (clefName(clef) == window.clef) lowest = flats ? window.flats : window.sharps;
  }
  // Key positions count down from 9, the bottom line, one octave's steps.
  const int staffPosition = 9 - keyPosition;
  return lowest + ((staffPosition - lowest) % 7 + 7) % 7;
}

void LabelBlock::drawStaffKey(GraphicsHub& graphics, const ItemRecord& row, ElementRecord& cell,
                              TextView newKey, TextView oldKey, float atX, float y) {
  BoxValue& anchor = cell.headerItemBox(ElementRecord::kKeyAnchorItem);
  anchor.reset();
  if (newKey.empty() || !shown || !(width > 0.0f)) return;
  fontName = row.fontSpec;
  fontSize = scale * row.fontSize;
  const float left = atX + offset;

  if (row.type == ItemRecord::kStaffType) {
    const StaffGeometry staff = StaffGeometry::around(y, row.lineHeight);
    const TextView clef = clefName(cell.headerText);
    const Text accidentals = keyChangeText(clef, oldKey, newKey);
    const std::vector<KeyEntry> entries = keyEntries(accidentals);
    graphics.pushFont(texts::kKeySymbolFontSpec, staff.glyphSize());
    if (!entries.empty()) {
      const float count = static_cast<float>(entries.size());
      float advance = glyphAdvance(graphics, accidentals);
      // Squeeze the glyphs together when they would not fit the block.
      const float share = (width - advance * count - zoomOf(row) * 1.5f) / count;
      if (share < 0.0f) advance = advance + share;
      // Naturals stand where the old key's accidentals stood.
      const bool oldFlats = accidentalsOf(clef, oldKey).find(texts::kKeyFlatGlyph) != Text::npos;
      float glyphX = left;
      for (const KeyEntry& entry : entries) {
        const bool flats =
            entry.glyph == texts::kKeyFlatGlyph || (entry.glyph == texts::kKeyNaturalGlyph && oldFlats);
        // An accidental's origin lies on the line or space it alters.
        graphics.drawText(entry.glyph, glyphX,
                          staff.positionY(drawnStaffPosition(clef, flats, entry.keyPosition)));
        glyphX = glyphX + advance;
      }
    }
    box.set(left, staff.top(), left + width, staff.bottom());
  } else {
    graphics.pushFont(texts::kKeyFontSpec, fontSize);
    const auto height = static_cast<float>(graphics.getFontHeight());
    drawKeyText(graphics, left, y + 0.4f * height, Text(texts::kKeyTextPrefix) + Text(newKey),
                texts::kKeyFontSpec);
    box.set(left, y - 0.6f * height, left + width, y + 0.4f * height);
  }
  anchor = box;
  graphics.popFont();
}

void LabelBlock::drawNumberedKey(GraphicsHub& graphics, ElementRecord& cell, TextView key) {
  BoxValue& anchor = cell.headerItemBox(ElementRecord::kKeyAnchorItem);
  anchor.reset();
  if (key.empty() || !shown || !(width > 0.0f)) return;
  const LayoutNode* event = eventAt(cell, position);
  if (event == nullptr || event->mainPart == nullptr) return;
  const BoxValue& reference = event->mainPart->bounds;

  graphics.pushFont(texts::kKeyFontSpec, fontSize);
  const float glyphWidth = static_cast<float>(graphics.getTextWidth(texts::kKeyReferenceGlyph));
  const float left = reference.x1 + ((reference.x2 - reference.x1) - glyphWidth) / 2.0f;
  float top = reference.y1 - lineHeight;
  // Above every part in the way; each raise may bring another part into the
  // way, and there are only so many parts.
  bool raised = true;
  while (raised) {
    raised = false;
    for (int i = 0; i < cell.eventCount() && !raised; ++i) {
      for (const auto& part : cell.getNode(i)->parts) {
        const BoxValue& bounds = part->bounds;
        if (!bounds.isSet || bounds.y1 >= top + lineHeight) continue;
        if (!bounds.intersects(left, top, left + width, top + lineHeight) || bounds.y1 - lineHeight >= top)
          continue;
        top = bounds.y1 - lineHeight;
        raised = true;
        break;
      }
    }
  }
  const float baseline = top + static_cast<float>(graphics.getFontHeight());
  drawKeyText(graphics, left, baseline, Text(texts::kKeyTextPrefix) + Text(key), texts::kKeyFontSpec);
  box.set(left, top, left + width, baseline);
  anchor = box;
  graphics.popFont();
}

float LabelBlock::drawKeyText(GraphicsHub& graphics, float atX, float y, TextView text, TextView fontSpec) {
  float drawn = 0.0f;
  for (char16_t c : text) {
    graphics.setFont(c == texts::kKeyEquals ? TextView(texts::kSecondKeyFontSpec) : fontSpec);
    TextView glyph(&c, 1);
    float raise = 0.0f;
    if (c == texts::kKeyNameSharp || c == texts::kKeyNameFlat) {
      glyph =
          c == texts::kKeyNameSharp ? TextView(texts::kRaisedSharpGlyph) : TextView(texts::kRaisedFlatGlyph);
      raise = 0.3f * static_cast<float>(graphics.getFontHeight());
    }
    if (graphics.drawingEnabled()) graphics.drawText(glyph, atX + drawn, y - raise);
    drawn = drawn + static_cast<float>(graphics.getTextWidth(glyph));
  }
  return drawn;
}

}  // namespace vexnor
