// Where the foundation finds the desktop services. The program installs the
// GTK implementations at start-up, tests install fakes; with nothing
// installed, dialogs choose nothing and the clipboard is empty.
#pragma once

#include <atomic>

#include "foundation/clipboard.h"
#include "foundation/file_dialogs.h"

namespace vexnor {

class DesktopAccess {
 public:
  DesktopAccess() = delete;

  // The installed objects must outlive their use; nullptr uninstalls.
  static void install(FileDialogs* dialogs, Clipboard* clipboard) {
    dialogs_.store(dialogs);
    clipboard_.store(clipboard);
  }

  static FileDialogs* dialogs() { return dialogs_.load(); }
  static Clipboard* clipboard() { return clipboard_.load(); }

 private:
  static inline std::atomic<FileDialogs*> dialogs_{nullptr};
  static inline std::atomic<Clipboard*> clipboard_{nullptr};
};

}  // namespace vexnor
