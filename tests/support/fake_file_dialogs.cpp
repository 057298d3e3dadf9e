/*
 * Answers without showing a dialog: choose records the request and returns the stored answer,
 * which stays in force until setAnswer replaces it; one mutex guards both.
 */
#include "support/fake_file_dialogs.h"

namespace vexnor::test_support {

void FakeFileDialogs::setAnswer(std::optional<FileDialogChoice> answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
}

std::optional<FileDialogChoice> FakeFileDialogs::choose(const FileDialogRequest& request) {
  std::lock_guard lock(mutex_);
  lastRequest_ = request;
  return answer_;
}

std::optional<FileDialogRequest> FakeFileDialogs::lastRequest() const {
  std::lock_guard lock(mutex_);
  return lastRequest_;
}

}  // namespace vexnor::test_support
