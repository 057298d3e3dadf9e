// What the probes that type on a real window put behind the key roads: a stand-in for the
// controller, the engine's queue and the window that records what reaches it as text lines.
// Touched on the GTK thread only; a probe reads it after its main loop ended.
#pragma once

#include <string>
#include <vector>

#include "control/command_sink.h"
#include "control/input/input_engine.h"
#include "control/input/input_field_window.h"
#include "control/input/text_entry_keys.h"

namespace vexnor::test_support {

struct KeyRoadRecorder : CommandSink, InputEngine, InputFieldWindow {
  void dispatch(TextView text, int number) override {
    commands.push_back(toUtf8(text) + " " + std::to_string(number));
  }
  void runCommandText(TextView text, int number) override {
    if (entry != nullptr) typingDuringCommands.push_back(entry->isTyping());
    dispatch(text, number);
  }
  void postMessage(int code, Text value, Text a) override {
    posted.push_back(std::to_string(code) + " " + toUtf8(value) + " " + toUtf8(a));
  }
  void removeQueued(int) override {}
  Text querySelectionDefault() override { return {}; }
  void applyInput(TextView, TextView input, bool) override { inputs.push_back(toUtf8(input)); }
  BoxValue selectionBox() override { return {}; }
  Text describeAnchor() override { return anchor; }
  int selectionScope() override { return scope; }
  void postTypedText(TextView text) override { typed.push_back(toUtf8(text)); }
  bool overlayUp() const override { return false; }
  void requestRepaint(bool) override {}

  // The selection the text-entry box's commit reads.
  Text anchor;
  int scope = 0;
  // The box whose typing flag each run command records; none records nothing.
  const TextEntryKeys* entry = nullptr;

  std::vector<std::string> commands;
  std::vector<std::string> posted;
  std::vector<std::string> inputs;
  std::vector<std::string> typed;
  std::vector<bool> typingDuringCommands;
};

}  // namespace vexnor::test_support
