// The key input tests' world: an application state over a fresh user data folder holding the
// binding set, the render overlay's worker, and fakes of the engine, the window and
// the command dispatcher that record what reaches them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/command_sink.h"
#include "control/input/input_engine.h"
#include "control/input/input_field_window.h"
#include "control/input/key_input_handler.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/window_panel.h"
#include "control/render_fixture.h"
#include "foundation/text_file_util.h"

namespace vexnor::test_support {

// Compares by all its fields, so a test can check the whole queue, order included, in one
// comparison.
struct PostedMessage {
  int code = 0;
  Text value;
  Text a;
  bool operator==(const PostedMessage&) const = default;
};

// The engine's queue as a list; code 1 coalesces as the engine's does.
class FakeInputEngine : public InputEngine {
 public:
  void postMessage(int code, Text value, Text a) override {
    queue.push_back(PostedMessage{code, std::move(value), std::move(a)});
  }
  // The other messages keep their order. A caller that removes a code before posting it again
  // leaves exactly one, at the end.
  void removeQueued(int code) override {
    std::erase_if(queue, [code](const PostedMessage& m) { return m.code == code; });
  }
  // Returns what the test has set. applyInput does not change it, so a test with several inputs
  // updates it itself.
  Text querySelectionDefault() override { return selectedValue; }
  // Flattens the call into one text, as in "selector|text=a;|recorded", with the last part only if
  // the input is to be recorded. The views are copied because they may not outlive the call.
  void applyInput(TextView selector, TextView input, bool record) override {
    inputs.push_back(Text(selector) + u"|" + Text(input) + (record ? u"|recorded" : u""));
  }
  BoxValue selectionBox() override { return box; }
  Text describeAnchor() override { return anchorDescription; }
  int selectionScope() override { return scope; }
  void postTypedText(TextView text) override { typed.emplace_back(text); }

  int count(int code) const {
    return static_cast<int>(
        std::count_if(queue.begin(), queue.end(), [code](const PostedMessage& m) { return m.code == code; }));
  }

  std::vector<PostedMessage> queue;
  std::vector<Text> inputs;
  Text selectedValue;
  BoxValue box;
  Text anchorDescription;
  int scope = 0;
  std::vector<Text> typed;
};

class FakeInputWindow : public InputFieldWindow {
 public:
  bool overlayUp() const override { return overlay; }
  void requestRepaint(bool full) override { repaints.push_back(full); }

  bool overlay = false;
  std::vector<bool> repaints;
};

class RecordingCommands : public CommandSink {
 public:
  void dispatch(TextView commandText, int number) override {
    commands.emplace_back(Text(commandText), number);
  }
  // Goes into the same list as dispatch, so the records don't tell the two calls apart.
  void runCommandText(TextView commandText, int number) override { dispatch(commandText, number); }

  std::vector<std::pair<Text, int>> commands;
};

class KeyInputTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Writing a file does not create its folder, so the folder must exist before the first
    // writeUserFile.
    std::filesystem::create_directories(userFolder());
  }
  // The key handler refers to the state of the base class and has to go before it.
  void TearDown() override {
    keys_.reset();
    RenderTest::TearDown();
  }

  std::filesystem::path userFolder() const { return folder_->path() / "user"; }
  void writeUserFile(const std::string& name, const std::string& bytes) const {
    // Binary mode on both sides lets the tests compare CR LF byte for byte.
    std::ofstream(userFolder() / name, std::ios::binary) << bytes;
  }
  std::string readUserFile(const std::string& name) const {
    std::ifstream in(userFolder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The handler over the default set with the given text.
  KeyInputHandler& keysWith(const std::string& defaultKeys, KeyInputHandler::Links links = {}) {
    // The file comes first because the handler reads its set while it is constructed. Each call
    // replaces the handler, so a reference from an earlier call is no longer valid.
    writeUserFile("default.keys", defaultKeys);
    keys_ = std::make_unique<KeyInputHandler>(*state_, links);
    return *keys_;
  }

  std::unique_ptr<KeyInputHandler> keys_;
};

}  // namespace vexnor::test_support
