// Element parts and connector items drawn with the shipped fonts onto a real image and
// compared with stored PNGs that were checked by eye: chord diagrams, marks, note names and
// connectors of every kind. VEXNOR_UPDATE_GOLDEN=1 writes the pictures over the stored files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/connector_painter.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "shipped_font_page_fixture.h"

namespace vexnor {
namespace {

class PartPictureTest : public test_support::ShippedFontPageTest {
 protected:
  std::unique_ptr<ElementPainter> part(int kind, TextView name, TextView fontSpec = {}, float size = 36.0f) {
    auto p = std::make_unique<ElementPainter>(state_.get(), hub_.get());
    p->kind = kind;
    p->nameText = Text(name);
    if (!fontSpec.empty()) p->fontSpec = Text(fontSpec);
    p->size = size;
    return p;
  }
  void measure(ElementPainter& p, int rowType = 0, int valueCode = 0) {
    p.resetGlyph();
    p.measure(*hub_, 1.0f, 0.0f, rowType, valueCode, {});
  }
};

TEST_F(PartPictureTest, ChordDiagramsLookAsStored) {
  openPage(172.0f, 44.0f);
  struct Diagram {
    const char16_t* text;
    int rowType;
  };
  // C open with a muted string; B as a barre up the neck; F with finger numbers on a
  // barre at the nut; A minor; a ukulele C.
  const Diagram diagrams[] = {
      {u"C=X 3 2 0 1 0", 0},  {u"B=7 9 9 8 7 7", 0}, {u"F=1f1 3f3 3f4 2f2 1b 1f1", 0},
      {u"Am=X 0 2 2 1 0", 0}, {u"C@2=0 0 0 3", -2},  // a four-string row
  };
  float x = 30.0f;
  for (const Diagram& d : diagrams) {
    auto p = part(10, d.text, {}, 16.0f);
    measure(*p, d.rowType);
    p->drawDiagram(*hub_, x, 10.0f, d.rowType);
    x += p->mainWidth + 30.0f;
  }
  expectAsStored("golden_diagrams");
}

// A staff of five lines, staffSpace apart, from x1 to x2 with its top line at y.
void drawStaff(GraphicsHub& hub, float x1, float x2, float y, float staffSpace) {
  hub.setStrokeWidth(1.0f);
  for (int i = 0; i < 5; ++i) hub.drawLine(x1, y + i * staffSpace, x2, y + i * staffSpace);
}

// A black note head centred on (x, y), a staff space high.
void drawNoteHead(GraphicsHub& hub, float x, float y, float staffSpace) {
  hub.setFont(texts::kFontSymbol);
  hub.setFontSize(4.0f * staffSpace);
  hub.drawText(u"\uE0A4", x, y);
}

TEST_F(PartPictureTest, ConnectorsOfEveryKindLookAsStored) {
  openPage(140.0f, 24.0f);
  constexpr float kSpace = 8.0f;
  constexpr float kTop = 24.0f;
  constexpr float kBottom = kTop + 4.0f * kSpace;
  drawStaff(*hub_, 8.0f, static_cast<float>(hub_->image()->width()) - 8.0f, kTop, kSpace);
  struct Pair {
    const char16_t* opening;
    const char16_t* closing;
  };
  // Kinds 2 to 10, the arrow forms of 4 and 10.
  const Pair pairs[] = {{u"{", u"}"},   {u"{{", u"}}"},   {u"[:", u":]"}, {u"(", u")"},  {u"((", u"))"},
                        {u"~(", u")~"}, {u"tr(", u")tr"}, {u"-(", u")-"}, {u"|:", u":|"}};
  float x = 20.0f;
  for (const Pair& pair : pairs) {
    ConnectorPainter top(state_.get());
    ConnectorPainter bottom(state_.get());
    top.insertItem(ConnectorPainter::kAppend, 0, 0, 0, pair.opening, texts::kElementDefaultFontSpec, u"36");
    bottom.insertItem(ConnectorPainter::kAppend, 0, 0, 0, pair.closing, texts::kElementDefaultFontSpec,
                      u"36");
    top.measureItems(*hub_, 1.0f, 0.5f);
    bottom.measureItems(*hub_, 1.0f, 0.5f);
    ConnectorSpec& opening = *top.item(0);
    ConnectorSpec& closing = *bottom.item(0);
    opening.partner = &closing;
    closing.partner = &opening;
    opening.alignCode = closing.alignCode = 1;
    // The anchor lines run through the chord's outer notes.
    top.drawBetween(*hub_, 1.0f, 0.5f, kSpace, x, kTop - kSpace / 2.0f, 3, false);
    bottom.drawBetween(*hub_, 1.0f, 0.5f, kSpace, x, kBottom - kSpace / 2.0f, 3, false);
    const float noteX = opening.bounds.x2 + 3.0f;
    drawNoteHead(*hub_, noteX, kTop, kSpace);
    drawNoteHead(*hub_, noteX, kTop + 2.0f * kSpace, kSpace);
    drawNoteHead(*hub_, noteX, kBottom, kSpace);
    x = noteX + 40.0f;
  }
  expectAsStored("golden_connectors");
}

TEST_F(PartPictureTest, MarksLookAsStored) {
  openPage(120.0f, 30.0f);
  constexpr float kSpace = 8.0f;
  constexpr float kTop = 34.0f;
  constexpr float kBottom = kTop + 4.0f * kSpace;
  drawStaff(*hub_, 8.0f, static_cast<float>(hub_->image()->width()) - 8.0f, kTop, kSpace);
  // Music-font marks are sized so that a staff space is a quarter of their size.
  constexpr float kMusicSize = 4.0f * kSpace;
  // top: the part's top relative to the staff's top line.
  struct Mark {
    const char16_t* text;
    const char16_t* font;
    float size;
    float top;
    float angle;
  };
  const Mark marks[] = {
      {u"\uE4C0", texts::kFontSymbol, kMusicSize, -6.0f * kSpace, 0.0f},              // fermata
      {u"\uE52D", texts::kFontSymbol, kMusicSize, 2.5f * kSpace, 0.0f},               // mf
      {u"\uE566", texts::kFontSymbol, kMusicSize, -6.0f * kSpace, 0.0f},              // trill
      {u"\uE4A0", texts::kFontSymbol, kMusicSize, -5.5f * kSpace, 0.0f},              // accent
      {u"rit.", u"DejaVu Serif:italic", 14.0f, 5.0f * kSpace, 0.0f},                  // a text mark
      {u"gliss.", u"DejaVu Serif:italic", 11.0f, -3.0f * kSpace, -20.0f},             // turned along a line
      {texts::kPlaceholderText, texts::kFontPlainText, 14.0f, -3.0f * kSpace, 0.0f},  // shown as its box
  };
  float x = 24.0f;
  for (const Mark& m : marks) {
    auto p = part(4, m.text, m.font, m.size);
    measure(*p);
    const float noteX = x + p->mainWidth / 2.0f - 5.0f;
    drawNoteHead(*hub_, noteX, kTop + 3.0f * kSpace, kSpace);
    const float top = kTop + m.top;
    p->bounds.set(x - p->leftWidth, top, x + p->mainWidth + p->rightWidth, top + p->bottomExtent);
    hub_->setPaintMode(0);
    p->drawMarkRotated(*hub_, x, top, m.angle, true);
    x += std::max(p->mainWidth, 20.0f) + 30.0f;
  }
  // A text mark with its third and fourth link lists: a label before it and one after.
  auto p = part(4, u"cresc.", u"DejaVu Serif:italic", 14.0f);
  p->editLinks(2).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"(", u"DejaVu Serif:italic", u"14");
  p->editLinks(3).insertItem(ConnectorPainter::kAppend, 0, 0, 1, u"5", texts::kFontPlainText, u"10");
  measure(*p);
  hub_->setPaintMode(0);
  p->drawMark(*hub_, x, kBottom + kSpace, false);
  expectAsStored("golden_marks");
}

TEST_F(PartPictureTest, NoteNamesLookAsStored) {
  openPage(170.0f, 24.0f);
  constexpr float kTop = 20.0f;
  constexpr float kDotRoom = 10.0f;
  struct Note {
    const char16_t* name;
    int level;
    int accidental;
    int dots;
  };
  // Numbered notation: a plain note, notes an octave up and two down, a sharp, a dotted
  // note, a held note with its dash, a note in a rounded frame with a text before and after.
  const Note notes[] = {{u"1", 0, 0, 0}, {u"3", 1, 0, 0},  {u"5", -2, 0, 0},      {u"4", 0, 1, 0},
                        {u"6", 0, 0, 1}, {u"2-", 0, 0, 0}, {u"a`5`b`()", 0, 0, 0}};
  float x = 20.0f;
  for (const Note& n : notes) {
    auto p = part(3, n.name, texts::kFontPlainText, 36.0f);
    p->level = n.level;
    p->accidental = n.accidental;
    p->accidentalShown = n.accidental;
    const float dotWidth = n.dots > 0 ? kDotRoom : 0.0f;
    p->resetGlyph();
    p->measure(*hub_, 0.6f, dotWidth, 0, 0, {});
    ElementPainter::NoteDrawing at;
    at.x = x;
    at.y = kTop;
    at.nextX = x + 60.0f;
    at.dotCount = n.dots;
    at.dotWidth = dotWidth;
    at.columnWidth = p->mainWidth;
    hub_->setPaintMode(0);
    p->drawNotePart(*hub_, at);
    x += 60.0f;
  }
  // A rest over four bars, and a sharp note head on a staff.
  auto rest = part(3, u"*=4", texts::kFontPlainText, 36.0f);
  rest->resetGlyph();
  rest->measure(*hub_, 0.6f, 0.0f, 0, 0, {});
  rest->mainWidth = 50.0f;
  ElementPainter::NoteDrawing at;
  at.x = x;
  at.y = kTop;
  rest->drawNotePart(*hub_, at);

  constexpr float kSpace = 8.0f;
  const float staffX = x + 70.0f;
  drawStaff(*hub_, staffX, staffX + 50.0f, kTop + 10.0f, kSpace);
  auto head = part(3, texts::kStaffGlyphText, texts::kFontPlainText, 32.0f);
  head->accidental = 1;
  head->accidentalShown = 1;
  head->setAccidentalColumn(1);
  head->resetGlyph();
  head->measure(*hub_, 1.0f, 0.0f, -3, 0, {});
  ElementPainter::NoteDrawing staffNote;
  staffNote.x = staffX + 25.0f;
  staffNote.rightEdge = staffNote.x - 3.0f;
  staffNote.rowType = -3;
  // The head's baseline (its middle) on the second line from the top.
  staffNote.y = kTop + 10.0f + kSpace - head->topExtent;
  hub_->setPaintMode(0);
  head->drawNotePart(*hub_, staffNote);
  expectAsStored("golden_notes");
}

}  // namespace
}  // namespace vexnor
