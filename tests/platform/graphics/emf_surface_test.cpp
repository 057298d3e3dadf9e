// EMF pictures written through the EMF surface, parsed back record by record here (with
// libUEMF's record checks where it is installed), and read by printemf and emf2svg-conv.
#include "platform/graphics/emf_surface.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/font.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/system_font_source.h"
#include "platform/graphics/vector_file_test_support.h"
#include "support/shipped_fonts.h"

#ifdef VEXNOR_HAVE_UEMF
#include <uemf_safe.h>
#endif

namespace vexnor {
namespace {

using test_support::runTool;

// Puts the four bytes together from the highest down, as EMF stores numbers with the low byte
// first. The cast to unsigned char keeps bytes from 0x80 up from spreading their sign into the
// higher bits. The caller must make sure that four bytes exist at the offset.
std::int32_t int32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<std::int32_t>(v);
}

struct Record {
  std::uint32_t type = 0;
  std::string bytes;  // the whole record
  // Counts 32-bit values after the type and size, which take the first 8 bytes: field(0) is at
  // byte 8 and field(2) at byte 16.
  std::int32_t field(std::size_t index) const { return int32At(bytes, 8 + 4 * index); }
};

// The records of an EMF file, checked as they are walked.
std::vector<Record> walk(const std::string& file) {
  std::vector<Record> records;
  std::size_t offset = 0;
  // Type and size take 8 bytes, so a shorter rest is not read as a record; the comparison after
  // the loop reports it.
  while (offset + 8 <= file.size()) {
    const auto type = static_cast<std::uint32_t>(int32At(file, offset));
    const auto size = static_cast<std::uint32_t>(int32At(file, offset + 4));
    EXPECT_GE(size, 8u) << "record " << records.size();
    EXPECT_EQ(size % 4, 0u) << "record " << records.size();
    // The expectations above only note a failure and go on, so the walk has to stop here itself: a
    // size of 0 would never advance the offset.
    if (size < 8 || offset + size > file.size()) {
      ADD_FAILURE() << "record " << records.size() << " of type " << type << " runs past the end";
      break;
    }
    records.push_back({type, file.substr(offset, size)});
#ifdef VEXNOR_HAVE_UEMF
    EXPECT_TRUE(U_emf_record_safe(records.back().bytes.data()))
        << "record " << records.size() - 1 << " type " << type;
#endif
    offset += size;
  }
  EXPECT_EQ(offset, file.size());
  return records;
}

// Keeps the order of the file, so index 0 is the first such record written.
std::vector<Record> ofType(const std::vector<Record>& records, std::uint32_t type) {
  std::vector<Record> found;
  for (const Record& r : records) {
    if (r.type == type) found.push_back(r);
  }
  return found;
}

class EmfSurfaceTest : public test_support::VectorFileTest {
 protected:
  std::unique_ptr<EmfSurface> picture(int width = 200, int height = 100) {
    return EmfSurface::create(file("picture.emf"), width, height);
  }
  // The file can be read only after finish, which is what puts it in place. picture() writes to
  // this same name, so a test works with one picture at a time.
  std::vector<Record> finishAndWalk(EmfSurface& emf) {
    EXPECT_TRUE(emf.finish());
    return walk(readFile(file("picture.emf")));
  }
};

TEST_F(EmfSurfaceTest, HeaderDescribesThePictureAndTheRecordsThatFollow) {
  auto emf = picture(200, 100);
  ASSERT_TRUE(emf);
  emf->fillRect(10, 10, 50, 30);
  emf->setColor(0xFF00FF00);
  emf->fillOval(100, 10, 50, 30);
  emf->strokeLine(0.0f, 90.0f, 200.0f, 90.0f);
  // The comma operator finishes and checks the picture first, then reads the file again for its
  // raw bytes, whose number the header must state.
  const std::string bytes = (finishAndWalk(*emf), readFile(file("picture.emf")));
  const std::vector<Record> records = walk(bytes);
  ASSERT_GE(records.size(), 3u);

  const Record& header = records.front();
  EXPECT_EQ(header.type, emf::kHeader);
  EXPECT_EQ(header.field(0), 0);  // bounds, device pixels, inclusive
  EXPECT_EQ(header.field(1), 0);
  // The last pixel counts as inside, so a width of 200 ends at 199.
  EXPECT_EQ(header.field(2), 199);
  EXPECT_EQ(header.field(3), 99);
  EXPECT_EQ(header.field(4), 0);  // frame, 1/100 mm at 96 pixels per inch
  EXPECT_EQ(header.field(5), 0);
  // In hundredths of a millimetre 200 / 96 * 25.4 gives 5291.67, and the fraction is cut off, not
  // rounded. The height gives 2645.83 and so 2645.
  EXPECT_EQ(header.field(6), 5291);  // 200 px = 52.917 mm
  EXPECT_EQ(header.field(7), 2645);
  EXPECT_EQ(static_cast<std::uint32_t>(header.field(8)), emf::kSignature);
  EXPECT_EQ(static_cast<std::uint32_t>(header.field(10)), bytes.size());
  EXPECT_EQ(static_cast<std::size_t>(header.field(11)), records.size());
  // The handle count is a 16-bit number that shares this field with a reserved one, hence the
  // mask. It includes handle 0, so each selected handle must be below it.
  const int handles = header.field(12) & 0xFFFF;
  for (const Record& select : ofType(records, emf::kSelectObject)) EXPECT_LT(select.field(0), handles);
  // Six letters and two terminators are 8 UTF-16 units, or 16 bytes.
  EXPECT_EQ(header.bytes.size(), emf::kHeaderSize + 16u);  // "Vexnor" and two ends, UTF-16

  const Record& eof = records.back();
  EXPECT_EQ(eof.type, emf::kEof);
  EXPECT_EQ(eof.bytes.size(), 20u);
  // The end record repeats its own size in its last four bytes.
  EXPECT_EQ(eof.field(2), 20);

  // The world transform takes logical units of 1/16 pixel to pixels.
  const auto transforms = ofType(records, emf::kSetWorldTransform);
  ASSERT_EQ(transforms.size(), 1u);
  float m11;
  // The matrix is stored as floats, so the bytes are copied instead of being read as an integer.
  // 1/16 has an exact float value, which makes the plain comparison fair.
  std::memcpy(&m11, transforms[0].bytes.data() + 8, 4);
  EXPECT_EQ(m11, 0.0625f);
  ASSERT_EQ(ofType(records, emf::kSetPolyFillMode).size(), 1u);
  EXPECT_EQ(ofType(records, emf::kSetPolyFillMode)[0].field(0), static_cast<int>(emf::kFillModeWinding));
}

// Scale 2 and then 16 units per pixel turn the corner (1, 1) into 32, the right edge 3 into 96 and
// the bottom edge 4 into 128. The move holds the first corner, the polyline the other three, and
// closing the figure supplies the last side. The bounds of the fill stay in whole pixels: 2, 2, 6,
// 8.
TEST_F(EmfSurfaceTest, PathsCarryTheSurfaceTransformInSixteenthsOfAPixel) {
  auto emf = picture();
  emf->scale(2.0, 2.0);
  emf->setColor(0xFFFF0000);
  emf->fillRect(1, 1, 2, 3);
  const auto records = finishAndWalk(*emf);
  const auto moves = ofType(records, emf::kMoveToEx);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].field(0), 32);
  EXPECT_EQ(moves[0].field(1), 32);
  const auto lines = ofType(records, emf::kPolylineTo);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].field(4), 3);  // after the bounds: the count, then the points
  const std::vector<std::int32_t> points{lines[0].field(5), lines[0].field(6), lines[0].field(7),
                                         lines[0].field(8), lines[0].field(9), lines[0].field(10)};
  EXPECT_EQ(points, (std::vector<std::int32_t>{96, 32, 96, 128, 32, 128}));
  EXPECT_EQ(ofType(records, emf::kCloseFigure).size(), 1u);
  const auto fills = ofType(records, emf::kFillPath);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(
      std::vector<std::int32_t>({fills[0].field(0), fills[0].field(1), fills[0].field(2), fills[0].field(3)}),
      (std::vector<std::int32_t>{2, 2, 6, 8}));
  const auto brushes = ofType(records, emf::kCreateBrushIndirect);
  ASSERT_EQ(brushes.size(), 1u);
  // COLORREF keeps red in the lowest byte, the reverse of ArgbColor's order.
  EXPECT_EQ(brushes[0].field(2), 0x000000FF);  // COLORREF of red
}

