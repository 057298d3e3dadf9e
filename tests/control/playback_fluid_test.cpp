// The playback thread over FluidSynth, without a sound card: pieces written by our MIDI writer
// are rendered into a WAV file by FluidSynth's file driver, or played silently on the system
// clock when no output opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "control/playback_fakes.h"
#include "control/workers/playback_thread.h"
#include "formats/midi/midi_file_writer.h"
#include "foundation/numbers.h"
#include "foundation/text_file_util.h"
#include "platform/audio/audio_texts.h"
#include "platform/audio/fluid_sequencer_source.h"
#include "platform/audio/midi_file_length.h"
#include "platform/audio/synth_settings.h"
#include "support/diagnostic_capture.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using Codes = std::vector<int>;

constexpr int k40 = PlaybackThread::kPlayingNotification;
constexpr int k41 = PlaybackThread::kEndedNotification;
// Two bars of four quarter notes at 240 a minute: two seconds.
constexpr int kQuarters = 8;
constexpr std::int64_t kPieceTicks = kQuarters * MidiFileWriter::kDivision;
constexpr double kPieceSeconds = 2.0;

// A two-bar melody on channel 1, as the score's export writes a row.
MidiFileWriter twoBars() {
  MidiFileWriter writer;
  writer.writeHeader();
  const int start = writer.cursor();
  writer.beginTrack(0);
  writer.writeTempo(u"4=240");
  writer.writeProgramChange(1, 0);
  for (const char16_t* note : {u"1;", u"3;", u"5;", u"6;", u"8;", u"6;", u"5;", u"1;"})
    writer.writeNotes(1, 4, note, 100, MidiFileWriter::kDivision, MidiFileWriter::kDivision);
  writer.endTrack(start);
  return writer;
}

// A value of `sox FILE -n stat`, by the start of its line.
std::optional<double> soxStat(const std::string& output, const std::string& name) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(name, 0) != 0) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return numbers::parseDouble(fromUtf8(line.substr(line.find_first_not_of(' ', colon + 1))));
  }
  return std::nullopt;
}

class PlaybackFluidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.soundFont = SynthSettings::defaultSoundFont();
    if (!TextFileUtil::fileExists(settings_.soundFont))
      VEXNOR_MISSING_PREREQUISITE("no General MIDI SoundFont (Debian package timgm6mb-soundfont)");
    settings_.audioDriver = fromUtf8(texts::kFileAudioDriver);
    settings_.audioFileName = fromUtf8(folder_.file("out.wav"));
    ASSERT_TRUE(twoBars().writeToFile(piece()));
  }

  Text piece() const { return fromUtf8(folder_.file("piece.mid")); }

  // Plays the piece on the thread's own loop until its end is reported, then ends the thread.
  void playToTheEnd(std::int64_t start) {
    FluidSequencerSource source(settings_);
    PlaybackThread thread(sink_, source);
    thread.start();
    thread.setPath(piece());
    thread.setStart(start);
    ASSERT_TRUE(thread.setCommand(PlaybackThread::kStartCommand));
    ASSERT_TRUE(sink_.waitFor(k41, std::chrono::seconds(20))) << testing::PrintToString(reports_.messages());
    ASSERT_TRUE(thread.setCommand(PlaybackThread::kEndCommand));
    ASSERT_TRUE(thread.joinWithin(std::chrono::seconds(10)));
  }

  test_support::TestFolder folder_{"vexnor-playback"};
  test_support::DiagnosticCapture reports_;
  test_support::RecordingSink sink_;
  SynthSettings settings_;
};

TEST_F(PlaybackFluidTest, TheLengthOfOurOwnFileIsItsNotes) {
  EXPECT_EQ(MidiFileLength::ofBytes(twoBars().bytes()), kPieceTicks);
}

