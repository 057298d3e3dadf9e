// Measuring element parts on a drawing context with fixed font metrics:
// every character is half the size wide ('W' the whole size, the blank a
// quarter), so widths are easy to predict; the size unit is 36.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/common_util.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/glyph_name_table.h"
#include "layout/layout_texts.h"
#include "model/document_settings.h"
#include "model/document_state_fixture.h"
#include "platform/graphics/glyph_map.h"
#include "support/fixed_font_source.h"
#include "support/recording_surface.h"

namespace vexnor {
namespace {

constexpr float kZoom = 36.0f;
constexpr float kDigit = 18.0f;  // any character at size 36
constexpr float kWide = 36.0f;   // the first sample text
constexpr float kBlank = 9.0f;   // the gap text

class ElementMeasureTest : public test_support::DocumentStateTest {
 protected:
  void SetUp() override {
    fonts_.metrics.advances = {{U'W', 1000.0f}, {U' ', 250.0f}};
    DocumentStateTest::SetUp();
    auto surface = std::make_unique<test_support::RecordingSurface>();
    surface_ = surface.get();
    hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
    state_->zoom = kZoom;
  }
  void TearDown() override {
    state_->glyphNames = nullptr;
    DocumentStateTest::TearDown();
  }

  std::unique_ptr<ElementPainter> makePart(int kind, TextView name) {
    auto part = std::make_unique<ElementPainter>(state_.get(), hub_.get());
    part->kind = kind;
    part->nameText = Text(name);
    return part;
  }
  // One layout pass: the glyph text starts again from the name.
  void measure(ElementPainter& part, int rowType = 0, int valueCode = 0, TextView substitution = {},
               float rightStart = 0.0f) {
    part.resetGlyph();
    part.measure(*hub_, 1.0f, rightStart, rowType, valueCode, substitution);
  }
  float fontHeight(TextView spec = texts::kElementDefaultFontSpec) {
    hub_->setFont(spec);
    hub_->setFontSize(36.0f);
    return static_cast<float>(hub_->getFontHeight());
  }