// A dash and its gap take 15 pixels, so a line of 100 has pieces starting at 0, 15, 30, 45, 60, 75
// and 90. Each needs a move of its own, but all share one path and are stroked once. The pen must
// then be solid, or the pieces would be dashed again.
TEST_F(EmfSurfaceTest, DashesBecomeSeparateSolidPieces) {
  auto emf = picture();
  StrokeStyle dashed;
  dashed.width = 2.0f;
  dashed.cap = LineCap::Butt;
  dashed.dashes = {10.0f, 5.0f};
  emf->setStroke(dashed);
  emf->strokeLine(0.0f, 50.0f, 100.0f, 50.0f);  // pieces at 0, 15, ..., 90
  const auto records = finishAndWalk(*emf);
  EXPECT_EQ(ofType(records, emf::kMoveToEx).size(), 7u);
  EXPECT_EQ(ofType(records, emf::kStrokePath).size(), 1u);
  const auto pens = ofType(records, emf::kExtCreatePen);
  ASSERT_EQ(pens.size(), 1u);
  EXPECT_EQ(static_cast<std::uint32_t>(pens[0].field(5)),
            emf::kPenGeometric | emf::kPenEndCapFlat | emf::kPenJoinMiter);
  EXPECT_EQ(pens[0].field(6), 32);  // 2 px
  EXPECT_EQ(pens[0].field(10), 0);  // no dash style entries
}

