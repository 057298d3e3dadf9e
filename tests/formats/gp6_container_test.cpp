/*
 * Builds small container images in memory, loads them and compares the status, entry names and
 * contents with what was put in. Stored images are laid out sector by sector with StoredImage;
 * compressed ones are written field by field with CompressedStream or packed from a stored image
 * by compress(). Sector numbers count from behind the four magic bytes, so sector 1 starts at file
 * byte 4100. Status is asserted before entries are read, because a lookup may give a null pointer.
 * No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include <bit>
#include <sstream>

#include "formats/gp6/gpx_container_reader.h"
#include "formats/gp6/gpx_decompressor.h"
#include "formats/gp6_test_encoder.h"

namespace vexnor {
namespace {

using gp6_test::Bytes;
using gp6_test::bytesOf;
using gp6_test::CompressedStream;
using gp6_test::kSectorSize;
using gp6_test::StoredImage;

// The i * 7 term alone repeats every 256 bytes, which would make all full 4096-byte sectors alike.
// The i / 251 term shifts the values by 16 or 17 from one sector to the next, so sectors read in
// the wrong order show up as a difference.
Bytes pattern(std::size_t size, std::uint8_t seed) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
  return out;
}

std::vector<Text> namesOf(const GpxContainerReader& reader) {
  std::vector<Text> names;
  for (const GpxEntry& entry : reader.entries()) names.push_back(entry.getName());
  return names;
}

// The size 5000 takes all 4096 bytes of sector 3 and the first 904 of sector 5. Filling the
// unlisted sector 4 with a third value shows that the list is followed, not the physical order.
TEST(Gp6Container, StoredEntryTakesItsSectorsUpToItsSize) {
  StoredImage image(6);
  image.fillSector(3, 0x33);
  image.fillSector(4, 0x44);  // not listed
  image.fillSector(5, 0x55);
  image.putEntry(1, bytesOf("score.gpif"), 5000, {3, 5});
  GpxContainerReader reader;
  ASSERT_EQ(reader.load(image.file()), GpxStatus::ok);
  const auto* data = reader.getEntry(u"score.gpif");
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->size(), 5000u);
  EXPECT_EQ(std::count(data->begin(), data->begin() + 4096, 0x33), 4096);
  EXPECT_EQ(std::count(data->begin() + 4096, data->end(), 0x55), 904);
}

TEST(Gp6Container, SectorCutShortByTheEndOfTheFileReadsAsZeros) {
  StoredImage image(2);
  // The image ends at byte 8192, so this write grows it by only 10 bytes. The entry claims 100, so
  // the other 90 must be supplied as zeros.
  image.putBytes(2 * kSectorSize, Bytes(10, 0x77));  // sector 2 holds only 10 bytes
  image.putEntry(1, bytesOf("tail"), 100, {2});
  GpxContainerReader reader;
  ASSERT_EQ(reader.load(image.file()), GpxStatus::ok);
  Bytes expected(100, 0);
  std::fill_n(expected.begin(), 10, 0x77);
  ASSERT_NE(reader.getEntry(u"tail"), nullptr);
  EXPECT_EQ(*reader.getEntry(u"tail"), expected);
}

TEST(Gp6Container, EntriesRoundTripThroughBothForms) {
  const std::vector<std::pair<std::string, Bytes>> entries = {
      {"misc.xml", pattern(100, 1)},
      {"score.gpif", pattern(9000, 2)},
      {"empty", {}},
  };
  const Bytes stored = gp6_test::storedContainer(entries);
  const Bytes compressed = gp6_test::compress(stored);
  // Literals alone cost 27 bits for three bytes and would enlarge the image, so this bound proves
  // that compress() emits back-references and that the loop below exercises them.
  EXPECT_LT(compressed.size(), stored.size() / 2);
  for (const Bytes& file : {stored, compressed}) {
    GpxContainerReader reader;
    ASSERT_EQ(reader.load(file), GpxStatus::ok);
    ASSERT_EQ(reader.entries().size(), entries.size());
    for (const auto& [name, content] : entries) {
      const auto* data = reader.getEntry(fromUtf8(name));
      ASSERT_NE(data, nullptr) << name;
      EXPECT_EQ(*data, content) << name;
    }
  }
}

TEST(Gp6Container, LoadsFromAStream) {
  const Bytes file = gp6_test::compress(gp6_test::storedContainer({{"score.gpif", bytesOf("<GPIF/>")}}));
  std::istringstream in(std::string(file.begin(), file.end()));
  GpxContainerReader reader;
  ASSERT_EQ(reader.load(in), GpxStatus::ok);
  ASSERT_NE(reader.getEntry(u"score.gpif"), nullptr);
  EXPECT_EQ(*reader.getEntry(u"score.gpif"), bytesOf("<GPIF/>"));

  std::istringstream foreign("PK\3\4 a zip file, say");
  // The same reader is loaded again on purpose: an earlier success must not leak into the status
  // of the next load.
  EXPECT_EQ(reader.load(foreign), GpxStatus::notGuitarPro6File);
}

TEST(Gp6Container, EntryLookupIsExactAndTakesTheFirst) {
  StoredImage image(5);
  image.fillSector(2, 'a');
  image.fillSector(4, 'b');
  image.putEntry(1, bytesOf("dup"), 1, {2});
  image.putEntry(3, bytesOf("dup"), 1, {4});
  GpxContainerReader reader;
  ASSERT_EQ(reader.load(image.file()), GpxStatus::ok);
  // Both entries stay in the list; only the lookup by name settles on the first.
  EXPECT_EQ(reader.entries().size(), 2u);
  EXPECT_EQ(*reader.getEntry(u"dup"), Bytes{'a'});
  EXPECT_EQ(reader.getEntry(u"DUP"), nullptr);
  EXPECT_EQ(reader.getEntry(u"absent"), nullptr);
}

TEST(Gp6Container, NamesAreLatin1AndCutAt127Bytes) {
  StoredImage image(3);
  Bytes longName(130, 'n');
  // A lone 0xE9 is not valid UTF-8, so getting U+00E9 back shows that each byte maps to one
  // character. The 130 bytes end at offset 134 of the sector, before the size field at 0x8C (140),
  // so the entry itself stays well formed.
  longName[0] = 0xE9;
  image.putEntry(1, longName, 0, {});
  GpxContainerReader reader;
  ASSERT_EQ(reader.load(image.file()), GpxStatus::ok);
  ASSERT_EQ(reader.entries().size(), 1u);
  const Text& name = reader.entries()[0].getName();
  EXPECT_EQ(name.size(), 127u);
  EXPECT_EQ(name[0], u'\u00E9');
}

// Sector 3 carries a complete entry mark, so its absence from the names shows that the scan jumped
// from sector 1 to sector 8.
TEST(Gp6Container, ScanContinuesBehindTheLastDataSector) {
  StoredImage image(10);
  image.putEntry(1, bytesOf("first"), 10, {7});
  image.putEntry(3, bytesOf("hidden"), 0, {});  // between the entry and its sector 7: never visited
  image.putEntry(8, bytesOf("after"), 0, {});
  GpxContainerReader reader;
  ASSERT_EQ(reader.load(image.file()), GpxStatus::ok);
  EXPECT_EQ(namesOf(reader), (std::vector<Text>{u"first", u"after"}));
}

TEST(Gp6Container, ScanNeverMovesBackwards) {
  // The entry's data lies before its directory sector; the scan would revisit
  // sector 2 for ever if it went back behind sector 1.
  StoredImage image(5);
  image.putEntry(2, bytesOf("back"), 4, {1});
  image.putEntry(3, bytesOf("next"), 0, {});
  GpxContainerReader reader;
  ASSERT_EQ(reader.load(image.file()), GpxStatus::ok);
  EXPECT_EQ(namesOf(reader), (std::vector<Text>{u"back", u"next"}));
}

// A size that the listed sectors cannot cover drops just that entry, and the load still succeeds:
// 5000 bytes do not fit the 4096 of one sector. The last entry lists sector 2 again, which shows
// that two entries may name the same sector.
TEST(Gp6Container, EntryLargerThanItsSectorsIsDropped) {
  StoredImage image(6);
  image.putEntry(1, bytesOf("oversize"), 5000, {2});
  image.putEntry(3, bytesOf("huge"), 0x7FFFFFFF, {4});
  image.putEntry(5, bytesOf("kept"), 3, {2});
  GpxContainerReader reader;
  ASSERT_EQ(reader.load(image.file()), GpxStatus::ok);
  EXPECT_EQ(namesOf(reader), (std::vector<Text>{u"kept"}));
}

TEST(Gp6Container, ShortStoredImageHasNoEntries) {
  for (std::size_t dataSize : {0u, 4099u}) {
    Bytes file = bytesOf("BCFS");
    file.resize(4 + dataSize, 0);
    // Sector 1 begins at file byte 4 + 4096, and with 4099 data bytes only three bytes of it
    // exist, one too few for the four-byte mark.
    if (dataSize > 4096) file[4 + 4096] = 2;  // an entry mark cut short
    GpxContainerReader reader;
    EXPECT_EQ(reader.load(file), GpxStatus::ok);
    EXPECT_TRUE(reader.entries().empty());
  }
}

TEST(Gp6Container, ForeignFilesAreNotGuitarPro6) {
  for (const Bytes& file : {Bytes{}, bytesOf("BCF"), bytesOf("BCFX and more"), bytesOf("<?xml version")}) {
    GpxContainerReader reader;
    EXPECT_EQ(reader.load(file), GpxStatus::notGuitarPro6File);
  }
  EXPECT_EQ(gpxStatusText(GpxStatus::notGuitarPro6File), u"not a Guitar Pro 6 file");
  EXPECT_EQ(gpxStatusText(GpxStatus::damagedFile), u"damaged file");
}

// Unlike an oversize entry, these faults end the load with damagedFile. The entry read before the
// fault remains available, so callers must go by the status and not by whether entries exist.
TEST(Gp6Container, DamagedStoredImagesFailAndKeepEarlierEntries) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> sectors;
    std::int32_t size;
  } cases[] = {
      {"sector beyond the data", {2, 40}, 10},
      {"negative sector", {-1}, 10},
      {"sector whose offset overflows 32 bits", {0x7FFFFFFF}, 10},
      {"negative size", {2}, -5},
  };
  // Sector 2, named by two of the cases, exists in the image, so each case fails only through the
  // value it describes.
  for (const Case& c : cases) {
    StoredImage image(4);
    image.putEntry(1, bytesOf("good"), 0, {});
    image.putEntry(2, bytesOf("bad"), c.size, c.sectors);
    GpxContainerReader reader;
    EXPECT_EQ(reader.load(image.file()), GpxStatus::damagedFile) << c.what;
    EXPECT_EQ(namesOf(reader), (std::vector<Text>{u"good"})) << c.what;
  }
}

TEST(Gp6Container, SectorListRunningOffTheDataIsDamaged) {
  StoredImage image(2);
  image.putEntry(1, bytesOf("endless"), 1, {});
  // Overwrites the 0 that putEntry wrote to end the list. Sector 1 does exist, so no single number
  // is wrong; the list just never ends before the data does.
  for (std::size_t at = kSectorSize + 0x94; at < 2 * kSectorSize; at += 4) image.putInt(at, 1);
  GpxContainerReader reader;
  EXPECT_EQ(reader.load(image.file()), GpxStatus::damagedFile);
}

TEST(Gp6Container, SectorListedOverAndOverIsRefused) {
  // 20000 listings of one sector would claim 80 MB from a file of 90 kB.
  const std::size_t listed = 20000;
  // 80000 bytes of list add 19 sectors, 22 in all or 90112 bytes. The list with its closing 0 ends
  // at byte 84248, so the refusal cannot come from running off the data.
  StoredImage image(3 + listed * 4 / kSectorSize);
  image.putEntry(1, bytesOf("bomb"), 0x7FFFFFFF, std::vector<std::int32_t>(listed, 2));
  GpxContainerReader reader;
  EXPECT_EQ(reader.load(image.file()), GpxStatus::damagedFile);
}

// Skips the four magic bytes, because decompress() expects the announced size first. A refusal
// becomes the text "<failed>", which keeps it distinct from a valid empty output.
Bytes decompressed(const CompressedStream& stream, std::int32_t announced) {
  const Bytes file = stream.file(announced);
  const auto out = GpxDecompressor::decompress(std::span(file).subspan(4), GpxContainerReader::kMaxBytes);
  return out.value_or(bytesOf("<failed>"));
}

TEST(Gp6Decompressor, LiteralsAndBackReferences) {
  const Bytes abc = bytesOf("ABC");
  // Offset 3 from position 3 reaches back to the very first byte. The announced 100 is never
  // reached; the end of the input ends the output without an error.
  EXPECT_EQ(decompressed(CompressedStream().literal(abc).backReference(2, 3, 3), 100), bytesOf("ABCABC"));
  // The copy takes the smaller of offset and length.
  EXPECT_EQ(decompressed(CompressedStream().literal(abc).backReference(2, 2, 3), 100), bytesOf("ABCBC"));
  // A zero width copies nothing; a literal of count 0 appends nothing.
  EXPECT_EQ(decompressed(CompressedStream().literal(abc).backReference(0, 0, 0).literal({}), 100), abc);
  // Output stops at the announced size.
  EXPECT_EQ(decompressed(CompressedStream().literal(abc).backReference(2, 3, 3), 4), bytesOf("ABCA"));
  // An announced size of zero or less yields an empty output, not a refusal.
  EXPECT_EQ(decompressed(CompressedStream().literal(abc), 0), Bytes{});
  EXPECT_EQ(decompressed(CompressedStream().literal(abc), -7), Bytes{});
}

// Eleven bits are written, so five zero bits of padding remain for the second byte. It still reads
// as 0xFF, because a missing bit also sets the places above it.
TEST(Gp6Decompressor, InputRunningOutEndsTheOutput) {
  CompressedStream stream;
  stream.writer().bit(0);
  stream.writer().bitsReversed(2, 2);
  stream.writer().bits('A', 8);  // the second byte of the literal is missing
  EXPECT_EQ(decompressed(stream, 100), (Bytes{'A', 0xFF}));
  // Without even the announced size.
  const Bytes tiny = {0x05};
  EXPECT_EQ(GpxDecompressor::decompress(tiny, 100), Bytes{});
}

TEST(Gp6Decompressor, RefusesReferencesBeforeTheStartAndOversizeAnnouncements) {
  const Bytes abc = bytesOf("ABC");
  // Three bytes are written, so offset 4 would start one byte before the output.
  const Bytes beforeStart = CompressedStream().literal(abc).backReference(3, 4, 1).file(100);
  EXPECT_EQ(GpxDecompressor::decompress(std::span(beforeStart).subspan(4), 1000), std::nullopt);
  // One byte over the limit of 1000 is refused although the stream itself holds three bytes.
  const Bytes oversize = CompressedStream().literal(abc).file(1001);
  EXPECT_EQ(GpxDecompressor::decompress(std::span(oversize).subspan(4), 1000), std::nullopt);
}

TEST(Gp6Container, DamagedCompressedFiles) {
  const Bytes abc = bytesOf("ABC");
  const Bytes inner = gp6_test::compress(gp6_test::storedContainer({{"score.gpif", abc}}));
  // The status depends on what one unpacking yields: a second compressed magic counts as damage,
  // whereas an image with no known magic counts as a foreign file.
  struct Case {
    const char* what;
    Bytes file;
    GpxStatus status;
  } cases[] = {
      {"back-reference before the start", CompressedStream().literal(abc).backReference(3, 4, 1).file(100),
       GpxStatus::damagedFile},
      {"compressed inside compressed", gp6_test::compress(inner), GpxStatus::damagedFile},
      {"announced size over the cap",
       CompressedStream()
           .literal(bytesOf("BCF"))
           .file(static_cast<std::int32_t>(GpxContainerReader::kMaxBytes + 1)),
       GpxStatus::damagedFile},
      {"image without a magic", CompressedStream().literal(abc).file(3), GpxStatus::notGuitarPro6File},
      {"empty image", CompressedStream().file(0), GpxStatus::notGuitarPro6File},
  };
  for (const Case& c : cases) {
    GpxContainerReader reader;
    EXPECT_EQ(reader.load(c.file), c.status) << c.what;
  }
}

TEST(Gp6Container, SmallFileCannotUnpackWithoutBound) {
  // Doubling back-references grow a few hundred bytes of input towards the cap;
  // the announced size stops them.
  CompressedStream stream;
  // The count of a literal has two bits and holds at most 3, so the four magic bytes need two
  // literals.
  stream.literal(bytesOf("BCF")).literal(bytesOf("S"));
  std::uint32_t written = 4;
  for (int i = 0; i < 1000; ++i) {
    // Copying all that is written doubles the output: 4, 8, 16 and so on. From 32768 bytes on, the
    // copy stays at 32767, the most that fits the widest field of 15 bits.
    const std::uint32_t copy = std::min<std::uint32_t>(written, 32767);
    stream.backReference(static_cast<int>(std::bit_width(copy)), copy, copy);
    written += copy;
  }
  GpxContainerReader reader;
  // The references would unpack to about 32 MB, but only 32768 bytes are announced. The result
  // repeats BCFS throughout, so no sector starts with the entry mark 2 and the list stays empty.
  EXPECT_EQ(reader.load(stream.file(8 * 4096)), GpxStatus::ok);
  EXPECT_TRUE(reader.entries().empty());
}

}  // namespace
}  // namespace vexnor
