/*
 * Passes text and files to the clipboard installed in DesktopAccess, loading the pointer once per
 * call so the null test and the use see the same object.
 */
#include "foundation/desktop_access.h"
#include "foundation/diagnostics.h"
#include "foundation/file_util.h"

namespace vexnor {

Text FileUtil::copyTextToClipboard(TextView text) {
  Clipboard* clipboard = DesktopAccess::clipboard();
  if (clipboard == nullptr || !clipboard->setText(text)) {
    diagnostics::report("clipboard: the text could not be put on the clipboard");
  }
  // The text comes back even after a reported failure, so the result does not tell whether copying
  // worked.
  return Text(text);
}

Text FileUtil::readClipboardText() {
  Clipboard* clipboard = DesktopAccess::clipboard();
  return clipboard != nullptr ? clipboard->text() : Text();
}

void FileUtil::copyFileToClipboard(TextView path) {
  Clipboard* clipboard = DesktopAccess::clipboard();
  if (clipboard == nullptr || !clipboard->setFile(path)) {
    diagnostics::report("clipboard: the file " + toUtf8(path) + " could not be put on the clipboard");
  }
}

}  // namespace vexnor