// EMF colours have no alpha, so a colour is either drawn in full or not at all. With alpha 0 both
// the fill and the line disappear; with 0x80 the rectangle is written as plain green, which leaves
// a single fill in the file.
TEST_F(EmfSurfaceTest, AlphaIsDroppedAndInvisibleColoursDrawNothing) {
  auto emf = picture();
  emf->setColor(0x00FF0000);
  emf->fillRect(0, 0, 10, 10);
  emf->strokeLine(0.0f, 0.0f, 10.0f, 10.0f);
  emf->setColor(0x8000FF00);
  emf->fillRect(0, 0, 10, 10);
  const auto records = finishAndWalk(*emf);
  ASSERT_EQ(ofType(records, emf::kFillPath).size(), 1u);
  EXPECT_TRUE(ofType(records, emf::kStrokePath).empty());
  EXPECT_EQ(ofType(records, emf::kCreateBrushIndirect)[0].field(2), 0x0000FF00);
}

// The first brush gets handle 1. The blue one gets handle 2 because 1 is still taken when it is
// created; only then is the old brush deleted. The last brush gets no delete record, so two
// creations go with one deletion.
TEST_F(EmfSurfaceTest, ObjectsAreCreatedOncePerChangeAndTheOldOnesDeleted) {
  auto emf = picture();
  emf->fillRect(0, 0, 10, 10);
  emf->fillRect(20, 0, 10, 10);  // same brush
  emf->setColor(0xFF0000FF);
  emf->fillRect(40, 0, 10, 10);
  const auto records = finishAndWalk(*emf);
  EXPECT_EQ(ofType(records, emf::kCreateBrushIndirect).size(), 2u);
  const auto deletes = ofType(records, emf::kDeleteObject);
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].field(0), 1);
  EXPECT_EQ(records.front().field(12) & 0xFFFF, 3);  // handles 0 (the picture), 1 and 2
}

