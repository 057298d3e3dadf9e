// A clipboard for tests: holds either a text or one file, as the system
// clipboard does; a held file offers no text.
#pragma once

#include <mutex>
#include <optional>

#include "foundation/clipboard.h"

namespace vexnor::test_support {

class FakeClipboard : public Clipboard {
 public:
  bool setText(TextView text) override;
  Text text() override;
  bool setFile(TextView path) override;

  // The file last offered, when the clipboard holds one.
  std::optional<Text> file() const;

  // Makes the clipboard hold something that is neither text nor a file (an
  // image, say).
  void setOtherContent();

 private:
  mutable std::mutex mutex_;
  std::optional<Text> text_;
  std::optional<Text> file_;
};

}  // namespace vexnor::test_support
