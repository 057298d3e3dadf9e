/*
 * Builds the whole score as one MusicXML string, bar by bar, drawing each pitch from a single
 * generator seeded with the bar count. Because every draw advances that generator, the order of
 * the draws is part of the output: adding, dropping or swapping one changes the notes that follow.
 * In each bar the upper staff is written in full, then the position is moved back and the lower
 * staff is written over the same time.
 */
#include "synth_score.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace vexnor::bench {
namespace {

// MT19937 seeded by an array key and drawing a choice by rejection from the fewest bits, so that
// a length gives the notes of the generator script the earlier measurements were made with.
class Twister {
 public:
  // The key is this one word, so the key index that the array seeding adds is 0 at each step and
  // does not appear.
  explicit Twister(std::uint32_t seed) {
    initialise(19650218U);
    std::size_t i = 1;
    for (std::size_t k = kSize; k > 0; --k) {
      state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525U)) + seed;
      if (++i >= kSize) {
        // Copying the last word to the front lets the next step, at index 1, mix with the word
        // just before it in the cycle.
        state_[0] = state_[kSize - 1];
        i = 1;
      }
    }
    for (std::size_t k = kSize - 1; k > 0; --k) {
      state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941U)) -
                  static_cast<std::uint32_t>(i);
      if (++i >= kSize) {
        state_[0] = state_[kSize - 1];
        i = 1;
      }
    }
    state_[0] = 0x80000000U;
    // Marks the state as used up, so the first call of word() twists before it reads.
    next_ = kSize;
  }

  // An index below count (count at least 1).
  std::uint32_t below(std::uint32_t count) {
    // For 7 this is 3 bits, giving 0 to 7 with 7 drawn again; for 2 it is also 2 bits, not 1, so 2
    // and 3 are rejected. Narrowing it for powers of two would change the sequence.
    const int bits = std::bit_width(count);
    std::uint32_t drawn = 0;
    do {
      drawn = word() >> (32 - bits);
    } while (drawn >= count);
    return drawn;
  }

 private:
  static constexpr std::size_t kSize = 624;
  static constexpr std::size_t kShift = 397;

  void initialise(std::uint32_t seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < kSize; ++i)
      state_[i] = 1812433253U * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  }

  std::uint32_t word() {
    if (next_ >= kSize) twist();
    std::uint32_t y = state_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= y >> 18;
    return y;
  }

  void twist() {
    // Works in place and in ascending order: from index 227 on, the word 397 places ahead wraps
    // round to one already renewed in this pass.
    for (std::size_t i = 0; i < kSize; ++i) {
      const std::uint32_t y = (state_[i] & 0x80000000U) | (state_[(i + 1) % kSize] & 0x7fffffffU);
      state_[i] = state_[(i + kShift) % kSize] ^ (y >> 1) ^ ((y & 1U) != 0 ? 0x9908b0dfU : 0U);
    }
    next_ = 0;
  }

  std::array<std::uint32_t, kSize> state_{};
  std::size_t next_ = 0;
};

constexpr std::string_view kSteps = "CDEFGAB";

void addNote(std::string& out, char step, int octave, int duration, std::string_view type, int staff,
             int voice, bool chord) {
  out += "<note>";
  if (chord) out += "<chord/>";
  out += "<pitch><step>";
  out += step;
  out += "</step><octave>" + std::to_string(octave) + "</octave></pitch><duration>" +
         std::to_string(duration) + "</duration><voice>" + std::to_string(voice) + "</voice><type>";
  out += type;
  out += "</type><staff>" + std::to_string(staff) + "</staff></note>\n";
}

}  // namespace

std::string synthPianoScoreXml(int bars) {
  Twister random(static_cast<std::uint32_t>(bars));
  const auto step = [&] { return kSteps[random.below(kSteps.size())]; };
  const auto octave = [&](int low) { return low + static_cast<int>(random.below(2)); };
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
      "<score-partwise version=\"3.1\"><work><work-title>Synthetic " +
      std::to_string(bars) +
      "</work-title></work><part-list><score-part id=\"P1\"><part-name>Piano</part-name></score-part>"
      "</part-list><part id=\"P1\">\n";
  for (int bar = 1; bar <= bars; ++bar) {
    out += "<measure number=\"" + std::to_string(bar) + "\">\n";
    if (bar == 1) {
      out +=
          "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
          "<beat-type>4</beat-type></time><staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line>"
          "</clef><clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>\n";
    }
    for (int i = 0; i < 8; ++i) {
      // Step before octave, each note's pair drawn in that order.
      const char melody = step();
      addNote(out, melody, octave(4), 1, "eighth", 1, 1, false);
      if (i % 2 == 0) {
        // Held in a local because the evaluation order of arguments is unspecified, so two draws
        // inside one call could swap.
        const char dyad = step();
        addNote(out, dyad, octave(4), 1, "eighth", 1, 1, true);
      }
    }
    // Eight eighths of duration 1 fill the bar at 2 divisions to the quarter; the dyad notes share
    // their predecessor's start and add nothing. Going back 8 therefore lands on the bar's start.
    out += "<backup><duration>8</duration></backup>\n";
    for (int i = 0; i < 4; ++i) {
      const char bass = step();
      addNote(out, bass, octave(2), 2, "quarter", 2, 5, false);
    }
    out += "</measure>\n";
  }
  out += "</part></score-partwise>\n";
  return out;
}

}  // namespace vexnor::bench