TEST_F(PlaybackFluidTest, APieceRenderedToAFileReportsWhileItPlaysThenItsEndOnce) {
  if (!test_support::findProgram("sox"))
    VEXNOR_MISSING_PREREQUISITE("sox is not installed (Debian package sox)");
  playToTheEnd(PlaybackThread::kFromTheBeginning);
  const Codes codes = sink_.codes();
  EXPECT_GE(sink_.count(k40), 2) << "two seconds of turns of half a second";
  EXPECT_EQ(sink_.count(k41), 1);
  EXPECT_EQ(codes.back(), k41);

  // The driver was closed at 'd', so the file is complete.
  const test_support::ToolRun stat = test_support::runTool({"sox", folder_.file("out.wav"), "-n", "stat"});
  ASSERT_EQ(stat.exitCode, 0) << stat.output;
  const std::optional<double> seconds = soxStat(stat.output, "Length (seconds)");
  const std::optional<double> rms = soxStat(stat.output, "RMS     amplitude");
  ASSERT_TRUE(seconds && rms) << stat.output;
  EXPECT_GE(*seconds, kPieceSeconds);
  // The end is seen within a turn and 'd' taken within another: nowhere near twice as long.
  EXPECT_LE(*seconds, 2 * kPieceSeconds + 2.0);
  EXPECT_GT(*rms, 0.001) << "silent";
}

// A player of the file sees it whole once the piece ended, while the program goes on running.
TEST_F(PlaybackFluidTest, TheOutputFileIsCompleteAtThePiecesEndAndStopsGrowing) {
  if (!test_support::findProgram("soxi"))
    VEXNOR_MISSING_PREREQUISITE("soxi is not installed (Debian package sox)");
  FluidSequencerSource source(settings_);
  PlaybackThread thread(sink_, source);
  thread.start();
  thread.setPath(piece());
  ASSERT_TRUE(thread.setCommand(PlaybackThread::kStartCommand));
  ASSERT_TRUE(sink_.waitFor(k41, std::chrono::seconds(20))) << testing::PrintToString(reports_.messages());

  const std::string wav = folder_.file("out.wav");
  const auto length = [&wav]() -> std::optional<double> {
    const test_support::ToolRun run = test_support::runTool({"soxi", "-D", wav});
    if (run.exitCode != 0) return std::nullopt;
    return numbers::parseDouble(fromUtf8(run.output.substr(0, run.output.find('\n'))));
  };
  const std::optional<double> atTheEnd = length();
  ASSERT_TRUE(atTheEnd.has_value());
  EXPECT_GE(*atTheEnd, kPieceSeconds);
  // The end is seen within a turn of half a second.
  EXPECT_LE(*atTheEnd, kPieceSeconds + 1.0);
  const std::uintmax_t size = fs::file_size(wav);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(length(), atTheEnd);
  EXPECT_EQ(fs::file_size(wav), size);

  ASSERT_TRUE(thread.setCommand(PlaybackThread::kEndCommand));
  ASSERT_TRUE(thread.joinWithin(std::chrono::seconds(10)));
}

TEST_F(PlaybackFluidTest, WithoutAnOutputThePiecePlaysSilentlyOnTheSystemClock) {
  // The file driver cannot open a file in a missing folder, as a device driver finds no card.
  settings_.audioFileName = fromUtf8(folder_.file("missing/out.wav"));
  const auto started = std::chrono::steady_clock::now();
  playToTheEnd(5000);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_TRUE(reports_.contains(texts::kNoAudioDevice));
  EXPECT_GE(sink_.count(k40), 1);
  EXPECT_EQ(sink_.count(k41), 1);
  // From the middle: the second bar alone.
  EXPECT_GE(seconds, kPieceSeconds / 2);
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(PlaybackFluidTest, APieceThatCannotBeLoadedReportsOneEndAndSaysWhy) {
  std::ofstream(folder_.file("notes.txt")) << "not a MIDI file at all";
  struct Case {
    std::string file;
    std::string soundFont;  // empty: the default
    const char* reason;
  };
  const Case cases[] = {
      {folder_.file("missing.mid"), "", texts::kMidiFileUnreadable},
      {folder_.file("notes.txt"), "", texts::kMidiFileInvalid},
      {folder_.file("piece.mid"), folder_.file("missing.sf2"), texts::kSoundFontMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SynthSettings settings = settings_;
    if (!c.soundFont.empty()) settings.soundFont = fromUtf8(c.soundFont);
    FluidSequencerSource source(settings);
    test_support::RecordingSink sink;
    PlaybackThread thread(sink, source);
    thread.setPath(fromUtf8(c.file));
    ASSERT_TRUE(thread.setCommand(PlaybackThread::kStartCommand));
    EXPECT_TRUE(thread.turn());
    EXPECT_TRUE(thread.turn());
    EXPECT_EQ(sink.codes(), Codes{k41});
    EXPECT_TRUE(reports_.contains(c.reason)) << testing::PrintToString(reports_.messages());
  }
}

}  // namespace
}  // namespace vexnor
