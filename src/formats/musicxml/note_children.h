// The children of a note element that its reader asks for, found in one pass
// over the note rather than one search per question.
#pragma once

#include <pugixml.hpp>

namespace vexnor {

struct NoteChildren {
  // Each the first child of its name, as pugixml's child(name) finds it; the
  // empty node when the note has none.
  explicit NoteChildren(const pugi::xml_node& note);

  pugi::xml_node chord;
  pugi::xml_node grace;
  pugi::xml_node pitch;
  pugi::xml_node unpitched;
  pugi::xml_node notehead;
  pugi::xml_node stem;
  pugi::xml_node duration;
  pugi::xml_node type;
  pugi::xml_node timeModification;
  pugi::xml_node voice;
  pugi::xml_node staff;
  // How many dot children the note has.
  int dots = 0;
};

}  // namespace vexnor
