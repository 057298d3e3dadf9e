// Whole-file operations on text files: existence, charset detection from the
// first two bytes, reading as LF-ended lines, writing in the output charset,
// copying, moving a listed file aside, listing a folder, opening a folder in
// the desktop. Paths are program texts (UTF-8 on the OS side).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/text.h"

namespace vexnor {

class TextFileUtil {
 public:
  TextFileUtil() = delete;

  // True for a file or a folder; false for a path holding a NUL character.
  static bool fileExists(TextView path);

  // EF BB: UTF-8, FE FF: UTF-16BE, FF FE: UTF-16LE, anything else (or fewer
  // than two bytes): the default charset. The empty text when nothing exists
  // at the path; the output charset, with a diagnostic, when it cannot be read.
  static Text detectCharset(TextView path);

  // The whole file decoded in the named charset, every line (ended by LF, CR
  // or CR LF) followed by one LF, without a leading byte-order mark. The empty
  // text when the file cannot be opened or the charset is unknown.
  static Text readTextFile(TextView path, TextView charsetName);
  static Text readTextFileAuto(TextView path);
  // A UTF-8 file's bytes as readTextFile reads them, not decoded: no byte-order
  // mark, LF line ends, a last line end, and after a read error the lines read
  // whole; empty when the file cannot be read.
  static std::string readUtf8TextFile(TextView path);
  // As readTextFile, but reading stops once the text read so far satisfies
  // `enough` (asked with whole blocks of the file decoded, the last line
  // perhaps cut short), so that a caller needing only the start of a large
  // file reads little of it. The whole text when `enough` never holds.
  static Text readTextFileHead(TextView path, TextView charsetName,
                               const std::function<bool(TextView)>& enough);

  // Replaces the file with the text and one LF in the output charset. The
  // file is replaced whole or not at all; false when it was not.
  static bool writeTextFile(TextView text, TextView path);
  // The same for a text already encoded in the output charset, UTF-8.
  static bool writeUtf8TextFile(std::string_view utf8, TextView path);

  // Replaces the target with the source's bytes, whole or not at all.
  static bool copyFile(TextView sourcePath, TextView targetPath);
  // copyFile for a source about to be replaced by writeTextFile: the target
  // becomes a second name of the source's file where the filesystem allows,
  // which the replacing leaves to it, so nothing is copied; a copy otherwise.
  static bool keepBeforeReplacing(TextView sourcePath, TextView targetPath);

  // Deletes a file of the user data folder, first copying it to the path with
  // the relocation text replaced when it holds that text. Refuses (false, with
  // a diagnostic, nothing deleted) a path outside the folder, an empty folder
  // text, and a failed copy. True when the file was deleted.
  static bool relocateFile(TextView path, TextView userDataFolder);

  // One entry per file whose name holds the listed extension after its first
  // character: the name without the extension, the modification time and the
  // full path, in the platform's order. The empty text when there is none.
  static Text listFolder(TextView folderPath);

  // Asks the desktop to open the folder or file; does not wait. False (with a
  // diagnostic) when the opener could not be started. The second form names
  // the opener program, which gets the argument as its one argument.
  static bool runSystemCommand(TextView argument);
  static bool runSystemCommand(TextView argument, TextView program);
};

}  // namespace vexnor
