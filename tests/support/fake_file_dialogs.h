// A file dialog for tests: answers with the choice set beforehand and keeps
// the last request so a test can check title, patterns and offered name.
#pragma once

#include <mutex>
#include <optional>

#include "foundation/file_dialogs.h"

namespace vexnor::test_support {

class FakeFileDialogs : public FileDialogs {
 public:
  // The answer of every following dialog; no value acts as a cancel.
  void setAnswer(std::optional<FileDialogChoice> answer);

  std::optional<FileDialogChoice> choose(const FileDialogRequest& request) override;

  std::optional<FileDialogRequest> lastRequest() const;

 private:
  mutable std::mutex mutex_;
  std::optional<FileDialogChoice> answer_;
  std::optional<FileDialogRequest> lastRequest_;
};

}  // namespace vexnor::test_support
