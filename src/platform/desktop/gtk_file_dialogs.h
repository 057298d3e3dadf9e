// The native open and save dialogs through GtkFileChooserNative (which uses
// the desktop portal where there is one), run on the GTK main thread.
#pragma once

#include "foundation/file_dialogs.h"

namespace vexnor {

class GtkFileDialogs : public FileDialogs {
 public:
  // No value also when GTK cannot be reached (see GtkMainThread).
  std::optional<FileDialogChoice> choose(const FileDialogRequest& request) override;
};

}  // namespace vexnor
