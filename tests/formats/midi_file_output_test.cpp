// Files written by the MIDI writer, checked on disk and read back by midicsv,
// a MIDI parser that shares no code with ours.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "formats/midi/midi_file_writer.h"
#include "foundation/diagnostics.h"
#include "support/diagnostic_capture.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  while (from <= folders.size()) {
    std::size_t colon = folders.find(':', from);
    if (colon == std::string::npos) colon = folders.size();
    const fs::path candidate = fs::path(folders.substr(from, colon - from)) / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
    from = colon + 1;
  }
  return std::nullopt;
}

// The CSV that midicsv prints for a file, or none when it fails.
std::optional<std::string> midicsvOf(const fs::path& program, const fs::path& file) {
  const std::string command = "'" + program.string() + "' '" + file.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char chunk[4096];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
  const int status = ::pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MidiFileOutput : public ::testing::Test {
 protected:
  // The midicsv reading of the file; none when midicsv is not installed.
  std::optional<std::string> readBack(const fs::path& file) {
    const auto program = findProgram("midicsv");
    if (!program) return std::nullopt;
    return midicsvOf(*program, file);
  }

  std::size_t filesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  test_support::TestFolder folder_{"vexnor-midi"};
  test_support::DiagnosticCapture reports_;
};

#define REQUIRE_MIDICSV()      \
  if (!findProgram("midicsv")) \
  VEXNOR_MISSING_PREREQUISITE( \
      "midicsv is not installed (Debian package midicsv, listed in scripts/packages.txt)")

void appendEmptyTracks(MidiFileWriter& writer, int count) {
  for (int i = 0; i < count; ++i) {
    const int start = writer.cursor();
    writer.beginTrack(0);
    writer.writeTempo(u"4=120");
    writer.endTrack(start);
  }
}

// One playing track the way the engine's export drives the writer, then the
// empty tracks up to the sixteen that the header declares.
MidiFileWriter exportLikeFile() {
  MidiFileWriter writer;
  writer.writeHeader();
  const int start = writer.cursor();
  writer.beginTrack(0);
  writer.writeTempo(u"4=120");
  writer.writeProgramChange(1, 25);
  writer.writeNotes(1, 0, u"0;", 120, 480, 480);        // rest, a quarter
  writer.writeNotes(1, 0, u"1;3;5;", 120, 960, 480);    // chord, a half
  writer.writeTempo(u"8=120");                          // tempo mark: 60 quarters a minute
  writer.writeNotes(1, 0, u"1,1;5,1;", 120, 480, 480);  // two delayed notes
  writer.writeNotes(1, 0, u"-1;", 120, 240, 480);
  writer.endTrack(start);
  appendEmptyTracks(writer, MidiFileWriter::kTrackCount - 1);
  return writer;
}

std::string emptyTracksCsv(int from, int to) {
  std::string csv;
  for (int t = from; t <= to; ++t) {
    const std::string n = std::to_string(t);
    csv += n + ", 0, Start_track\n" + n + ", 0, Tempo, 500000\n" + n + ", 0, End_track\n";
  }
  return csv;
}

TEST_F(MidiFileOutput, AnExportLikeFileReadsBackEventForEvent) {
  REQUIRE_MIDICSV();
  const fs::path file = folder_ / "score.mid";
  const MidiFileWriter writer = exportLikeFile();
  ASSERT_TRUE(writer.writeToFile(fromUtf8(file.string())));
  EXPECT_EQ(readFile(file), std::string(writer.bytes().begin(), writer.bytes().end()));

  const std::string expected =
      "0, 0, Header, 1, 16, 480\n"
      "1, 0, Start_track\n"
      "1, 0, Tempo, 500000\n"
      "1, 0, Program_c, 1, 25\n"
      "1, 0, Note_on_c, 1, 56, 0\n"
      "1, 480, Note_off_c, 1, 56, 0\n"
      "1, 480, Note_on_c, 1, 57, 90\n"
      "1, 480, Note_on_c, 1, 59, 90\n"
      "1, 480, Note_on_c, 1, 61, 90\n"
      "1, 1440, Note_off_c, 1, 57, 0\n"
      "1, 1440, Note_off_c, 1, 59, 0\n"
      "1, 1440, Note_off_c, 1, 61, 0\n"
      "1, 1440, Tempo, 1000000\n"
      "1, 1600, Note_on_c, 1, 57, 90\n"
      "1, 1760, Note_on_c, 1, 61, 90\n"
      "1, 1920, Note_off_c, 1, 57, 0\n"
      "1, 1920, Note_off_c, 1, 61, 0\n"
      "1, 1920, Note_on_c, 1, 56, 120\n"
      "1, 2160, Note_off_c, 1, 56, 0\n"
      "1, 2160, End_track\n" +
      emptyTracksCsv(2, 16) + "0, 0, End_of_file\n";
  EXPECT_EQ(readBack(file), expected);
}

// Out-of-range values from the caller still give a file that parses, with
// every value at the nearest one MIDI can carry.
TEST_F(MidiFileOutput, OutOfRangeValuesStillGiveAWellFormedFile) {
  REQUIRE_MIDICSV();
  MidiFileWriter writer;
  writer.writeHeader();
  const int start = writer.cursor();
  writer.beginTrack(0);
  writer.writeTempo(u"4=1");
  writer.writeProgramChange(16, 300);
  writer.writeNotes(16, 200, u"1;", 500, -480, 480);
  writer.writeNotes(-1, -100, u"1,1;2,1;", 90, 10, 480);
  writer.endTrack(start);
  appendEmptyTracks(writer, MidiFileWriter::kTrackCount - 1);
  const fs::path file = folder_ / "clamped.mid";
  ASSERT_TRUE(writer.writeToFile(fromUtf8(file.string())));

  const std::string expected =
      "0, 0, Header, 1, 16, 480\n"
      "1, 0, Start_track\n"
      "1, 0, Tempo, 16777215\n"
      "1, 0, Program_c, 15, 127\n"
      "1, 0, Note_on_c, 15, 127, 127\n"
      "1, 0, Note_off_c, 15, 127, 0\n"
      "1, 160, Note_on_c, 0, 0, 67\n"
      "1, 320, Note_on_c, 0, 0, 67\n"
      "1, 320, Note_off_c, 0, 0, 0\n"
      "1, 320, Note_off_c, 0, 0, 0\n"
      "1, 320, End_track\n" +
      emptyTracksCsv(2, 16) + "0, 0, End_of_file\n";
  EXPECT_EQ(readBack(file), expected);
}

// A file of fewer tracks than a whole export declares just those, so that a
// reader stops at its end.
TEST_F(MidiFileOutput, AFileOfFewTracksDeclaresJustThose) {
  REQUIRE_MIDICSV();
  for (int tracks : {0, 1, 3}) {
    MidiFileWriter writer;
    writer.writeHeader();
    appendEmptyTracks(writer, tracks);
    const fs::path file = folder_ / ("few" + std::to_string(tracks) + ".mid");
    ASSERT_TRUE(writer.writeToFile(fromUtf8(file.string())));
    EXPECT_EQ(readBack(file), "0, 0, Header, 1, " + std::to_string(tracks) + ", 480\n" +
                                  emptyTracksCsv(1, tracks) + "0, 0, End_of_file\n");
  }
}

TEST_F(MidiFileOutput, WritingOverAnExistingFileReplacesAllOfIt) {
  const fs::path file = folder_ / "again.mid";
  std::ofstream(file, std::ios::binary) << std::string(10000, 'x');
  MidiFileWriter writer;
  writer.writeHeader();
  ASSERT_TRUE(writer.writeToFile(fromUtf8(file.string())));
  EXPECT_EQ(readFile(file), std::string(writer.bytes().begin(), writer.bytes().end()));
  EXPECT_EQ(filesInFolder(), 1u);  // no temporary file left beside it
}

TEST_F(MidiFileOutput, AFailedWriteIsReportedAndLeavesTheDiskAsItWas) {
  MidiFileWriter writer;
  writer.writeHeader();
  const fs::path occupied = folder_ / "occupied.mid";  // a folder where the file should go
  fs::create_directory(occupied);
  std::ofstream(occupied / "inside", std::ios::binary) << "kept";

  struct Case {
    const char* name;
    Text path;
  } cases[] = {
      {"no path", u""},
      {"NUL in the path", fromUtf8((folder_ / "a").string()) + Text(1, u'\0') + u"b.mid"},
      {"missing folder", fromUtf8((folder_ / "missing" / "x.mid").string())},
      {"a folder in the way", fromUtf8(occupied.string())},
  };
  for (const Case& c : cases) {
    reports_.clear();
    EXPECT_FALSE(writer.writeToFile(c.path)) << c.name;
    EXPECT_EQ(reports_.size(), 1u) << c.name;
  }
  EXPECT_EQ(filesInFolder(), 1u);
  EXPECT_EQ(readFile(occupied / "inside"), "kept");
  EXPECT_FALSE(fs::exists(folder_ / "a"));
  EXPECT_EQ(writer.bytes().size(), 14u);  // the buffer is kept and could be written again
}

}  // namespace
}  // namespace vexnor
