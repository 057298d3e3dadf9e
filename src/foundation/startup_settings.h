// The start-up settings file: eight "key=value" lines in the user data folder,
// read once at start-up and written at shutdown and after each settings
// command.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;

class StartupSettings {
 public:
  StartupSettings() = delete;

  // userDataDir + the settings file name.
  static Text filePath(const CommonUtil& state);

  // Reads the file into the state (a missing or short file keeps every
  // default, a non-integer value keeps its field), then sets screenDpi and
  // updates dpi.
  static void read(CommonUtil& state, int screenDpi);

  // Applies the text of a settings file: lines split at every '=', the value
  // being the text between the first and the second '='.
  static void applyFileText(CommonUtil& state, TextView text);

  // The eight lines, each ended by CR LF: userDpi, storedText (URL-safe
  // Base64 of its UTF-8 bytes), alpha, settingsInt1..3, settingsText and the
  // key-binding set's name; then the history's megabytes when they are not
  // the default.
  static Text format(const CommonUtil& state);

  // Writes format() to the file; false when it could not be written.
  static bool write(const CommonUtil& state);
};

}  // namespace vexnor