  test_support::RecordingSurface* surface_ = nullptr;
};

// ---- Extents by kind -----------------------------------------------------------

TEST_F(ElementMeasureTest, ExtentsFollowTheKindGroups) {
  const float narrowGap = CommonUtil::narrowGapWidth(kZoom, 36.0f);
  const float fh = fontHeight();
  constexpr float kKept = -5.0f;  // a marker for extents left alone
  struct Case {
    std::vector<int> kinds;
    float extent;
    float mainWidth;
  };
  const Case cases[] = {
      {{0}, 0.0f, 2 * kDigit},
      {{1, -1, 15, 16, 18, -18, 9, -9}, 6 * narrowGap, 2 * kBlank},
      {{5, -5, 6, -6, 7, -7, 8, -8}, 12 * narrowGap, 2 * kBlank},
      {{4, 11, 12, 13, 14, -13, -14}, fh, 2 * kDigit},
      {{-2, -3, -4, -10, -11, -12, -15, -16, -17, -19, 20, 35}, kKept, 2 * kDigit},
  };
  for (const Case& c : cases) {
    for (int kind : c.kinds) {
      auto part = makePart(kind, u"ab");
      part->topExtent = kKept;
      part->bottomExtent = kKept;
      part->shiftY = 2.0f;
      measure(*part, 0, 0, {}, 3.0f);
      EXPECT_FLOAT_EQ(part->topExtent, c.extent) << kind;
      EXPECT_FLOAT_EQ(part->bottomExtent, c.extent + 2.0f) << kind;
      EXPECT_EQ(part->baseTop, part->topExtent) << kind;
      EXPECT_EQ(part->baseBottom, part->bottomExtent) << kind;
      EXPECT_EQ(part->mainWidth, c.mainWidth) << kind;
      EXPECT_EQ(part->totalWidth(), c.mainWidth + 3.0f) << kind;
    }
  }
}

TEST_F(ElementMeasureTest, MeasuringSetsTheFontAndItsUnits) {
  auto part = makePart(0, u"a");
  part->size = 72.0f;
  part->sizePercent = 50;
  part->measure(*hub_, 0.5f, 0.0f, 0, 0, {});
  EXPECT_EQ(part->scale, 0.5f);
  EXPECT_EQ(hub_->getFontSpec(), texts::kElementDefaultFontSpec);
  EXPECT_EQ(hub_->getFontSize(), 36.0f);
  EXPECT_EQ(part->sizeRatio(), 0.5f);
  EXPECT_EQ(part->naturalWidth, kDigit * 0.5f);
  EXPECT_EQ(part->fontHeight, fontHeight() * 0.5f);
  EXPECT_EQ(part->naturalHeight(), part->fontHeight);
  // The ratio stays when the percentage is taken away.
  part->sizePercent = 0;
  measure(*part);
  EXPECT_EQ(part->sizeRatio(), 0.5f);
}

// ---- Pieces and widths --------------------------------------------------------

TEST_F(ElementMeasureTest, PiecesPunctuationAndFirstCharacter) {
  struct Case {
    const char16_t* name;
    int rowType;
    int wholeText;
    float left;
    float main;
    float right;  // without the right start of 1
  };
  const Case cases[] = {
      // A trailing dash takes no room; a dash alone does.
      {u"5-", 0, 1, 0, kDigit, 0},
      {u"-", 0, 1, 0, kDigit, 0},
      // Prefix, main and suffix; a fourth piece is not measured.
      {u"a`bb`ccc`dddd", 0, 1, kDigit, 2 * kDigit, 3 * kDigit},
      {u"bb`ccc", 0, 1, 0, 2 * kDigit, 3 * kDigit},
      {u"``", 0, 1, 0, 0, 0},
      // Punctuation around the main text goes with the prefix and the suffix.
      {u"x`(ab).`y", 0, 1, 2 * kDigit, 2 * kDigit, 3 * kDigit},
      // The first character alone: the rest goes to the suffix; a main of two
      // characters also empties the prefix.
      {u"abc", 0, 0, 0, kDigit, 2 * kDigit},
      {u"(abc", 0, 0, kDigit, kDigit, 2 * kDigit},
      {u"(ab", 0, 0, 0, kDigit, kDigit},
      {u"abc", -2, 0, 0, 3 * kDigit, 0},
      {u"a`bc", 0, 0, 0, kDigit, 2 * kDigit},
      // One piece with punctuation on both sides and a dash: the rest of the main text
      // and the trailing punctuation make the suffix together.
      {u"(abc).-", 0, 0, kDigit, kDigit, 4 * kDigit},
      {u"(ab).-", 0, 0, 0, kDigit, 3 * kDigit},
      {u"(ab).", 0, 1, kDigit, 2 * kDigit, 2 * kDigit},
      // Group-member rows centre the main text in the centring sample.
      {u"abc", 1, 1, kDigit, kDigit, kDigit},
      {u"abc", 3, 0, 0, kDigit, 2 * kDigit},
  };
  for (const Case& c : cases) {
    auto part = makePart(0, c.name);
    part->wholeText = c.wholeText;
    measure(*part, c.rowType, 0, {}, 1.0f);
    EXPECT_EQ(part->leftWidth, c.left) << toUtf8(c.name) << " row " << c.rowType;
    EXPECT_EQ(part->mainWidth, c.main) << toUtf8(c.name) << " row " << c.rowType;
    EXPECT_EQ(part->rightWidth, c.right + 1.0f) << toUtf8(c.name) << " row " << c.rowType;
    EXPECT_EQ(part->totalWidth(), c.left + c.main + c.right + 1.0f) << toUtf8(c.name);
  }
}

TEST_F(ElementMeasureTest, TheLongestValuesGetTheFirstSampleWidth) {
  struct Case {
    int valueCode;
    int rowType;
    float main;
  };
  const Case cases[] = {
      {-1, 0, kDigit + kWide}, {-2, 0, kDigit + kWide}, {-10, 0, kDigit}, {0, 0, kDigit},
      {-1, -3, kDigit},        {-1, 1, kDigit},         {-1, 3, kDigit},  {-1, -1, kDigit + kWide},
  };
  for (const Case& c : cases) {
    auto part = makePart(0, u"5");
    measure(*part, c.rowType, c.valueCode);
    EXPECT_EQ(part->mainWidth, c.main) << c.valueCode << " row " << c.rowType;
  }
}

TEST_F(ElementMeasureTest, GlyphSubstitutesOfSpecialRows) {
  struct Case {
    int kind;
    const char16_t* name;
    int rowType;
    int valueCode;
    const char16_t* glyph;
  };
  const Case cases[] = {
      {0, texts::kGapText, 3, 0, texts::kGapSubstituteText},
      {0, texts::kGapText, 1, 0, texts::kGapText},
      {2, texts::kStaffGlyphText, -3, -2, texts::kStaffGlyphLongest},
      {2, texts::kStaffGlyphText, -3, -1, texts::kStaffGlyphSecondLongest},
      {2, texts::kStaffGlyphText, -3, -10, texts::kStaffGlyphText},
      {2, texts::kStaffGlyphText, 0, -1, texts::kStaffGlyphText},
  };
  for (const Case& c : cases) {
    auto part = makePart(c.kind, c.name);
    measure(*part, c.rowType, c.valueCode);
    EXPECT_EQ(part->glyphText(), c.glyph) << toUtf8(c.name) << " row " << c.rowType;
  }
  EXPECT_EQ(texts::kStaffGlyphSecondLongest, Text(1, texts::kFlatMark));
}

TEST_F(ElementMeasureTest, NotesOfSpecialRowsTakeTheStaffOrSmallFont) {
  const std::pair<int, const char16_t*> cases[] = {{-3, texts::kStaffFontSpec},
                                                   {-2, texts::kSmallFontSpec},
                                                   {-1, texts::kSmallFontSpec},
                                                   {0, texts::kElementDefaultFontSpec}};
  for (const auto& [rowType, spec] : cases) {
    for (int kind : {2, 3, 17}) {
      auto part = makePart(kind, u"1");
      measure(*part, rowType);
      EXPECT_EQ(part->fontSpec, spec) << kind << " row " << rowType;
    }
  }
  auto mark = makePart(4, u"1");
  measure(*mark, -3);
  EXPECT_EQ(mark->fontSpec, texts::kElementDefaultFontSpec);
}

TEST_F(ElementMeasureTest, AlternativeGlyphsOfSmallNotesInTheFlaggedFont) {
  struct Case {
    const char16_t* font;
    int percent;
    const char16_t* name;
    const char16_t* alt;
  };
  const Case cases[] = {
      {texts::kFontNotes, 70, u"3", u"\uE883"}, {texts::kFontNotes, 70, u"3`", u"\uE883"},
      {texts::kFontNotes, 70, u"x", u""},       {texts::kFontNotes, 70, u"``", u""},
      {texts::kFontNotes, 50, u"3", u""},       {texts::kElementDefaultFontSpec, 70, u"3", u""},
  };
  for (const Case& c : cases) {
    auto part = makePart(0, c.name);
    part->fontSpec = c.font;
    part->sizePercent = c.percent;
    part->setAltText(u"old");
    measure(*part);
    EXPECT_EQ(part->altText(), c.alt) << toUtf8(c.name) << " " << c.percent;
  }
}

// ---- Text substitution --------------------------------------------------------

TEST_F(ElementMeasureTest, TextMarksFillInSubstitutionsAndTransposedPitches) {
  struct Case {
    int kind;
    const char16_t* name;
    const char16_t* substitution;
    Text glyph;
  };
  const Text one = CommonUtil::symbolForDigit(0, 0, u"1");
  const Text two = CommonUtil::symbolForDigit(0, 0, u"2");
  const Case cases[] = {
      {4, texts::kEmptyMarkText, u"", texts::kGapText},
      {-18, u"say who", u"who=you;x=", u"say you"},
      // An item without a value empties its key; items without a key are skipped.
      {13, u"axb", u"x;==;=b", u"ab"},
      // From C to D: the pitch as written and transposed, and the target key.
      {4, u"%pitch%>%moved% %to%", u"%from%=C;%to%=D;%pitch%=0,1,0", one + u">" + two + u" D"},
      {14, u"%moved%", u"%from%=C;%to%=C#;%pitch%=0,1,0", one + u"#"},
      {-14, u"%moved%", u"%from%=C;%to%=D;%pitch%=0,7,0", CommonUtil::symbolForDigit(1, 1, u"1")},
      {18, u"%moved%", u"%from%=D;%to%=C;%pitch%=0,1,0", CommonUtil::symbolForDigit(-1, 1, u"6")},
      // The nearer way round the keys, also across C: C to B is a step down, B to C one up.
      {4, u"%moved%", u"%from%=C;%to%=B;%pitch%=0,1,0", CommonUtil::symbolForDigit(-1, 0, u"7")},
      {4, u"%moved%", u"%from%=B;%to%=C;%pitch%=0,7,0", CommonUtil::symbolForDigit(1, 0, u"1")},
      {4, u"%moved%", u"%from%=G;%to%=C;%pitch%=0,1,0", CommonUtil::symbolForDigit(0, 0, u"4")},
      {4, u"%moved%", u"%from%=C;%to%=Cb;%pitch%=0,1,0", CommonUtil::symbolForDigit(-1, 0, u"7")},
      // Unknown keys move nothing; a silent or unreadable pitch is not transposed.
      {4, u"%moved%", u"%from%=H;%to%=D;%pitch%=0,1,0", one},
      {4, u"%moved%", u"%to%=D;%pitch%=0,0,0", CommonUtil::symbolForDigit(0, 0, u"0")},
      {4, u"%moved%", u"%to%=D;%pitch%=x,3,y", CommonUtil::symbolForDigit(0, 1, u"4")},
      // A pitch spec of fewer than three pieces fills in no pitch.
      {4, u"%pitch% %moved% %to%", u"%pitch%=0,1;%to%=G", u"%pitch% %moved% G"},
      // Font-tag placeholders become tags of the part's own font.
      {4, u"<f>a<FONT>", u"k=v",
       Text(u"<font=") + texts::kElementDefaultFontSpec + u">a<font=" + texts::kElementDefaultFontSpec +
           u">"},
      {4, u"<f>a", u"", u"<f>a"},
      // Other kinds take no substitution.
      {0, u"who", u"who=you", u"who"},
      {-4, u"who", u"who=you", u"who"},
  };
  for (const Case& c : cases) {
    auto part = makePart(c.kind, c.name);
    measure(*part, 0, 0, c.substitution);
    EXPECT_EQ(part->glyphText(), c.glyph) << toUtf8(c.name) << " with " << toUtf8(c.substitution);
  }
}

TEST_F(ElementMeasureTest, ASubstitutedTextIsMeasured) {
  auto part = makePart(4, u"n");
  measure(*part, 0, 0, u"n=long");
  EXPECT_EQ(part->mainWidth, 4 * kDigit);
  EXPECT_EQ(part->nameText, u"n");
}

// Each item doubling the text would ask for 2^60 characters; items that would
// pass the bound are skipped and the rest still apply.
TEST_F(ElementMeasureTest, SubstitutionsCannotGrowTheTextWithoutBound) {
  auto part = makePart(4, u"ab");
  Text doubling;
  for (int i = 0; i < 60; ++i) doubling += u"a=aa;";
  measure(*part, 0, 0, doubling + u"b=c");
  EXPECT_LE(part->glyphText().size(), 4096u);
  EXPECT_GE(part->glyphText().size(), 2048u);
  EXPECT_EQ(part->glyphText().back(), u'c');
}

// ---- Notes ----------------------------------------------------------------------

TEST_F(ElementMeasureTest, NoteExtentsWithDotsAboveAndBelow) {
  const float fh = fontHeight();
  const float gap = CommonUtil::gapWidth(kZoom, 36.0f);
  struct Case {
    int kind;
    int level;
    int rowType;
    float above;
    float depth;
  };
  const float noDots = CommonUtil::decorationOffset(kZoom, 0, 36.0f);
  const Case cases[] = {
      {2, -2, 0, noDots, -CommonUtil::decorationOffset(kZoom, -2, 36.0f)},
      {17, -1, 1, noDots, -CommonUtil::decorationOffset(kZoom, -1, 36.0f)},
      {2, 1, 0, CommonUtil::decorationOffset(kZoom, 1, 36.0f), 0},
      {2, 0, 0, noDots, 0},
      {2, -2, -1, 0, 0},
      {3, -2, 0, noDots, CommonUtil::decorationOffset(kZoom, 2, 36.0f)},
  };
  for (const Case& c : cases) {
    auto part = makePart(c.kind, u"5");
    part->level = c.level;
    measure(*part, c.rowType);
    const float top = (c.above + part->fontHeight) + gap;
    EXPECT_FLOAT_EQ(part->topExtent, top) << c.kind << " " << c.level;
    if (c.kind == 3) {
      EXPECT_FLOAT_EQ(part->bottomExtent, top + gap) << c.level;
    } else {
      EXPECT_FLOAT_EQ(part->dotDepth, c.depth) << c.kind << " " << c.level;
      EXPECT_FLOAT_EQ(part->bottomExtent, (top + c.depth) + gap) << c.kind << " " << c.level;
    }
    EXPECT_EQ(part->baseDepth, part->dotDepth);
  }
  EXPECT_GT(fh, 0.0f);
}

TEST_F(ElementMeasureTest, NotesBelowDotsKeepTheirRatioAbove) {
  auto part = makePart(2, u"5");
  part->level = -1;
  part->sizePercent = 50;
  measure(*part);
  const float above = CommonUtil::decorationOffset(kZoom, 0, 36.0f) * 0.5f;
  EXPECT_FLOAT_EQ(part->topExtent, (above + part->fontHeight) + CommonUtil::gapWidth(kZoom, 36.0f));
}

TEST_F(ElementMeasureTest, AccidentalsWidenTheLeftSide) {
  auto plain = makePart(2, u"5");
  plain->accidentalShown = 1;
  measure(*plain);
  EXPECT_EQ(plain->accidentalWidth, kDigit);
  EXPECT_EQ(plain->leftWidth, kDigit);

  // Staff rows: the sharp mark in the small font at 4.4 times the size, which
  // the font's glyph map draws at the staff font's scale of the note's size
  // (the size of its head), once per accidental column; the hub's font is
  // selected again after.
  auto staff = makePart(2, texts::kStaffGlyphText);
  staff->accidentalShown = 3;
  staff->setAccidentalColumn(2);
  measure(*staff, -3);
  EXPECT_EQ(staff->accidentalWidth, 2.0f * std::round(kDigit * GlyphMap::shape(GlyphSet::Staff).scale));
  EXPECT_EQ(hub_->getFontSpec(), texts::kStaffFontSpec);
  EXPECT_EQ(hub_->getFontSize(), 36.0f);

  auto none = makePart(2, u"5");
  none->accidentalWidth = 7.0f;
  measure(*none);
  EXPECT_EQ(none->accidentalWidth, 0.0f);
}

TEST_F(ElementMeasureTest, CountNotes) {
  struct Case {
    const char16_t* name;
    int count;
    float main;
  };
  const Case cases[] = {
      {u"*=12", 12, kBlank},   {u"*= 7 ", 7, kBlank}, {u"*=-3", -3, kBlank},
      {u"*=x", 0, 3 * kDigit}, {u"*", 0, kDigit},
  };
  for (const Case& c : cases) {
    auto part = makePart(2, c.name);
    part->setCountValue(99);
    measure(*part, 0, 0, {}, 5.0f);
    EXPECT_EQ(part->countValue(), c.count) << toUtf8(c.name);
    EXPECT_EQ(part->mainWidth, c.main) << toUtf8(c.name);
    EXPECT_TRUE(part->glyphText().empty()) << toUtf8(c.name);
    if (c.count != 0) {
      EXPECT_EQ(part->rightWidth, 0.0f);
    }
  }
  auto plain = makePart(2, u"5");
  measure(*plain);
  EXPECT_EQ(plain->glyphText(), u"5");
}

// ---- Chord diagrams -------------------------------------------------------------

class ChordDiagramTest : public ElementMeasureTest {
 protected:
  void useTable() {
    std::filesystem::copy_file(std::filesystem::path(VEXNOR_TEST_DATA) / "layout" / "glyph-names.txt",
                               userPath(texts::kGlyphNameFileName));
    table_ = std::make_unique<GlyphNameTable>(*state_);
    state_->glyphNames = table_.get();
  }
  std::unique_ptr<GlyphNameTable> table_;
};

TEST_F(ChordDiagramTest, BareNamesTakeTheirFretsFromTheTable) {
  useTable();
  struct Case {
    const char16_t* name;
    int rowType;
    int level;
    const char16_t* result;
  };
  const Case cases[] = {
      {u"C", 0, 0, u"C=X 3 2 0 1 0"},
      {u"C=", 0, 0, u"C=X 3 2 0 1 0"},
      {u"C==", 0, -1, u"C=X 3 2 0 1 0"},
      // Four-string diagrams, by level or by the row type.
      {u"C", 0, -2, u"C=0 0 0 3 "},
      {u"C", -2, 0, u"C=0 0 0 3 "},
      {u"C", -2, -1, u"C=X 3 2 0 1 0"},
      {u"Q", 0, 0, u"Q="},
      {u"", 0, 0, u"="},
      // Texts with frets of their own, or separators only, stay.
      {u"C=1 2 3 4 5 6", 0, 0, u"C=1 2 3 4 5 6"},
      {u"==", 0, 0, u"=="},
  };
  for (const Case& c : cases) {
    auto part = makePart(10, c.name);
    part->level = c.level;
    measure(*part, c.rowType);
    EXPECT_EQ(part->nameText, c.result) << toUtf8(c.name);
    EXPECT_EQ(part->glyphText(), c.result) << toUtf8(c.name);
  }
}

TEST_F(ChordDiagramTest, WithoutATableANameResolvesToNothing) {
  auto part = makePart(10, u"C");
  measure(*part);
  EXPECT_EQ(part->nameText, u"C=");
}

TEST_F(ChordDiagramTest, DiagramExtentsByFretRows) {
  const float fh = fontHeight();
  const float w = kWide;
  struct Case {
    const char16_t* name;
    int accidental;
    int defaultRows;
    int rowType;
    float top;
    float main;
  };
  const float full = 4 * fh;
  const Case cases[] = {
      // The document's count for no count of its own; 2 rows; name only.
      {u"C=X 3 2", 0, 5, 0, fh + (4 * fh + (5 * (6 * w)) / 5), 6 * w},
      {u"C=X 3 2", 3, 5, 0, fh + (4 * fh + (2 * (6 * w)) / 5), 6 * w},
      {u"C=X 3 2", 3, 5, -2, fh + (4 * fh + (2 * (6 * w)) / 5), 4 * w},
      {u"Cm=X 3 2", 1, 5, 0, 1.5f * fh, 2 * kDigit},
      {u"C=X 3 2", 0, 0, 0, 1.5f * fh, kDigit},
      // No frets, or a count below zero: the full frame.
      {u"C=", 4, 5, 0, full, 6 * w},
      {u"C=", 4, 5, -2, full, 4 * w},
      {u"C=X 3 2", 0, -2, 0, full, 6 * w},
      {u"C=X 3 2", -4, -1, 0, full, 6 * w},
  };
  for (const Case& c : cases) {
    settings_->value14 = c.defaultRows;
    auto part = makePart(10, c.name);
    part->accidental = c.accidental;
    measure(*part, c.rowType);
    EXPECT_FLOAT_EQ(part->topExtent, c.top) << toUtf8(c.name) << " " << c.accidental;
    EXPECT_EQ(part->bottomExtent, part->topExtent) << toUtf8(c.name);
    EXPECT_EQ(part->mainWidth, c.main) << toUtf8(c.name) << " " << c.accidental;
  }
}

// ---- Text blocks -----------------------------------------------------------------

TEST_F(ElementMeasureTest, TextBlockPartsMeasureTheirBlock) {
  auto part = makePart(19, u"one;two|three");
  part->leftWidth = 4.0f;
  measure(*part, 0, 0, {}, 6.0f);
  ASSERT_NE(part->textBlock(), nullptr);
  const TextBlock& block = *part->textBlock();
  EXPECT_EQ(block.name, texts::kElementBlockName);
  EXPECT_EQ(block.fontSpec, part->fontSpec);
  EXPECT_EQ(block.fontSize, 36.0f);
  // The item separator inside the text reaches the block.
  EXPECT_EQ(block.mainText, u"one;two|three");
  EXPECT_EQ(block.lineHeights.size(), 2u);
  EXPECT_GT(block.width, 0.0f);
  EXPECT_EQ(part->mainWidth, block.width);
  EXPECT_EQ(part->topExtent, block.height);
  EXPECT_EQ(part->bottomExtent, block.height);
  EXPECT_EQ(part->leftWidth, 0.0f);
  EXPECT_EQ(part->rightWidth, 0.0f);

  part->kind = 0;
  measure(*part);
  EXPECT_EQ(part->textBlock(), nullptr);
}

// ---- What measuring keeps beside the stored part ---------------------------------

// Measuring sets values that only some parts hold (a count, a text block, a size
// ratio) beside the part's stored fields: the part still writes the element it was
// read from, each value is the one of its kind, and a second pass gives the same.
TEST_F(ElementMeasureTest, MeasuredPartsWriteTheElementTheyWereReadFrom) {
  struct Case {
    const char16_t* element;
    int count;
    bool block;
    float ratio;
  };
  const Case cases[] = {
      {u"<part kind=\"3\" text=\"NQ\" level=\"-1\" accidental=\"1\"></part>", 0, false, 1.0f},
      {u"<part kind=\"2\" text=\"Kj0z\"></part>", 3, false, 1.0f},
      {u"<part kind=\"4\" text=\"cGlh\" percent=\"80\" style=\"2\"></part>", 0, false, 0.8f},
      {u"<part kind=\"10\" text=\"Qz14MzIwMTA\"></part>", 0, false, 1.0f},
      {u"<part kind=\"19\" text=\"b25lfHR3bw\"></part>", 0, true, 1.0f},
      {u"<part kind=\"1\" text=\"KA\" shift=\"1.5\"></part>", 0, false, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.element));
    ElementPainter part(state_.get(), hub_.get());
    part.readAttributes(XmlNode(Text(c.element), texts::kPartTag), texts::kProgramVersion);
    part.editLinks(3).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"x", texts::kElementDefaultFontSpec,
                                 u"36");
    const Text written = part.toAttributeText();
    // A typed height asked before is the font's measured height again after the pass.
    part.setNaturalHeight(99.0f);
    measure(part);
    EXPECT_EQ(part.countValue(), c.count);
    EXPECT_EQ(part.textBlock() != nullptr, c.block);
    EXPECT_EQ(part.sizeRatio(), c.ratio);
    EXPECT_EQ(part.partner(), nullptr);
    EXPECT_EQ(part.naturalHeight(), part.fontHeight);
    const float width = part.totalWidth();
    const float bottom = part.bottomExtent;
    measure(part);
    EXPECT_EQ(part.totalWidth(), width);
    EXPECT_EQ(part.bottomExtent, bottom);
    EXPECT_EQ(part.toAttributeText(), written);
  }
}

