// The registry export: the Unicode form reads back through the store's reader
// and an independent script, the 8-bit form and the listing match golden
// files, and failures leave an existing file alone.
#include "registry/reg_export_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "foundation/charset.h"
#include "platform/registry/reg_file_text.h"
#include "registry/reg_exception.h"
#include "registry/reg_export_variant.h"
#include "registry_test_store.h"
#include "registry_tree_snapshot.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using test_support::bytes;
using test_support::Bytes;

// Binary mode keeps line ends and the byte order mark as written. A file that cannot be opened
// gives an empty string.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The high half of a byte comes first, so 0x4B gives "4b".
std::string hexOf(const Bytes& data) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : data) {
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

// Takes the low byte of a unit first, as the registry stores text: U+0141 gives "4101". In hex, a
// name with blanks or line breaks cannot upset the blank-separated listing lines.
std::string hexOfText(TextView text) {
  Bytes data;
  for (const char16_t unit : text) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return hexOf(data);
}

// Keys and values as "K path" and "V path name type data" lines, sorted.
using Listing = std::vector<std::string>;

// The decoded file's side of the comparison. It must build its lines exactly as the overload for a
// live key does. Sorting removes the order of the file but keeps duplicates, so a key or value
// written twice still shows.
Listing listingOf(const std::vector<RegFileKey>& keys) {
  Listing out;
  for (const RegFileKey& key : keys) {
    out.push_back("K " + hexOfText(key.path));
    for (const RegistryValue& v : key.values)
      out.push_back("V " + hexOfText(key.path) + " " + hexOfText(v.name) + " " + std::to_string(v.type) +
                    " " + hexOf(v.data));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The store's side of the comparison. Snapshot entries hold paths relative to the top key, empty
// for the top itself, so the full path is put together here to match the paths in the file. A
// negative type marks an entry for a key rather than a value.
Listing listingOf(const RegKey::Ptr& top) {
  Listing out;
  for (const test_support::TreeEntry& e : test_support::treeOf(top)) {
    const Text path = e.key.empty() ? top->getPath() : top->getPath() + u"\\" + e.key;
    if (e.type < 0) {
      out.push_back("K " + hexOfText(path));
    } else {
      out.push_back("V " + hexOfText(path) + " " + hexOfText(e.name) + " " + std::to_string(e.type) + " " +
                    hexOf(e.bytes));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Splits at line feeds and drops empty lines: "a\n\nb" gives "a" and "b". A last line without a
// line feed is kept, and so is a carriage return at the end of a line.
Listing lines(const std::string& text) {
  Listing out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

class RegExportWriterTest : public test_support::RegistryTestStore {
 protected:
  void SetUp() override {
    RegistryTestStore::SetUp();
    folder = test_support::freshTestFolder("vexnor-reg-export");
  }
  void TearDown() override {
    RegistryTestStore::TearDown();
    fs::remove_all(folder);
  }

  static RegKey::Ptr key(TextView path) { return RegKey::child(RegKey::rootAt(2), path); }

  fs::path folder;
};

// Compares three views of one tree: the store itself, the file read by the store's reader, and the
// file read by a separate script. A mistake shared by the writer and the reader would still show
// in the script's output.
TEST_F(RegExportWriterTest, TheUnicodeFormReadsBackByteForByte) {
  const Text top = u"SOFTWARE\\Awk \"q\" \\ = \u0141";
  const Text sub = top + u"\\Sub = \"x\"\\Deeper";
  setValue(top, u"name \"quoted\"", 1, Text(u"C:\\path \"x\" = \u4E2D"));
  setValue(top, u"back\\slash", 2, Text(u"%PATH%;\u0141"));
  setValue(top, u"eq=uals", 4, std::int32_t{255});
  setValue(top, u"", 1, Text(u"line one\r\nline two"));
  setValue(top, u"\u0141\u00F3d\u017A \u00C6", 7, std::vector<Text>{u"a", u"\u00DF", u"\u4E2D"});
  Bytes many;
  // The cast wraps above 255: i = 37 gives 259, stored as 3. With 45 bytes the hex data is too
  // long for one line, so broken lines are read back too.
  for (int i = 0; i < 45; ++i) many.push_back(static_cast<std::uint8_t>(i * 7));
  setRaw(top, u"bin", 3, many);
  setRaw(top, u"none", 0, {});
  setValue(top, u"big", 5, std::int32_t{258});
  setValue(top, u"q", 11, std::int64_t{-5});
  for (const int code : {6, 8, 9, 10, 42})
    setRaw(sub, u"code " + fromUtf8(std::to_string(code)), code, bytes({code, 0, 0xFF}));
  // The next four values hold data that does not fit their type: text without a terminator, text
  // with zeros inside, a two-byte dword and an odd number of text bytes. Writing them in the typed
  // form would lose or change bytes, and the comparison is on raw bytes.
  setRaw(sub, u"no terminator", 1, bytes({'a', 0}));
  setRaw(sub, u"inner nul", 1, bytes({'a', 0, 0, 0, 'b', 0, 0, 0}));
  setRaw(sub, u"short dword", 4, bytes({1, 2}));
  setRaw(sub, u"odd text", 2, bytes({'a', 0, 'b'}));

  const fs::path file = folder / "export.reg";
  ASSERT_TRUE(RegExportWriter::exportKeys(file, RegExportVariant::UNICODE, {key(top)}));
  const Listing expected = listingOf(key(top));
  // Three keys (the top, the one between and Deeper) and nine values on each of the two outer
  // ones. The fixed count keeps two equally incomplete listings from passing as equal.
  ASSERT_EQ(expected.size(), 3u + 18u);

  std::string error;
  const auto decoded = RegFileText::decodeFile(contents(file), error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(listingOf(*decoded), expected);

  if (!test_support::findProgram("python3")) {
    VEXNOR_MISSING_PREREQUISITE("python3 is not installed (listed in scripts/packages.txt)");
  }
  const std::string script = std::string(VEXNOR_TEST_DATA) + "/../tools/read_reg_export.py";
  const test_support::ToolRun read = test_support::runTool({"python3", script, file.string()});
  ASSERT_EQ(read.exitCode, 0) << read.output;
  // The output is not sorted here, so the script has to print its lines in the same form and
  // already in sorted order.
  EXPECT_EQ(lines(read.output), expected);
}

TEST_F(RegExportWriterTest, ValueLinesOfTheRegForms) {
  setValue(u"SOFTWARE\\V", u"a\"b\\c", 1, Text(u"x"));
  setValue(u"SOFTWARE\\V", u"", 1, Text(u"C:\\x"));
  setValue(u"SOFTWARE\\V", u"ff", 4, std::int32_t{255});
  setValue(u"SOFTWARE\\V", u"zero", 4, std::int32_t{0});
  setValue(u"SOFTWARE\\V", u"minus", 4, std::int32_t{-2});
  setRaw(u"SOFTWARE\\V", u"t21", 21, bytes({1, 2}));
  setValue(u"SOFTWARE\\V", u"latin", 2, Text(u"\u00E9\u0141"));
  struct Case {
    Text name;
    const RegExportVariant* variant;
    Text line;
  } cases[] = {
      {u"a\"b\\c", &RegExportVariant::UNICODE, u"\"a\\\"b\\\\c\"=\"x\"\r\n"},
      {u"", &RegExportVariant::UNICODE, u"@=\"C:\\\\x\"\r\n"},
      {u"ff", &RegExportVariant::ANSI, u"\"ff\"=dword:000000ff\r\n"},
      {u"zero", &RegExportVariant::ANSI, u"\"zero\"=dword:00000000\r\n"},
      {u"minus", &RegExportVariant::ANSI, u"\"minus\"=dword:fffffffe\r\n"},
      {u"t21", &RegExportVariant::UNICODE, u"\"t21\"=hex(15):01,02\r\n"},
      {u"latin", &RegExportVariant::UNICODE, u"\"latin\"=hex(2):e9,00,41,01,00,00\r\n"},
      // The 8-bit charset has e-acute but no L-stroke.
      {u"latin", &RegExportVariant::ANSI, u"\"latin\"=hex(2):e9,3f,00\r\n"},
  };
  for (const Case& c : cases) {
    Text out;
    RegExportWriter::writeRegValue(*key(u"SOFTWARE\\V")->getValue(c.name), *c.variant, out);
    EXPECT_EQ(toUtf8(out), toUtf8(c.line)) << toUtf8(c.name);
  }

  // A multi-string of 60 bytes: all of them in the Unicode form, broken
  // after 19 and 25; half of them in the 8-bit form.
  setValue(u"SOFTWARE\\V", u"multi", 7, std::vector<Text>{u"abcdefghijklmn", u"opqrstuvwxyza"});
  // The two strings have 14 and 13 characters. With a terminator each and the closing one that
  // makes 30 units: 60 bytes as 19 + 25 + 16, or 30 single bytes as 19 + 11. The first line holds
  // fewer because the name and type take up room.
  const struct {
    const RegExportVariant* variant;
    std::vector<std::size_t> perLine;
  } multi[] = {{&RegExportVariant::UNICODE, {19, 25, 16}}, {&RegExportVariant::ANSI, {19, 11}}};
  for (const auto& m : multi) {
    Text out;
    RegExportWriter::writeRegValue(*key(u"SOFTWARE\\V")->getValue(u"multi"), *m.variant, out);
    std::vector<std::size_t> perLine;
    for (std::string line : lines(toUtf8(out))) {
      // lines() leaves the carriage return in place, and it would hide the backslash that marks a
      // continued line.
      if (line.back() == '\r') line.pop_back();
      // A broken line ends in the separator and a backslash.
      const std::size_t commas = std::count(line.begin(), line.end(), ',');
      // On a continued line a comma follows each byte, so commas and bytes are equal in number.
      // The last line ends in a byte without one: 15 commas there mean 16 bytes.
      perLine.push_back(line.back() == '\\' ? commas : commas + 1);
    }
    EXPECT_EQ(perLine, m.perLine) << toUtf8(out);
  }
}

// The data passed in is that of one row, and the row number only sets the offset: row 2 gives
// 00000020, as a row stands for 16 bytes. Missing bytes are padded with three blanks each, so the
// text column stays in place. The dash shows once eight bytes are present.
TEST_F(RegExportWriterTest, HexDumpRows) {
  struct Case {
    Bytes data;
    int row;
    std::string line;
  } cases[] = {
      {bytes({0x41, 0x00, 0xFF}), 0,
       "00000000  41 00 ff " + std::string(15, ' ') + "  " + std::string(24, ' ') + " A.\u00FF\r\n"},
      {bytes({0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x7F}), 2,
       "00000020  30 31 32 33 34 35 36 37 - 7f " + std::string(21, ' ') + " 01234567.\r\n"},
      {bytes({1, 2, 3, 4, 5, 6, 7, 8}), 1,
       "00000010  01 02 03 04 05 06 07 08 - " + std::string(24, ' ') + " ........\r\n"},
  };
  for (const Case& c : cases) {
    Text out;
    RegExportWriter::writeHexDumpRow(out, c.data, c.row);
    EXPECT_EQ(toUtf8(out), c.line);
  }
}

TEST_F(RegExportWriterTest, FailuresLeaveAnExistingFileAlone) {
  makeKey(u"SOFTWARE\\Here");
  const fs::path file = folder / "kept.reg";
  std::ofstream(file) << "before";
  // The remote key comes second, so the export has already dealt with a good key when it fails.
  const RegKey::Ptr remote = RegKey::child(RegKey::connect(RegKey::rootAt(2), u"far"), u"SOFTWARE");
  EXPECT_THROW(RegExportWriter::exportKeys(file, RegExportVariant::ANSI, {key(u"SOFTWARE\\Here"), remote}),
               RegException);
  // A target folder that does not exist is reported by the return value, whereas a key that cannot
  // be read throws.
  EXPECT_FALSE(RegExportWriter::exportKeys(folder / "missing" / "x.reg", RegExportVariant::ANSI,
                                           {key(u"SOFTWARE\\Here")}));
  EXPECT_EQ(contents(file), "before");
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
  // Only the old file may remain; a leftover work file from either failed export would show up
  // here.
  EXPECT_EQ(left, std::vector<fs::path>{"kept.reg"});

  // A vanished key is left out with its subtree.
  ASSERT_TRUE(RegExportWriter::exportKeys(file, RegExportVariant::ANSI,
                                          {key(u"SOFTWARE\\Gone"), key(u"SOFTWARE\\Here")}));
  EXPECT_EQ(contents(file), "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Here]\r\n\r\n");
  EXPECT_TRUE(RegExportWriter::isUnicodeAllowed());
  // Variants are shared objects compared by address. The lookup by name is case-sensitive and
  // gives null for an unknown name.
  EXPECT_EQ(RegExportVariant::valueOf(u"TEXT_LISTING"), &RegExportVariant::TEXT_LISTING);
  EXPECT_EQ(RegExportVariant::valueOf(u"text_listing"), nullptr);
}

// A small tree with every form the 8-bit export and the listing have.
class RegExportGoldenTest : public test_support::RegistryTestStore {
 protected:
  // Sets up its own store instead of calling the base SetUp. The clock stands still, so a time
  // that reaches the output is the same on each run and can be kept in a golden file.
  void SetUp() override {
    RegistryStore::Options options;
    options.clock = [] { return std::int64_t{1700000000000}; };
    useStore(std::move(options));
    folder = test_support::freshTestFolder("vexnor-reg-golden");
    const Text top = u"SOFTWARE\\Golden";
    makeKey(top, u"GoldenClass");
    setValue(top, u"", 1, Text(u"\u0141\u00F3d\u017A \"q\" \\"));
    setValue(top, u"ff", 4, std::int32_t{255});
    setValue(top, u"zero", 4, std::int32_t{0});
    Bytes many;
    for (int i = 0; i < 45; ++i) many.push_back(static_cast<std::uint8_t>(0x20 + i));
    setRaw(top, u"binary 45", 3, many);
    setValue(top, u"multi 60", 7, std::vector<Text>{u"abcdefghijklmn", u"opqrstuvwxyza"});
    setValue(top, u"path", 2, Text(u"%SystemRoot%\\x"));
    setRaw(top, u"type 21", 21, bytes({0x41, 0x00, 0xFF}));
    // Nine bytes go one past the dash of a dump row, and 0x9F lies outside ASCII.
    setRaw(top + u"\\Rows", u"nine", 3, bytes({0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x9F}));
    makeKey(top + u"\\Sealed");
    // The handle is opened with full access before the key is restricted to reading, and closed
    // again so that none stays open during the export.
    const auto sealed = store->openKey(regroot::kLocalMachine, top + u"\\Sealed", regaccess::kAllAccess);
    store->restrictAccess(sealed.handle, regaccess::kRead);
    store->closeKey(sealed.handle);
  }
  void TearDown() override {
    RegistryTestStore::TearDown();
    fs::remove_all(folder);
  }

  // The file's text as UTF-8, or its bytes for the 8-bit form, against the
  // golden file of that name.
  void expectGolden(const RegExportVariant& variant, const std::string& goldenName) {
    const fs::path file = folder / goldenName;
    ASSERT_TRUE(
        RegExportWriter::exportKeys(file, variant, {RegKey::child(RegKey::rootAt(2), u"SOFTWARE\\Golden")}));
    std::string written = contents(file);
    // The other variants are written as UTF-16LE behind the byte order mark FF FE. The mark is
    // checked and cut off before decoding, so the golden file holds plain UTF-8. Text that fails
    // to decode becomes empty and then differs from a golden file with content.
    if (&variant != &RegExportVariant::ANSI) {
      ASSERT_EQ(written.substr(0, 2), "\xFF\xFE");
      written = toUtf8(charset::decode(written.substr(2), u"UTF-16LE").value_or(Text()));
    }
    const fs::path golden = fs::path(VEXNOR_TEST_DATA) / "registry" / goldenName;
    // With the variable set, the golden file is rewritten from this output first, and the
    // comparison below then passes by construction. The temporary stream closes at the end of the
    // statement, so the new content is on disk when it is read. Run without the variable to test
    // anything.
    if (std::getenv("VEXNOR_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << written;
    EXPECT_EQ(written, contents(golden));
  }

  fs::path folder;
};

TEST_F(RegExportGoldenTest, TheEightBitForm) {
  expectGolden(RegExportVariant::ANSI, "export_golden_8bit.reg");
}

TEST_F(RegExportGoldenTest, TheListing) {
  expectGolden(RegExportVariant::TEXT_LISTING, "export_golden_listing.txt");
}

}  // namespace
}  // namespace vexnor
