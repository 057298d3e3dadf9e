// A status overlay that keeps every text posted to it, for tests to read back;
// texts may come from any thread.
#pragma once

#include <mutex>
#include <vector>

#include "engine/status_overlay.h"
#include "foundation/text.h"

namespace vexnor::test_support {

class RecordingOverlay : public StatusOverlay {
 public:
  void postText(TextView text, TextView) override {
    std::lock_guard lock(mutex_);
    texts_.emplace_back(text);
  }
  void postBusyText(TextView text) override {
    std::lock_guard lock(mutex_);
    busyTexts_.emplace_back(text);
  }
  std::vector<Text> busyTexts() const {
    std::lock_guard lock(mutex_);
    return busyTexts_;
  }
  std::vector<Text> texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    texts_.clear();
    busyTexts_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Text> texts_;
  std::vector<Text> busyTexts_;
};

}  // namespace vexnor::test_support
