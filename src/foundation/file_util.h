// Where the program's files lie, shipped files, the desktop's file dialogs
// and clipboard, the installation of the definition files into the user data
// folder, and the class constants that other subsystems read. All static.
#pragma once

#include <istream>
#include <ostream>
#include <span>

#include "foundation/foundation_texts.h"
#include "foundation/native_window.h"
#include "foundation/text.h"

namespace vexnor {

class CommonUtil;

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
  // beside the executable, or a few folders above it (the build tree), or in
  // <prefix>/share/vexnor/ for an executable installed in <prefix>/bin/. The
  // environment variable VEXNOR_BASE_DIR overrides it. Never the working
  // folder; the empty text when the executable's path cannot be read.
  static Text getBaseDir();

  // The per-user data folder, ending with '/': $XDG_DATA_HOME/vexnor/, else
  // ~/.local/share/vexnor/; VEXNOR_USER_DATA_DIR overrides it. Makes the
  // folder and its sub-folders when missing; a folder that cannot be made is
  // passed over (its files then fail to write, which their writers handle).
  static Text getUserDataDir();

  // ---- Shipped files, file dialogs and clipboard ----
  // (file_dialogs.cpp, clipboard_access.cpp; the desktop services are those
  // installed in DesktopAccess: with none, dialogs choose nothing and the
  // clipboard is empty.)

  // The modal open dialog over the owner, showing the files with the
  // extension. The chosen file's full path, its name's case kept; "." +
  // extension is appended when the name does not hold it. The empty text
  // when the user cancels.
  static Text chooseOpenFile(NativeWindow* owner, TextView extension);
  // The modal open dialog showing the files with any of the extensions under one filter of
  // that name. The chosen path as it is; the empty text when the user cancels.
  static Text chooseOpenFileOf(NativeWindow* owner, TextView filterName,
                               std::span<const TextView> extensions);

  // The modal save dialog, offering suggestedName + "." + extension. The
  // full path to save to, with "." + extension appended when the chosen name
  // does not hold it; the empty text when the user cancels.
  static Text chooseSaveFile(NativeWindow* owner, TextView suggestedName, TextView extension);

  // Puts the text on the system clipboard; returns the same text. A
  // clipboard that cannot be reached is reported.
  static Text copyTextToClipboard(TextView text);

  // The clipboard's text; the empty text when it holds no text (an image, a
  // file) or cannot be reached.
  static Text readClipboardText();

  // Offers one file on the system clipboard, as a file list of that file.
  static void copyFileToClipboard(TextView path);

  // ---- Definition files (definition_files.cpp) ----

  // The whole text of a file that ships in the base folder's data folder
  // (charset from its first two bytes); the empty text when it does not
  // exist or the base folder is unknown.
  static Text readAppTextFile(TextView name, TextView baseDir);
  static Text readAppTextFile(TextView name, const CommonUtil& state);

  // Brings the user's copies of the definition files up to date, once per
  // start: the versioned ones when the user copy is missing or older than
  // the shipped one, the others always. A copy that fails is reported and
  // the other files are still installed.
  static void installUserFiles(TextView baseDir, TextView userDataDir);
  static void installUserFiles(const CommonUtil& state);

  // The version of a definition file's text: major x 10 + minor from its
  // first line "...tag...,major,minor[,...]"; 0 when the text has no such
  // line. A number with a decimal point counts by its whole part.
  static int readFileVersion(TextView text, TextView tag);

  // Copies the input's bytes to the output in bounded pieces and flushes;
  // false when reading or writing failed.
  static bool copyStream(std::istream& in, std::ostream& out);
};

}  // namespace vexnor
