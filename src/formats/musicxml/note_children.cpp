/*
 * Sorts the children of a note element into named fields in a single pass, using a table that
 * pairs each element name with the field it fills. Dots are counted instead of stored.
 */
#include "formats/musicxml/note_children.h"

#include <cstring>

#include "formats/musicxml/score_xml_texts.h"

namespace vexnor {

namespace t = score_xml_texts;

namespace {

struct Slot {
  const char* name;
  pugi::xml_node NoteChildren::*node;
};

// A further child needs a field in NoteChildren and a line here; names not listed are passed over.
constexpr Slot kSlots[] = {
    {t::kChord, &NoteChildren::chord},
    {t::kGrace, &NoteChildren::grace},
    {t::kPitch, &NoteChildren::pitch},
    {t::kUnpitched, &NoteChildren::unpitched},
    {t::kNotehead, &NoteChildren::notehead},
    {t::kStem, &NoteChildren::stem},
    {t::kDuration, &NoteChildren::duration},
    {t::kType, &NoteChildren::type},
    {t::kTimeModification, &NoteChildren::timeModification},
    {t::kVoice, &NoteChildren::voice},
    {t::kStaff, &NoteChildren::staff},
};

}  // namespace

NoteChildren::NoteChildren(const pugi::xml_node& note) {
  for (pugi::xml_node child = note.first_child(); child; child = child.next_sibling()) {
    const char* name = child.name();
    // The first letters tell most names apart without a whole comparison.
    if (name[0] == t::kDot[0] && std::strcmp(name, t::kDot) == 0) {
      ++dots;
      continue;
    }
    for (const Slot& slot : kSlots) {
      if (name[0] != slot.name[0] || std::strcmp(name, slot.name) != 0) continue;
      pugi::xml_node& found = this->*slot.node;
      // Keeps the first child of a name, so a repeated element does not replace it.
      if (!found) found = child;
      break;
    }
  }
}

}  // namespace vexnor
