// The real program on a fixture document under a private X server (no window manager): the
// window's geometry and asked state, a picture of the engraved page, full screen by a bound key
// and back, and a clean end after resizing while the engine redraws (the build's sanitizers
// watch the program); a note typed with the shipped keys, one edited in place, and one typed
// into the text bar, saved by the save key.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/graphics/raster_image.h"
#include "support/golden_picture.h"
#include "support/image_compare.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::fileText;

// A number of xwininfo's report, -1 when it is missing.
int infoNumber(const std::string& report, const std::string& label) {
  const std::size_t at = report.find(label + ":");
  if (at == std::string::npos) return -1;
  try {
    return std::stoi(report.substr(at + label.size() + 1));
  } catch (const std::exception&) {
    return -1;
  }
}

struct Geometry {
  int x;
  int y;
  int width;
  int height;
  bool operator==(const Geometry&) const = default;
};

Geometry geometryOf(const std::filesystem::path& report) {
  const std::string text = fileText(report);
  return {infoNumber(text, "Absolute upper-left X"), infoNumber(text, "Absolute upper-left Y"),
          infoNumber(text, "Width"), infoNumber(text, "Height")};
}

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.width << "x" << g.height << " at (" << g.x << ", " << g.y << ")";
}

TEST(ProgramUnderXvfb, OpensTheDocumentLaysOutTogglesFullScreenAndEndsCleanly) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
                  "command -v xwininfo >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run, xdotool, xwininfo or xprop is not installed (Debian packages xvfb, xauth, xdotool and "
        "x11-utils); the real program is not tested");
  }
  const test_support::TestFolder out("vexnor-program");
  // GTK's own allocations outlive main; leak checking is for our code. No session bus here.
  const std::string command =
      std::string("ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory GDK_SCALE=1 ") +
      "NO_AT_BRIDGE=1 timeout 300 xvfb-run -a -n 300 -s '-screen 0 1024x768x24' '" + VEXNOR_RUN_PROGRAM +
      "' '" + VEXNOR_PROGRAM + "' '" + VEXNOR_ROOT_GRAB + "' '" + VEXNOR_TEST_DATA + "/app/melody.vxa' '" +
      VEXNOR_SHIPPED_BASE_DIR + "' '" + out.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << fileText(out / "failure.txt") << "\n" << fileText(out / "program.log");

  EXPECT_EQ(geometryOf(out / "xwininfo.txt"), (Geometry{0, 0, 800, 600}));
  const std::string state = fileText(out / "xprop.txt");
  EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos) << state;
  EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << state;

  const std::optional<RasterImage> picture = RasterImage::readPng((out / "window.png").string());
  ASSERT_TRUE(picture.has_value());
  test_support::expectLikeGolden(*picture, std::string(VEXNOR_TEST_DATA) + "/app/golden_program_window.png");

  // Full screen covers the whole screen (the work area, without a window manager), and the
  // key again brings back the restored frame.
  EXPECT_EQ(geometryOf(out / "xwininfo-full.txt"), (Geometry{0, 0, 1024, 768}));
  EXPECT_EQ(geometryOf(out / "xwininfo-restored.txt"), (Geometry{0, 0, 800, 600}));

  EXPECT_EQ(fileText(out / "status.txt"), "0\n") << fileText(out / "program.log");
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Runs the note-entry script with the gesture on the fixture into the folder; the script's
// status.
int runNoteEntry(const test_support::TestFolder& out, const std::string& gesture) {
  const std::string command =
      std::string("ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory GDK_SCALE=1 ") +
      "NO_AT_BRIDGE=1 timeout 300 xvfb-run -a -n 300 -s '-screen 0 1024x768x24' '" + VEXNOR_RUN_NOTE_ENTRY +
      "' '" + VEXNOR_PROGRAM + "' '" + VEXNOR_ROOT_GRAB + "' '" + VEXNOR_TEST_DATA + "/app/melody.vxa' '" +
      VEXNOR_SHIPPED_BASE_DIR + "' '" + out.string() + "' '" + gesture + "'";
  return std::system(command.c_str());
}

// The same, checking that the script and the program ended well.
void runNoteEntryCleanly(const test_support::TestFolder& out, const std::string& gesture) {
  const int status = runNoteEntry(out, gesture);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << fileText(out / "failure.txt") << "\n" << fileText(out / "program.log");
  EXPECT_EQ(fileText(out / "status.txt"), "0\n") << fileText(out / "program.log");
}

std::optional<RasterImage> picture(const test_support::TestFolder& out, const std::string& name) {
  return RasterImage::readPng((out / name).string());
}

// A plain keyboard writes notes with the shipped key set: Right puts the caret on the first
// note and 5 writes a 5 there, which the page shows and the save key stores.
TEST(ProgramUnderXvfb, TheShippedKeysWriteANoteThatTheSaveKeyStores) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run or xdotool is not installed (Debian packages xvfb, xauth and xdotool); note entry in the "
        "real "
        "program is not tested");
  }
  const test_support::TestFolder out("vexnor-note-entry");
  const std::string fixture = std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa";
  runNoteEntryCleanly(out, "keys");
  if (HasFatalFailure()) return;

  // Part texts are stored encoded: "NQ" is the 5.
  const std::string typed = "text=\"NQ\"";
  EXPECT_EQ(occurrences(fileText(fixture), typed), 0);
  EXPECT_EQ(occurrences(fileText(out / "score.vxa"), typed), 1);

  const std::optional<RasterImage> before = picture(out, "before.png");
  const std::optional<RasterImage> after = picture(out, "after.png");
  ASSERT_TRUE(before.has_value() && after.has_value());
  EXPECT_GT(test_support::compareImages(*after, *before).farOff, 100) << "the page shows the note";
}

