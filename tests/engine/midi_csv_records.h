// A MIDI file as midicsv (a parser that shares no code with ours) reads it:
// its records, and the sounding notes of a channel.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/external_tool.h"
#include "support/prerequisites.h"

// Skips (fails under CI) a test whose reading tool is missing.
#define REQUIRE_TOOL(name, package)                                             \
  if (!vexnor::test_support::findProgram(name))                                 \
  VEXNOR_MISSING_PREREQUISITE(name " is not installed (Debian package " package \
                                   ", in "                                      \
                                   "scripts/packages.txt)")

namespace vexnor::test_support::midi_csv {

// One midicsv record, split at its commas.
using CsvRecord = std::vector<std::string>;

inline std::vector<CsvRecord> readBack(const std::filesystem::path& file) {
  const test_support::ToolRun run = runTool({"midicsv", file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::vector<CsvRecord> records;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    CsvRecord fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
      field.erase(0, field.find_first_not_of(' '));
      fields.push_back(field);
    }
    records.push_back(fields);
  }
  return records;
}

inline int numberAt(const CsvRecord& r, std::size_t i) { return i < r.size() ? std::stoi(r[i]) : -1; }

// A sounding note: where it starts and how long it lasts, in ticks.
struct Note {
  int key;
  int onset;
  int length;
  bool operator==(const Note&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Note& n) {
  return out << "{key " << n.key << ", onset " << n.onset << ", length " << n.length << "}";
}

// The notes of one channel, with velocity above 0, in onset order.
inline std::vector<Note> notesOn(const std::vector<CsvRecord>& records, int channel) {
  std::map<int, int> started;
  std::vector<Note> notes;
  for (const CsvRecord& r : records) {
    if (r.size() < 6 || numberAt(r, 3) != channel) continue;
    const int time = numberAt(r, 1);
    const int key = numberAt(r, 4);
    if (r[2] == "Note_on_c" && numberAt(r, 5) > 0) {
      started[key] = time;
    } else if ((r[2] == "Note_off_c" || r[2] == "Note_on_c") && started.contains(key)) {
      notes.push_back({key, started[key], time - started[key]});
      started.erase(key);
    }
  }
  std::stable_sort(notes.begin(), notes.end(),
                   [](const Note& a, const Note& b) { return a.onset < b.onset; });
  return notes;
}

inline std::set<int> channelsWithNotes(const std::vector<CsvRecord>& records) {
  std::set<int> channels;
  for (const CsvRecord& r : records)
    if (r.size() >= 6 && r[2] == "Note_on_c") channels.insert(numberAt(r, 3));
  return channels;
}

// The notes of every channel, in onset and key order.
inline std::vector<Note> notesOfAllChannels(const std::vector<CsvRecord>& records) {
  std::vector<Note> notes;
  for (const int channel : channelsWithNotes(records)) {
    for (const Note& n : notesOn(records, channel)) notes.push_back(n);
  }
  std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
    return a.onset != b.onset ? a.onset < b.onset : a.key < b.key;
  });
  return notes;
}

}  // namespace vexnor::test_support::midi_csv
