// The desktop's native open and save dialogs, as the foundation calls them; the platform
// layer implements them with GTK and tests install a fake (DesktopAccess).
#pragma once

#include <optional>
#include <vector>

#include "foundation/native_window.h"
#include "foundation/text.h"

namespace vexnor {

enum class FileDialogMode { open, save };

struct FileDialogRequest {
  FileDialogMode mode = FileDialogMode::open;
  Text title;
  // Offered as the file name (save dialogs only).
  Text initialName;
  // Glob patterns such as "*.abc"; a name matching any of them is shown.
  // Empty: every file is shown.
  std::vector<Text> patterns;
  // The name the dialog shows for the patterns; empty shows the patterns themselves.
  Text filterName;
  NativeWindow* owner = nullptr;
};

struct FileDialogChoice {
  // The chosen file's folder, ending with the path separator.
  Text folder;
  // The chosen file's name as the user gave it.
  Text name;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  // Shows the dialog modally and waits until it closes. No value when the
  // user cancels or no dialog can be shown.
  virtual std::optional<FileDialogChoice> choose(const FileDialogRequest& request) = 0;
};

}  // namespace vexnor
