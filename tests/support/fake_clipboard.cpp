/*
 * Keeps text and file exclusive: each setter fills its own slot and empties the other under the
 * mutex, so a reader finds one or neither.
 */
#include "support/fake_clipboard.h"

namespace vexnor::test_support {

bool FakeClipboard::setText(TextView text) {
  std::lock_guard lock(mutex_);
  text_ = Text(text);
  file_.reset();
  return true;
}

Text FakeClipboard::text() {
  std::lock_guard lock(mutex_);
  // A held file or other content reads as an empty text.
  return text_.value_or(Text());
}

bool FakeClipboard::setFile(TextView path) {
  std::lock_guard lock(mutex_);
  file_ = Text(path);
  text_.reset();
  return true;
}

std::optional<Text> FakeClipboard::file() const {
  std::lock_guard lock(mutex_);
  return file_;
}

void FakeClipboard::setOtherContent() {
  std::lock_guard lock(mutex_);
  text_.reset();
  file_.reset();
}

}  // namespace vexnor::test_support
