// The key-binding file of the user data folder: one binding a line, "action,modifiers,key".
// A shipped set begins with its version line ("tag,major,minor"), which reads as a binding of
// the tag; no key fires it (key 0 is no key's number), and it must stay the first line when the
// file is written back, or the next start would take the user copy for an old one and replace
// the user's bindings with the shipped set.
#pragma once

#include <vector>

#include "control/input/key_binding.h"
#include "foundation/text.h"

namespace vexnor {

class KeyBindingFile {
 public:
  KeyBindingFile() = delete;

  // A plain file name: not empty, no path separator, not "." or "..".
  static bool isPlainName(TextView name);

  // The bindings of a file text, in file order. Texts of 3 characters or fewer hold none;
  // lines shorter than 3 characters, with fewer than 3 fields, or whose second or third field
  // is not a whole number that fits an int, are skipped; fields after the third are ignored.
  static std::vector<KeyBinding> parse(TextView text);
  // The file's text: a line "action,modifiers,key" per binding, each ended by CR LF. The first
  // binding that is a version line goes first; without one, versionLine (when not empty).
  static Text format(const std::vector<KeyBinding>& bindings, TextView versionLine);

  // parse of the file, read in the charset its byte-order mark names; none when it is missing.
  static std::vector<KeyBinding> read(TextView path);
  // Replaces the file whole with format's text; false when it was not written.
  static bool write(TextView path, const std::vector<KeyBinding>& bindings, TextView versionLine);

  // Whether the binding is a version line read as a binding.
  static bool isVersionLine(const KeyBinding& binding);
};

}  // namespace vexnor