TEST_F(EmfSurfaceTest, TheFileAppearsWholeOnFinishOnly) {
  auto emf = picture();
  emf->fillRect(0, 0, 10, 10);
  EXPECT_FALSE(std::filesystem::exists(file("picture.emf")));
  ASSERT_TRUE(emf->finish());
  const auto size = std::filesystem::file_size(file("picture.emf"));
  emf->fillRect(0, 0, 10, 10);  // after the end: dropped
  // A second finish reports success again and leaves the file as it was.
  EXPECT_TRUE(emf->finish());
  EXPECT_EQ(std::filesystem::file_size(file("picture.emf")), size);
  // A folder that does not exist is noticed on creation, with a null result, before anything is
  // drawn.
  EXPECT_EQ(EmfSurface::create(file("missing-folder/x.emf"), 10, 10), nullptr);
}

TEST_F(EmfSurfaceTest, IndependentReadersTakeThePicture) {
  auto emf = picture(200, 100);
  emf->setColor(0xFF0000FF);
  emf->fillRect(10, 10, 80, 60);
  StrokeStyle stroke;
  stroke.width = 3.0f;
  stroke.dashes = {6.0f, 3.0f};
  emf->setColor(0xFFFF0000);
  emf->setStroke(stroke);
  emf->strokeOval(110, 10, 80, 60);
  // Comes after the rectangle and the oval, so only the line and the text are turned.
  emf->rotate(0.3, 100.0, 50.0);
  emf->strokeLine(20.0f, 90.0f, 180.0f, 90.0f);
  // Text is left out when the font is not there, so the shapes are still put before the readers.
  if (!test_support::shippedFont(font_files::kFallbackTextFont).empty()) {
    SystemFontSource fonts(test_support::shippedFontFolder());
    const FallbackFaces fallbacks = fonts.fallbackFaces();
    const Font text(StyledFace{fallbacks.text}, 20.0f, kFontPlain, GlyphSet::None, fallbacks);
    emf->drawDirectText(u"Vexnor", 120.0f, 95.0f, text);
  }
  ASSERT_TRUE(emf->finish());
  const auto path = file("picture.emf");

  // The readers form a chain: printemf parses the finished file, emf2svg-conv turns it into SVG,
  // and rsvg-convert renders that to a PNG whose pixels can be checked. A later step needs the
  // output of the one before, hence the ASSERTs on the two conversions.
  VEXNOR_REQUIRE_TOOL("printemf", "printemf");
  const auto printed = runTool({"printemf", path.string()});
  EXPECT_EQ(printed.exitCode, 0) << printed.output;

  VEXNOR_REQUIRE_TOOL("emf2svg-conv", "emf2svg");
  const auto svg = file("picture.svg");
  const auto converted = runTool({"emf2svg-conv", "-i", path.string(), "-o", svg.string()});
  ASSERT_EQ(converted.exitCode, 0) << converted.output;

  VEXNOR_REQUIRE_TOOL("rsvg-convert", "librsvg2-bin");
  const auto png = file("picture.png");
  // Rendering at the picture's own 200 by 100 keeps pixel positions equal to the coordinates
  // drawn.
  const auto rendered = runTool({"rsvg-convert", "-w", "200", "-h", "100", "-o", png.string(), svg.string()});
  ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
  auto image = RasterImage::readPng(png.string());
  ASSERT_TRUE(image);
  // Well inside the blue rectangle, which spans x 10 to 90 and y 10 to 70, so smoothing at its
  // edges has no effect.
  const ArgbColor inside = image->pixel(50, 40);
  EXPECT_EQ(argb::blue(inside), 255);
  EXPECT_EQ(argb::red(inside), 0);
  EXPECT_NE(argb::blue(image->pixel(5, 5)), 255);  // outside the rectangle
}

}  // namespace
}  // namespace vexnor