// ---- Octave dots ------------------------------------------------------------------

TEST_F(ElementMeasureTest, LowerDotsAreFilledCirclesBelowTheMainGlyph) {
  struct Case {
    const char16_t* name;
    int level;
    std::size_t dots;
    int left;
  };
  // Diameter 36 x 36 x 0.62 / 36 = 22.32 (22 across), step 22.32 + 10.8 = 33.
  const Case cases[] = {
      {u"5", -2, 2, 99},   // centre 100 + 10, left 110 - 11.16
      {u"1", -1, 1, 101},  // the wide name: centre 100 + 12
      {u"5", 0, 0, 0},    {u"5", 2, 0, 0}, {u"5", -1000000, 64, 99},
  };
  for (const Case& c : cases) {
    surface_->clear();
    auto part = makePart(2, c.name);
    part->level = c.level;
    part->mainWidth = 20.0f;
    part->fontSpec = texts::kFontSerif;
    hub_->setPaintMode(1);
    part->drawLowerDots(*hub_, 1.0f, 100.0f, 50.0f);
    EXPECT_EQ(hub_->getFontSpec(), texts::kFontSerif);
    EXPECT_EQ(hub_->getFontSize(), 36.0f);
    EXPECT_EQ(hub_->paintMode(), 0);
    const auto ovals = surface_->calls(test_support::RecordedCall::Kind::FillOval);
    ASSERT_EQ(ovals.size(), c.dots) << c.level;
    for (std::size_t i = 0; i < ovals.size(); ++i) {
      EXPECT_EQ(ovals[i].args, (std::vector<double>{static_cast<double>(c.left), 50.0 + 33.0 * i, 22, 22}))
          << c.level << " dot " << i;
    }
    EXPECT_EQ(surface_->drawings().size(), c.dots);
  }
}

