/*
 * Runs the exporter's file formats on laid-out pages and checks the results with outside tools or
 * by their header bytes. A table gives one call per format, and the tests loop over it with a
 * printer that fails the test when it is used. In the main test the set of files found below the
 * export folder is compared with the expected names before their content is looked at. Successful
 * and failing exports also have to leave the zoom and the screen target as they were.
 */
#include "formats/export/print_exporter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "formats/export/export_fixture.h"
#include "platform/desktop/print_service.h"
#include "platform/graphics/draw_surface.h"
#include "platform/graphics/raster_image.h"
#include "support/diagnostic_capture.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

// Exports never print; a print here is a fault.
class NoPrinter final : public PrintService {
 public:
  PrintOutcome print(const PrintRequest&, PrintJob&) override {
    ADD_FAILURE() << "an export printed";
    return PrintOutcome::kFailed;
  }
  std::vector<std::string> printerNames() override { return {}; }
};

// Gives the regular files as paths relative to the folder, at any depth. Folders are left out, so
// an empty one goes unnoticed.
std::set<std::string> filesBelow(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) out.insert(fs::relative(entry.path(), folder).string());
  }
  return out;
}

std::string bytesOf(const fs::path& file, std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // A file shorter than count gives the bytes there were, and one that cannot be opened gives an
  // empty string.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  // The search goes on one character after each hit, so overlapping hits count: "aa" is found
  // twice in "aaa".
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

bool toolsThere() {
  for (const char* tool :
       {"qpdf", "pdfinfo", "pdffonts", "pdftotext", "xmllint", "rsvg-convert", "printemf", "emf2svg-conv"}) {
    if (!test_support::findProgram(tool)) return false;
  }
  return true;
}

class PrintExporterTest : public test_support::ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    // A skip in the base set-up only returns from that function, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
    if (!toolsThere()) {
      VEXNOR_MISSING_PREREQUISITE(
          "qpdf, poppler-utils, libxml2-utils, librsvg2-bin, printemf or emf2svg are missing (listed in "
          "scripts/packages.txt); the written files cannot be checked");
    }
  }

  // The user's zoom and the screen image come back exactly, whatever happened.
  void expectScreenRestored(float zoom) {
    EXPECT_EQ(engine_->zoom(), zoom);
    EXPECT_EQ(hub_->zoom(), zoom);
    EXPECT_EQ(renderer_.zoomPercent, zoom);
    EXPECT_EQ(hub_->targetType(), GraphicsHub::kScreenTarget);
    ASSERT_NE(hub_->image(), nullptr);
    // The quotient is taken in float and then widened, because 1.7f / 100 worked out in double is
    // a different number and the comparison is exact. A zoom of 40 gives a scale of 0.4.
    EXPECT_EQ(hub_->target()->transform().xx, static_cast<double>(zoom / 100.0f));
  }

  NoPrinter noPrinter_;
};

struct Format {
  const char* name;  // the extension of the numbered files
  std::function<ExportResult(PrintExporter&, const Text&)> run;
};

const std::vector<Format>& formats() {
  static const std::vector<Format> all{
      {"pdf", [](PrintExporter& e, const Text& p) { return e.exportPdf(p); }},
      {"png", [](PrintExporter& e, const Text& p) { return e.exportImages(p, u"png"); }},
      {"jpg", [](PrintExporter& e, const Text& p) { return e.exportImages(p, u"jpg"); }},
      {"bmp", [](PrintExporter& e, const Text& p) { return e.exportImages(p, u"bmp"); }},
      {"svg", [](PrintExporter& e, const Text& p) { return e.exportSvg(p); }},
      {"emf", [](PrintExporter& e, const Text& p) { return e.exportEmf(p); }},
  };
  return all;
}

