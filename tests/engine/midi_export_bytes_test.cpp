// The MIDI files of imported scores, byte for byte as stored: the export may be made faster,
// never different. VEXNOR_UPDATE_GOLDEN=1 writes the stored files again (read one back with
// midicsv before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/imported_page_fixture.h"
#include "engine/score_engine.h"
#include "foundation/text.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Scores that reach ties, chords, key changes, transposing rows and several tracks.
constexpr const char* kScores[] = {"synth-8", "three-parts", "transposing-parts", "accidentals-and-ties",
                                   "scales-in-fifteen-keys"};

class MidiExportBytesTest : public ImportedPageTest {
 protected:
  test_support::TestFolder folder_{"vexnor-midi-bytes"};
};

TEST_F(MidiExportBytesTest, ImportedScoresExportTheStoredBytes) {
  for (const char* name : kScores) {
    SCOPED_TRACE(name);
    const fs::path source = fs::path(VEXNOR_TEST_DATA) / "musicxml" / (std::string(name) + ".xml");
    const fs::path stored = fs::path(VEXNOR_TEST_DATA) / "midi" / (std::string(name) + ".mid");
    const fs::path written = folder_.path() / (std::string(name) + ".mid");
    withImportedScore(u"XML", fromUtf8(source.string()), [&](ScoreEngine& engine) {
      EXPECT_TRUE(engine.exportMidi(fromUtf8(written.string())));
    });
    const std::string bytes = readBytes(written);
    ASSERT_FALSE(bytes.empty());
    if (std::getenv("VEXNOR_UPDATE_GOLDEN") != nullptr) {
      fs::create_directories(stored.parent_path());
      std::ofstream(stored, std::ios::binary) << bytes;
      continue;
    }
    ASSERT_TRUE(fs::exists(stored)) << stored << " (VEXNOR_UPDATE_GOLDEN=1 writes it)";
    EXPECT_TRUE(bytes == readBytes(stored)) << "the export of " << name << " differs from " << stored;
  }
}

}  // namespace
}  // namespace vexnor