TEST_F(ElementMeasureTest, LowerDotsAreNotDrawnWhileDrawingIsOff) {
  auto part = makePart(2, u"5");
  part->level = -2;
  hub_->setDrawingEnabled(false);
  part->drawLowerDots(*hub_, 2.0f, 0.0f, 0.0f);
  EXPECT_TRUE(surface_->drawings().empty());
  EXPECT_EQ(hub_->getFontSize(), 72.0f);
}

// A rest is named by its note value; the page must show the music font's rest glyph for the
// event's value, not the letters of the name, and a text part keeps its words.
TEST_F(ElementMeasureTest, RestNamesDrawTheRestGlyphOfTheEventsValue) {
  struct Case {
    int kind;
    const char16_t* name;
    int valueCode;
    Text glyph;
  };
  const Case cases[] = {
      {0, u"restQuarter", 0, u"\uE4E5"},
      {0, u"restWhole", -2, u"\uE4E3"},
      {0, u"restWhole", -10, u"\uE4E3"},
      {0, u"restHalf", -1, u"\uE4E4"},
      {0, u"rest64th", 4, u"\uE4E9"},
      // The note length changed to an eighth while the name still says quarter.
      {0, u"restQuarter", 1, u"\uE4E6"},
      // A value code naming no rest keeps the rest of the name.
      {0, u"rest16th", 7, u"\uE4E7"},
      {0, u"restless", 0, u"restless"},
      {0, u"rest", 0, u"rest"},
      {4, u"restQuarter", 0, u"restQuarter"},
  };
  for (const Case& c : cases) {
    auto part = makePart(c.kind, c.name);
    measure(*part, 0, c.valueCode);
    EXPECT_EQ(part->glyphText(), c.glyph) << toUtf8(c.name) << " " << c.valueCode;
  }
}

}  // namespace
}  // namespace vexnor
