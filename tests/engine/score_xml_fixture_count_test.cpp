// Small score XML files, each showing one way a file can order or spell its
// notes, imported through the engine's import step and counted against an
// independent reading of the same file (a short Python ElementTree reader):
// the bars, and per staff and bar the notes, grace notes and tie
// continuations. A note that reaches the wrong bar, the wrong staff or no row
// at all changes a count.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/document_fixture.h"
#include "foundation/path_text.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using test_support::findProgram;
using test_support::runTool;

// Counts per bar of the source, for one staff.
struct StaffCounts {
  std::vector<int> notes;
  std::vector<int> graces;
  std::vector<int> ties;
};

struct ScoreCounts {
  int bars = 0;
  std::vector<StaffCounts> staves;
};

std::vector<int> numbersAfterWord(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  std::vector<int> numbers;
  for (int n = 0; in >> n;) numbers.push_back(n);
  return numbers;
}

// The independent reader's counts of the file.
ScoreCounts sourceCounts(const fs::path& file) {
  const std::string script = std::string(VEXNOR_TEST_DATA) + "/../tools/count_score_xml.py";
  const test_support::ToolRun run = runTool({"python3", script, file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  ScoreCounts counts;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("bars ")) counts.bars = std::stoi(line.substr(5));
    if (line.starts_with("staff ")) counts.staves.emplace_back();
    if (counts.staves.empty()) continue;
    StaffCounts& staff = counts.staves.back();
    if (line.starts_with("notes")) staff.notes = numbersAfterWord(line);
    if (line.starts_with("graces")) staff.graces = numbersAfterWord(line);
    if (line.starts_with("ties")) staff.ties = numbersAfterWord(line);
  }
  return counts;
}

// A note head of the import: a note-name number, or the cross of a drum
// note. Rests, extensions and the fillers of empty cells are none.
bool isHead(const ElementPainter& part) {
  const Text& text = part.nameText;
  const bool number = text.size() == 1 && text[0] >= u'1' && text[0] <= u'7';
  return LayoutNode::isHeadKind(part.kind) && (number || text == texts::kKind4HeadLabel);
}

// The open score counted the same way: each head row with its voice rows is
// one staff; a multi-bar rest stands for as many bars of the source.
ScoreCounts documentCounts(const ScoreDocument& doc, int sourceBars) {
  ScoreCounts counts;
  for (int b = 0; b < doc.root.getPartCount(); ++b)
    counts.bars += std::max(doc.root.getPart(b)->restCount, 1);
  for (int h = 0; h < doc.rows.itemCount(); ++h) {
    const ItemRecord& head = *doc.rows.getItem(h);
    if (head.kind != ItemRecord::kHeadKind) continue;
    std::vector<int> group{h};
    for (int r = 0; r < doc.rows.itemCount(); ++r) {
      const ItemRecord& row = *doc.rows.getItem(r);
      if (row.kind == ItemRecord::kSubRowKind && row.groupId == head.id) group.push_back(r);
    }
    const auto bars = static_cast<std::size_t>(std::max(sourceBars, 0));
    StaffCounts staff{std::vector<int>(bars), std::vector<int>(bars), std::vector<int>(bars)};
    std::size_t measure = 0;
    for (int b = 0; b < doc.root.getPartCount() && measure < bars; ++b) {
      const ElementOps& bar = *doc.root.getPart(b);
      for (const int r : group) {
        const ElementRecord* cell = r < static_cast<int>(bar.cells.size()) ? bar.getRecord(r) : nullptr;
        if (cell == nullptr) continue;
        for (const auto& event : cell->events) {
          for (const auto& part : event->parts) {
            if (isHead(*part)) ++(event->zeroDuration != 0 ? staff.graces : staff.notes)[measure];
            if (part->kind == -1) ++staff.ties[measure];
          }
        }
      }
      measure += static_cast<std::size_t>(std::max(bar.restCount, 1));
    }
    counts.staves.push_back(std::move(staff));
  }
  return counts;
}

class ScoreXmlFixtureCountTest : public test_support::DocumentTest {};

TEST_F(ScoreXmlFixtureCountTest, EveryNoteOfEveryStaffReachesItsBar) {
  if (!findProgram("python3"))
    VEXNOR_MISSING_PREREQUISITE("python3 is not installed (in scripts/packages.txt)");
  const char* const fixtures[] = {
      "staff-two-first.musicxml",  "three-staves.musicxml",   "percussion.musicxml",
      "divisions-change.musicxml", "multi-bar-rest.musicxml", "grace-other-staff.musicxml",
      "only-rests.musicxml",
  };
  for (const char* name : fixtures) {
    SCOPED_TRACE(name);
    restart();
    overlay_.clear();
    const fs::path file = fs::path(VEXNOR_TEST_DATA) / "musicxml" / "cases" / name;
    engine_->postMessage(ScoreEngine::kImportCode, u"XML", fromPath(file));
    turns(3);
    // Imported whole: no refusal and no notice of notes left out.
    EXPECT_TRUE(overlay_.texts().empty()) << toUtf8(overlay_.texts().front());
    const ScoreCounts source = sourceCounts(file);
    ASSERT_GT(source.bars, 0);
    const ScoreCounts imported =
        engine_->read([&source](const ScoreDocument& doc) { return documentCounts(doc, source.bars); });
    EXPECT_EQ(imported.bars, source.bars);
    if (source.staves.empty()) {
      // A score of rests still opens with its rows.
      EXPECT_GE(imported.staves.size(), 1u);
      continue;
    }
    ASSERT_EQ(imported.staves.size(), source.staves.size());
    for (std::size_t s = 0; s < source.staves.size(); ++s) {
      SCOPED_TRACE("staff " + std::to_string(s + 1));
      const StaffCounts& want = source.staves[s];
      std::vector<int> heads = want.notes;
      // A tie continuation is a note head of its own in our score.
      for (std::size_t m = 0; m < heads.size(); ++m) heads[m] += want.ties[m];
      EXPECT_EQ(imported.staves[s].notes, heads);
      EXPECT_EQ(imported.staves[s].graces, want.graces);
      EXPECT_EQ(imported.staves[s].ties, want.ties);
    }
  }
}

}  // namespace
}  // namespace vexnor
