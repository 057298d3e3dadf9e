// Where the program's files lie, and the class constants that other
// subsystems read. All static.
#pragma once

#include "foundation/foundation_texts.h"
#include "foundation/text.h"

namespace vexnor {

class FileUtil {
 public:
  FileUtil() = delete;

  // ---- Class constants ----
  // First part of the window title; panel item filters name it as "*title*".
  static constexpr TextView titleText = texts::kApplicationTitle;
  // The document reader takes the two size values of a document only while 1.
  static constexpr int sizeReadSwitch = 1;
  static constexpr int topBarHeightMm = 6;
  // A multiplier of the window painter.
  static constexpr int paintFactor = 12;
  // The default of a percentage in the document settings and the engine.
  static constexpr int defaultPercent = 100;

  // ---- Folders (app_folders.cpp) ----
  // The folder that holds the shipped "data/" folder, ending with '/': found
  // beside the executable, or a few folders above it (the build tree). The
  // environment variable VEXNOR_BASE_DIR overrides it. Never the working
  // folder; the empty text when the executable's path cannot be read.
  static Text getBaseDir();

  // The per-user data folder, ending with '/': $XDG_DATA_HOME/vexnor/, else
  // ~/.local/share/vexnor/; VEXNOR_USER_DATA_DIR overrides it. Makes the
  // folder and its sub-folders when missing; a folder that cannot be made is
  // passed over (its files then fail to write, which their writers handle).
  static Text getUserDataDir();
};

}  // namespace vexnor
