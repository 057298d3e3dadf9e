// Test-only writer of Guitar Pro 6 score documents: the record lists written
// out as the score entry of a container holds them, and the container around
// them.
#pragma once

#include <string>
#include <vector>

#include "formats/gp6_test_encoder.h"

namespace vexnor::gp6_test {

struct ScoreXml {
  std::string header = "<Score><Title>Song</Title><SubTitle>Take</SubTitle></Score>";
  std::vector<std::string> tracks;
  std::vector<std::string> masterBars;
  std::vector<std::string> bars;
  std::vector<std::string> voices;
  std::vector<std::string> beats;
  std::vector<std::string> notes;
  std::vector<std::string> rhythms;

  std::string text() const;
  // A stored container holding the document as its score entry.
  Bytes container() const;
};

// A track; no tuning element for an empty tuning text.
std::string track(const std::string& name, const std::string& tuning = "40 45 50 55 59 64", int program = 25);
std::string masterBar(const std::string& time, const std::string& barIds);
std::string bar(const std::string& voiceIds);
std::string voice(const std::string& beatIds);
// A beat; a rest without a note list.
std::string beat(int rhythm, const std::string& noteIds, bool grace = false);
std::string rest(int rhythm);
std::string note(int string, int fret);
// A rhythm; tuplet 0 writes no tuplet element, dots 0 no dot element.
std::string rhythm(const std::string& value, int tuplet = 0, int dots = 0);

}  // namespace vexnor::gp6_test
