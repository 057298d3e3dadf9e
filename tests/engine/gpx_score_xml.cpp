/*
 * Builds score documents for tests by plain string joining. The free functions each return one
 * record element; a test puts these into the lists of a ScoreXml, text() wraps each list in its
 * section, and container() packs the result. No record carries an id, so the numbers a caller
 * passes as references have to match positions in the lists. Texts go in unescaped, so they must
 * already be valid inside XML.
 */
#include "engine/gpx_score_xml.h"

namespace vexnor::gp6_test {
namespace {

// An empty list still writes its element, so list("Bars", {}) gives <Bars></Bars>.
std::string list(const std::string& name, const std::vector<std::string>& items) {
  std::string out = "<" + name + ">";
  for (const std::string& item : items) out += item;
  return out + "</" + name + ">";
}

}  // namespace

std::string ScoreXml::text() const {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><GPIF version=\"6\">" + header + list("Tracks", tracks) +
         list("MasterBars", masterBars) + list("Bars", bars) + list("Voices", voices) + list("Beats", beats) +
         list("Notes", notes) + list("Rhythms", rhythms) + "</GPIF>";
}

Bytes ScoreXml::container() const { return storedContainer({{"score.gpif", bytesOf(text())}}); }

std::string track(const std::string& name, const std::string& tuning, int program) {
  std::string out = "<Track><Name>" + name + "</Name><GeneralMidi><Program>" + std::to_string(program) +
                    "</Program></GeneralMidi>";
  if (!tuning.empty())
    out += "<Properties><Property name=\"Tuning\"><Pitches>" + tuning + "</Pitches></Property></Properties>";
  return out + "</Track>";
}

std::string masterBar(const std::string& time, const std::string& barIds) {
  return "<MasterBar><Time>" + time + "</Time><Bars>" + barIds + "</Bars></MasterBar>";
}

std::string bar(const std::string& voiceIds) { return "<Bar><Voices>" + voiceIds + "</Voices></Bar>"; }

std::string voice(const std::string& beatIds) { return "<Voice><Beats>" + beatIds + "</Beats></Voice>"; }

// Empty noteIds still leave an empty Notes element here, which differs from what rest() writes.
std::string beat(int rhythm, const std::string& noteIds, bool grace) {
  std::string out = "<Beat>";
  if (grace) out += "<GraceNotes>BeforeBeat</GraceNotes>";
  return out + "<Rhythm ref=\"" + std::to_string(rhythm) + "\"/><Notes>" + noteIds + "</Notes></Beat>";
}

std::string rest(int rhythm) { return "<Beat><Rhythm ref=\"" + std::to_string(rhythm) + "\"/></Beat>"; }

std::string note(int string, int fret) {
  return "<Note><Properties><Property name=\"String\"><String>" + std::to_string(string) +
         "</String></Property><Property name=\"Fret\"><Fret>" + std::to_string(fret) +
         "</Fret></Property></Properties></Note>";
}

std::string rhythm(const std::string& value, int tuplet, int dots) {
  std::string out = "<Rhythm><NoteValue>" + value + "</NoteValue>";
  // The denominator is fixed: 3 gives num 3, den 2, a triplet, while a ratio such as 7 to 4 cannot
  // be expressed.
  if (tuplet != 0) out += "<PrimaryTuplet num=\"" + std::to_string(tuplet) + "\" den=\"2\"/>";
  if (dots != 0) out += "<AugmentationDot count=\"" + std::to_string(dots) + "\"/>";
  return out + "</Rhythm>";
}

}  // namespace vexnor::gp6_test
