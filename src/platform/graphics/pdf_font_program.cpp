/*
 * Reads font files through HarfBuzz and cuts them down to the glyphs a document uses. The check
 * for usable outlines can be made ahead of time; subsetting opens the file again on its own,
 * builds the subset, reads the metrics from the full face and stores either the bare CFF table or
 * the whole subset file. HarfBuzz objects are held by smart pointers, so an early return releases
 * them.
 */
#include "platform/graphics/pdf_font_program.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <memory>

namespace vexnor {
namespace {

struct BlobCloser {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceCloser {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct FontCloser {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct InputCloser {
  void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using BlobPtr = std::unique_ptr<hb_blob_t, BlobCloser>;
using FacePtr = std::unique_ptr<hb_face_t, FaceCloser>;

// Tables a PDF reader never looks at: shaping, vertical and device metrics, signatures.
constexpr hb_tag_t kUnusedTables[] = {
    HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
    HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('M', 'A', 'T', 'H'),
    HB_TAG('k', 'e', 'r', 'n'), HB_TAG('D', 'S', 'I', 'G'), HB_TAG('h', 'd', 'm', 'x'),
    HB_TAG('L', 'T', 'S', 'H'), HB_TAG('V', 'D', 'M', 'X'), HB_TAG('v', 'h', 'e', 'a'),
    HB_TAG('v', 'm', 't', 'x'), HB_TAG('V', 'O', 'R', 'G'), HB_TAG('m', 'o', 'r', 'x'),
    HB_TAG('S', 'T', 'A', 'T'),
};

// Font tables are big-endian: bytes FF 38 give 0xFF38, which as a signed 16-bit value is -200.
int readInt16(const char* data) {
  const auto high = static_cast<unsigned char>(data[0]);
  const auto low = static_cast<unsigned char>(data[1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low));
}

// Copies the table, because the blob that holds the data is released on return; a missing table
// gives an empty string.
std::string tableBytes(hb_face_t* face, hb_tag_t tag) {
  BlobPtr table(hb_face_reference_table(face, tag));
  unsigned int length = 0;
  const char* data = hb_blob_get_data(table.get(), &length);
  return data ? std::string(data, length) : std::string();
}

void readMetrics(hb_face_t* face, PdfFontProgram& program) {
  program.unitsPerEm = static_cast<int>(hb_face_get_upem(face));
  const std::string head = tableBytes(face, HB_TAG('h', 'e', 'a', 'd'));
  // The four box values are signed 16-bit fields at offsets 36 to 43 of the head table, so 44
  // bytes are needed; with a shorter table the box stays zero.
  if (head.size() >= 44) {
    program.boxLeft = readInt16(head.data() + 36);
    program.boxBottom = readInt16(head.data() + 38);
    program.boxRight = readInt16(head.data() + 40);
    program.boxTop = readInt16(head.data() + 42);
  }
  // A new HarfBuzz font is scaled to the face's units per em, so the extents come out in font
  // units without conversion.
  std::unique_ptr<hb_font_t, FontCloser> font(hb_font_create(face));
  hb_font_extents_t extents{};
  if (hb_font_get_h_extents(font.get(), &extents)) {
    program.ascent = extents.ascender;
    program.descent = extents.descender;
  }
  hb_position_t capHeight = 0;
  // Falls back to the ascent, which has to be set before this.
  program.capHeight = hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight)
                          ? capHeight
                          : program.ascent;
  char name[128];
  // Goes in as the buffer's capacity and comes back as the length written, without the terminating
  // zero; longer names are cut to fit 127 bytes.
  unsigned int nameLength = sizeof name;
  if (hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &nameLength, name) > 0) {
    program.postscriptName.assign(name, nameLength);
  }
}

}  // namespace

bool PdfFontProgram::canEmbed(const std::string& path, int index) {
  BlobPtr file(hb_blob_create_from_file_or_fail(path.c_str()));
  if (!file || index < 0) return false;
  FacePtr face(hb_face_create(file.get(), static_cast<unsigned int>(index)));
  // hb_face_create does not return null for bad data but an empty face, so the glyph count is what
  // tells an unreadable font.
  if (hb_face_get_glyph_count(face.get()) == 0) return false;
  for (hb_tag_t outlines : {HB_TAG('g', 'l', 'y', 'f'), HB_TAG('C', 'F', 'F', ' ')}) {
    BlobPtr table(hb_face_reference_table(face.get(), outlines));
    if (hb_blob_get_length(table.get()) > 0) return true;
  }
  return false;
}

std::optional<PdfFontProgram> PdfFontProgram::subset(const std::string& path, int index,
                                                     const std::vector<GlyphId>& glyphs) {
  BlobPtr file(hb_blob_create_from_file_or_fail(path.c_str()));
  if (!file || index < 0) return std::nullopt;
  FacePtr face(hb_face_create(file.get(), static_cast<unsigned int>(index)));
  if (hb_face_get_glyph_count(face.get()) == 0) return std::nullopt;

  std::unique_ptr<hb_subset_input_t, InputCloser> input(hb_subset_input_create_or_fail());
  if (!input) return std::nullopt;
  // The sets belong to the input, so they are filled in place and not destroyed here.
  hb_set_t* glyphSet = hb_subset_input_glyph_set(input.get());
  hb_set_add(glyphSet, 0);
  for (GlyphId glyph : glyphs) hb_set_add(glyphSet, glyph);
  hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (hb_tag_t tag : kUnusedTables) hb_set_add(dropped, tag);
  // Kept ids make the glyph ids of the page content valid in the subset; the hinting
  // serves screens at small pixel sizes, which readers do their own way.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  FacePtr subsetFace(hb_subset_or_fail(face.get(), input.get()));
  if (!subsetFace) return std::nullopt;

  PdfFontProgram program;
  readMetrics(face.get(), program);
  // The CFF table of the subset decides the form: when present it is stored alone, without the
  // OpenType wrapper; otherwise the whole subset font file is stored.
  const std::string cff = tableBytes(subsetFace.get(), HB_TAG('C', 'F', 'F', ' '));
  if (!cff.empty()) {
    program.cff = true;
    program.bytes = cff;
  } else {
    BlobPtr whole(hb_face_reference_blob(subsetFace.get()));
    unsigned int length = 0;
    const char* data = hb_blob_get_data(whole.get(), &length);
    if (!data || length == 0) return std::nullopt;
    program.bytes.assign(data, length);
  }
  return program;
}

}  // namespace vexnor