// A double click on a note opens the editor over it with the note's text; a click into it
// takes the keys, and Enter hands the edited text to the note, which the save key stores.
TEST(ProgramUnderXvfb, ADoubleClickOpensTheEditorOverANoteAndEnterCommitsIt) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run or xdotool is not installed (Debian packages xvfb, xauth and xdotool); the in-place editor "
        "in the real program is not tested");
  }
  const test_support::TestFolder out("vexnor-in-place");
  const std::string fixture = std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa";
  runNoteEntryCleanly(out, "in-place");
  if (HasFatalFailure()) return;

  // The note head's part text "o" ("bw" stored) became "o7" ("bzc").
  const std::string edited = "text=\"bzc\"";
  EXPECT_EQ(occurrences(fileText(fixture), edited), 0);
  EXPECT_EQ(occurrences(fileText(out / "score.vxa"), edited), 1);

  const std::optional<RasterImage> opened = picture(out, "opened.png");
  const std::optional<RasterImage> typed = picture(out, "typed.png");
  const std::optional<RasterImage> after = picture(out, "after.png");
  ASSERT_TRUE(opened.has_value() && typed.has_value() && after.has_value());
  EXPECT_GT(test_support::compareImages(*typed, *opened).farOff, 10) << "the editor shows the typed 7";
  EXPECT_GT(test_support::compareImages(*after, *typed).farOff, 10) << "Enter closes the editor";
}

// The View menu shows the typing layout; a click into its bar takes the keys, and Enter hands
// the typed notes to the row from the selected note (the score's last) on: the first replaces
// it, the four after it run past the score's end into a new bar in the last bar's rhythm, which
// the page shows and the save key stores.
TEST(ProgramUnderXvfb, ANoteTypedIntoTheTextBarReachesTheSavedDocument) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run or xdotool is not installed (Debian packages xvfb, xauth and xdotool); the text bar in the "
        "real program is not tested");
  }
  const test_support::TestFolder out("vexnor-text-bar");
  const std::string fixture = std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa";
  runNoteEntryCleanly(out, "text-bar");
  if (HasFatalFailure()) return;

  // Part texts are stored encoded: "NQ" is the 5 in the last bar, then 6, 7, 1 and 2.
  const std::string saved = fileText(out / "score.vxa");
  const std::string typed = "text=\"NQ\"";
  EXPECT_EQ(occurrences(fileText(fixture), typed), 0);
  EXPECT_EQ(occurrences(saved, typed), 1);
  EXPECT_EQ(occurrences(saved, "<bar "), occurrences(fileText(fixture), "<bar ") + 1);
  const std::size_t lastBar = saved.rfind("<bar ");
  ASSERT_NE(lastBar, std::string::npos);
  for (const char* note : {"Ng", "Nw", "MQ", "Mg"}) {
    const std::string past = std::string("text=\"") + note + "\"";
    EXPECT_EQ(occurrences(fileText(fixture), past), 0) << note;
    EXPECT_EQ(occurrences(saved.substr(lastBar), past), 1) << note << " in the new bar";
  }

  const std::optional<RasterImage> before = picture(out, "before.png");
  const std::optional<RasterImage> after = picture(out, "after.png");
  ASSERT_TRUE(before.has_value() && after.has_value());
  EXPECT_GT(test_support::compareImages(*after, *before).farOff, 100) << "the page shows the notes";
  // The page's fifth line, blank before, shows the last bar with the 5 and the new bar with the
  // four notes after it; the last bar alone, without the new one, is drawn wider there.
  const test_support::PixelRegion fifthLine{200, 245, 400, 60};
  EXPECT_GT(test_support::compareImagesWithin(*after, *before, fifthLine).farOff, 100);
  test_support::expectLikeGolden(*after, std::string(VEXNOR_TEST_DATA) + "/app/golden_text_bar_new_bar.png",
                                 fifthLine);
}

// The save key works while the text bar holds the keys: the note typed into the bar and
// handed over by Enter is in the document the save key stores, with the bar still open.
TEST(ProgramUnderXvfb, TheSaveKeyStoresTheDocumentWhileTheTextBarHoldsTheKeys) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run or xdotool is not installed (Debian packages xvfb, xauth and xdotool); the save key in the "
        "text bar of the real program is not tested");
  }
  const test_support::TestFolder out("vexnor-bar-save");
  const std::string fixture = std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa";
  runNoteEntryCleanly(out, "bar-save");
  if (HasFatalFailure()) return;

  // "NQ" is the 5 stored: only a save made while the bar had the keys holds it.
  const std::string typed = "text=\"NQ\"";
  EXPECT_EQ(occurrences(fileText(fixture), typed), 0);
  EXPECT_EQ(occurrences(fileText(out / "score.vxa"), typed), 1);
}

}  // namespace
}  // namespace vexnor
