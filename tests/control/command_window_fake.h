// The window's side of the commands in tests: plain values the test sets, and counts of the
// window operations the commands call. The cursor side, placement and layout are the
// controller fixture's FakeControllerWindow.
#pragma once

#include <atomic>

#include "control/commands/command_window.h"

namespace vexnor::test_support {

class FakeCommandWindow : public CommandWindow {
 public:
  void setViewMode(int value) override { viewMode = value; }
  bool isTyping() const override { return typing.load(); }
  void loadBindings() override { ++bindingLoads; }
  void clearHint() override { ++hintClears; }
  void storeBindings() override { ++bindingStores; }

  std::atomic<int> viewMode{0};
  std::atomic<bool> typing{false};
  std::atomic<int> bindingLoads{0};
  std::atomic<int> hintClears{0};
  std::atomic<int> bindingStores{0};
};

}  // namespace vexnor::test_support