void checkPdf(const fs::path& file, int pages) {
  const std::string path = file.string();
  EXPECT_EQ(test_support::runTool({"qpdf", "--check", path}).exitCode, 0);
  const std::string info = test_support::runTool({"pdfinfo", path}).output;
  // A document without pages still has the one page its target opened.
  EXPECT_NE(info.find("Pages:           " + std::to_string(std::max(pages, 1))), std::string::npos) << info;
  EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
  const std::string outline = test_support::runTool({"qpdf", "--json", "--json-key=outlines", path}).output;
  // The quoted key is counted, so the number of bookmarks must match the pages: three for three
  // pages, and one for the page of an empty document.
  EXPECT_EQ(occurrences(outline, "\"title\""), static_cast<std::size_t>(std::max(pages, 1))) << outline;
  if (pages == 0) return;
  EXPECT_NE(outline.find("Page " + std::to_string(pages)), std::string::npos) << outline;
  // Subsets ("ABCDEF+Name") of the text and the music font, embedded.
  const std::string fonts = test_support::runTool({"pdffonts", path}).output;
  EXPECT_NE(fonts.find("+DejaVuSans"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("+Bravura"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "a font is not embedded:\n" << fonts;
  const std::string text = test_support::runTool({"pdftotext", path, "-"}).output;
  for (int p = 1; p <= pages; ++p) {
    EXPECT_NE(text.find("Export Title page " + std::to_string(p)), std::string::npos) << text;
  }
}

// Width and height of the A4 page at 96 dpi for each kind: PDF in points, images at 1.2
// times the screen's size, SVG at 96 units per inch, EMF at 0.4 times the screen's size.
void checkPageFile(const std::string& format, const fs::path& file, const fs::path& scratch) {
  const std::string path = file.string();
  if (format == "png") {
    const std::optional<RasterImage> image = RasterImage::readPng(path);
    ASSERT_TRUE(image.has_value());
    // The page enlarged 1.2 times is 252 by 356.4 mm, which at 96 dpi is 952.4 by 1347.02 pixels,
    // cut to whole ones.
    EXPECT_EQ(image->width(), 952);
    EXPECT_EQ(image->height(), 1347);
    EXPECT_EQ(image->pixel(2, 2), 0xFFFFFFFFu) << "the page is on white";
  } else if (format == "jpg") {
    // A JPEG file starts with the marker FF D8, and FF opens the next marker. The size is not
    // checked for this format.
    EXPECT_EQ(bytesOf(file, 3), "\xFF\xD8\xFF");
  } else if (format == "bmp") {
    // 26 bytes reach to the end of the height: 14 of file header, then 4 each for the info
    // header's size, the width at 18 and the height at 22.
    const std::string header = bytesOf(file, 26);
    ASSERT_EQ(header.size(), 26u);
    EXPECT_EQ(header.substr(0, 2), "BM");
    // Takes the two low bytes of a little-endian field, which holds values up to 65535: 952 is
    // stored as B8 03, and 0xB8 + 0x03 * 256 = 184 + 768. The casts to unsigned char keep 0xB8
    // from turning negative.
    const auto le32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(header[at])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(header[at + 1])) << 8;
    };
    EXPECT_EQ(le32(18), 952u);
    EXPECT_EQ(le32(22), 1347u);
  } else if (format == "svg") {
    EXPECT_EQ(test_support::runTool({"xmllint", "--noout", path}).exitCode, 0);
    const std::string png = (scratch / "svg.png").string();
    ASSERT_EQ(test_support::runTool({"rsvg-convert", "-o", png, path}).exitCode, 0);
    const std::optional<RasterImage> image = RasterImage::readPng(png);
    ASSERT_TRUE(image.has_value());
    // At 96 units per inch the page is 793.7 by 1122.5, of which the whole parts are expected.
    EXPECT_EQ(image->width(), 793);
    EXPECT_EQ(image->height(), 1122);
  } else if (format == "emf") {
    EXPECT_EQ(test_support::runTool({"printemf", path}).exitCode, 0);
    const std::string svg = (scratch / "emf.svg").string();
    EXPECT_EQ(test_support::runTool({"emf2svg-conv", "-i", path, "-o", svg}).exitCode, 0);
    EXPECT_EQ(test_support::runTool({"xmllint", "--noout", svg}).exitCode, 0);
  }
}

TEST_F(PrintExporterTest, EveryFormatWritesNoneOneOrSeveralPages) {
  // Dots and spaces in the folders and the name: only the name's are replaced.
  const fs::path parent = folder_ / "a.b" / "my docs";
  // Converted files go beside the export folders, not into them, so they cannot show up among the
  // written files.
  const fs::path scratch = folder_ / "scratch";
  fs::create_directories(scratch);
  // The counts have to rise, since makePages only adds bars.
  for (int pages : {0, 1, 3}) {
    makePages(pages);
    for (const Format& format : formats()) {
      SCOPED_TRACE(std::string(format.name) + ", " + std::to_string(pages) + " pages");
      const fs::path out = parent / (std::string(format.name) + std::to_string(pages));
      fs::create_directories(out);
      const fs::path file = out / (std::string("s c.v1.") + format.name);
      const float zoom = engine_->zoom();
      PrintExporter exporter(*engine_, noPrinter_);
      const ExportResult result = format.run(exporter, fromUtf8(file.string()));
      EXPECT_TRUE(result.ok());
      EXPECT_EQ(result.pages, pages);
      expectScreenRestored(zoom);

      const std::set<std::string> written = filesBelow(out);
      if (std::string(format.name) == "pdf") {
        // A PDF is one file under the given name whatever the page count, even for no pages.
        EXPECT_EQ(written, std::set<std::string>{file.filename().string()});
        checkPdf(file, pages);
        continue;
      }
      // No pages leave the set empty, one page uses the path as given, and three go to s_c_v1/0 to
      // s_c_v1/2 with the extension.
      std::set<std::string> expected;
      if (pages == 1) expected.insert(file.filename().string());
      for (int p = 0; pages > 1 && p < pages; ++p) {
        expected.insert("s_c_v1/" + std::to_string(p) + "." + format.name);
      }
      EXPECT_EQ(written, expected);
      for (const std::string& name : written) checkPageFile(format.name, out / name, scratch);
    }
  }
}

TEST_F(PrintExporterTest, FailuresReachTheCallerAndLeaveTheScreenAsItWas) {
  makePages(3);
  const fs::path blocker = folder_ / "plain file";
  // The temporary stream closes the file at the end of the statement, before a case runs into it.
  std::ofstream(blocker) << "not a folder";
  struct Case {
    const char* what;
    std::function<ExportResult(PrintExporter&)> run;
    ExportStatus status;
  };
  const auto in = [&](const fs::path& p) { return fromUtf8(p.string()); };
  const std::vector<Case> cases{
      {"unknown image format",
       [&](PrintExporter& e) { return e.exportImages(in(folder_ / "s.gif"), u"gif"); },
       ExportStatus::kUnknownFormat},
      {"folder under a file", [&](PrintExporter& e) { return e.exportSvg(in(blocker / "s.svg")); },
       ExportStatus::kFolderNotCreated},
      {"no name to number", [&](PrintExporter& e) { return e.exportEmf(in(folder_ / ".emf")); },
       ExportStatus::kBadName},
      {"PDF in a missing folder", [&](PrintExporter& e) { return e.exportPdf(in(blocker / "x" / "s.pdf")); },
       ExportStatus::kNotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A user's zoom that a zoom change by display scale could not set again.
    engine_->applyZoom(1.7f);
    test_support::DiagnosticCapture reports;
    PrintExporter exporter(*engine_, noPrinter_);
    const ExportResult result = c.run(exporter);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.pages, 0);
    EXPECT_FALSE(reports.empty());
    // 1.7 is shown as 1.7 * 240 / 96 = 4.25, rounded to 4, and going back from 4 gives 1.6, so a
    // restore by display scale would not pass.
    expectScreenRestored(1.7f);
  }
  EXPECT_EQ(filesBelow(folder_), std::set<std::string>{"plain file"});
}

TEST_F(PrintExporterTest, APageFileThatCannotBeWrittenStopsTheExport) {
  // One page is written straight to the path with no folder made for it, so the missing folder is
  // first met on writing: kNotWritten, not kFolderNotCreated.
  makePages(1);
  for (const Format& format : formats()) {
    SCOPED_TRACE(format.name);
    const float zoom = engine_->zoom();
    test_support::DiagnosticCapture reports;
    PrintExporter exporter(*engine_, noPrinter_);
    const fs::path file = folder_ / "missing" / (std::string("s.") + format.name);
    const ExportResult result = format.run(exporter, fromUtf8(file.string()));
    EXPECT_EQ(result.status, ExportStatus::kNotWritten);
    EXPECT_EQ(result.pages, 0);
    expectScreenRestored(zoom);
  }
  EXPECT_TRUE(filesBelow(folder_).empty());
}

TEST_F(PrintExporterTest, HighResolutionOptionMakesImagesFourTimesAsFine) {
  makePages(1);
  state_->optionText.set(u";hires;");
  PrintExporter exporter(*engine_, noPrinter_);
  const fs::path file = folder_ / "fine.png";
  ASSERT_TRUE(exporter.exportImages(fromUtf8(file.string()), u"png").ok());
  const std::optional<RasterImage> image = RasterImage::readPng(file.string());
  ASSERT_TRUE(image.has_value());
  // 4 x 252 mm and 4 x 356.4 mm at 96 dpi.
  EXPECT_EQ(image->width(), 3809);
  // The exact sizes are 3809.76 and 5388.09, cut once after scaling; four times the normal width
  // of 952 would be 3808.
  EXPECT_EQ(image->height(), 5388);
}

}  // namespace
}  // namespace vexnor
