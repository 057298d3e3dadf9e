/*
 * Stores texts at two levels, both counted by holders: distinct lines in lines_, and runs of line
 * ids in runs_. Keeping a text cuts it into runs and returns their ids; reading joins the lines
 * again in that order. A stored run holds its lines once, however many kept texts hold the run,
 * and gives them up only when its last holder goes.
 */
#include "engine/history_text_store.h"

#include "engine/engine_texts.h"

namespace vexnor {
namespace {

using Id = InternedTexts::Id;

// A line ends after a line end or an item separator.
bool endsLine(char16_t unit) { return unit == u'\n' || unit == texts::kHistoryItemSeparator[0]; }

// Whether a line opens a bar's cell.
bool opensCell(TextView line) {
  const TextView tag = texts::kCellTag;
  return line.size() > tag.size() && line.substr(0, 1) == texts::kXmlTagOpen &&
         line.substr(1, tag.size()) == tag;
}

}  // namespace

void HistoryTextStore::keepRun(const std::vector<Id>& lines, Kept& kept) {
  Text key;
  key.reserve(lines.size() * 2);
  for (const Id id : lines) {
    // High half first, as linesOf reads it back: id 0x00012345 becomes the units 0x0001 and
    // 0x2345.
    key.push_back(static_cast<char16_t>(id >> 16));
    key.push_back(static_cast<char16_t>(id & 0xFFFF));
  }
  bool isNew = false;
  kept.push_back(runs_.intern(key, &isNew));
  // A run stored before holds its lines already.
  if (!isNew) {
    // keep() has just added a holder to each line; without this release those lines would outlive
    // the run.
    for (const Id id : lines) lines_.release(id);
  }
}

std::vector<Id> HistoryTextStore::linesOf(TextView run) {
  std::vector<Id> lines;
  lines.reserve(run.size() / 2);
  for (std::size_t i = 0; i + 1 < run.size(); i += 2)
    lines.push_back((static_cast<Id>(run[i]) << 16) | static_cast<Id>(run[i + 1]));
  return lines;
}

HistoryTextStore::Kept HistoryTextStore::keep(TextView text) {
  Kept kept;
  std::vector<Id> run;
  std::size_t start = 0;
  bool afterSeparator = false;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && !endsLine(text[end])) ++end;
    // The ending unit stays with its line, so joining the lines gives back the exact text.
    if (end < text.size()) ++end;
    const TextView line = text.substr(start, end - start);
    start = end;
    // The run is closed before the new line is added, so a cell's opening line starts its own run.
    // The empty test prevents runs without lines.
    if (!run.empty() && (afterSeparator || opensCell(line))) {
      keepRun(run, kept);
      run.clear();
    }
    afterSeparator = line.back() == texts::kHistoryItemSeparator[0];
    run.push_back(lines_.intern(line));
  }
  if (!run.empty()) keepRun(run, kept);
  return kept;
}

Text HistoryTextStore::text(const Kept& kept) const {
  Text out;
  for (const Id runId : kept) {
    for (const Id line : linesOf(runs_.text(runId))) out += lines_.text(line);
  }
  return out;
}

void HistoryTextStore::release(const Kept& kept) {
  for (const Id runId : kept) {
    // Read before the release, because the last release empties the run's text and the line ids
    // would be lost.
    const std::vector<Id> lines = linesOf(runs_.text(runId));
    if (!runs_.release(runId)) continue;
    for (const Id line : lines) lines_.release(line);
  }
}

void HistoryTextStore::clear() {
  lines_.clear();
  runs_.clear();
}

}  // namespace vexnor
