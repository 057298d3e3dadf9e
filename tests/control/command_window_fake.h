// The window's side of the commands in tests: plain values the test sets, and counts of the
// window operations the commands call.
#pragma once

#include <atomic>

#include "control/commands/command_window.h"

namespace vexnor::test_support {

class FakeCommandWindow : public CommandWindow {
 public:
  int cursorSide() const override { return side.load(); }
  void setCursorSide(int value) override { side = value; }
  int placementX() const override { return x.load(); }
  int placementY() const override { return y.load(); }
  void setViewMode(int value) override { viewMode = value; }
  void layoutWindow(int force) override {
    ++layouts;
    lastForce = force;
  }
  bool isTyping() const override { return typing.load(); }
  void loadBindings() override { ++bindingLoads; }
  void clearHint() override { ++hintClears; }
  void storeBindings() override { ++bindingStores; }

  std::atomic<int> side{0};
  std::atomic<int> x{0};
  std::atomic<int> y{0};
  std::atomic<int> viewMode{0};
  std::atomic<bool> typing{false};
  std::atomic<int> layouts{0};
  std::atomic<int> lastForce{-1};
  std::atomic<int> bindingLoads{0};
  std::atomic<int> hintClears{0};
  std::atomic<int> bindingStores{0};
};

}  // namespace vexnor::test_support
