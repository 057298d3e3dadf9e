// Drives the text-entry box's real editing area in the program's window under a display: a
// click moves the keys from the input field into the area, typed keys stay in its text, Enter
// hands the text over, an edge key runs its binding with the typing flag down, and once the area
// hides the keys go back to the input field. The key handlers are real; a recorder stands in
// for the controller and the engine. Run under xvfb-run; exits 0 when every check passed and
// prints what arrived otherwise.
#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/text_entry_box.h"
#include "control/command_sink.h"
#include "control/input/input_engine.h"
#include "control/input/input_field_handler.h"
#include "control/input/input_field_window.h"
#include "control/input/key_input_handler.h"
#include "control/input/text_entry_keys.h"
#include "foundation/common_util.h"
#include "foundation/immediate_invoker.h"
#include "platform/desktop/input_field.h"
#include "support/xdotool_probe.h"

namespace {

using vexnor::test_support::xdotool;
vexnor::test_support::ProbeChecks checks("text entry probe");

void expect(bool ok, const std::string& what) { checks.expect(ok, what); }

// Touched on the GTK thread only; the checks read it after the loop ended.
struct Recorder : vexnor::CommandSink, vexnor::InputEngine, vexnor::InputFieldWindow {
  void dispatch(vexnor::TextView text, int number) override {
    commands.push_back(vexnor::toUtf8(text) + " " + std::to_string(number));
  }
  void runCommandText(vexnor::TextView text, int number) override {
    if (entry != nullptr) typingDuringCommands.push_back(entry->isTyping());
    dispatch(text, number);
  }
  void postMessage(int code, vexnor::Text value, vexnor::Text a) override {
    posted.push_back(std::to_string(code) + " " + vexnor::toUtf8(value) + " " + vexnor::toUtf8(a));
  }
  void removeQueued(int) override {}
  vexnor::Text querySelectionDefault() override { return {}; }
  void applyInput(vexnor::TextView, vexnor::TextView, bool) override {}
  vexnor::BoxValue selectionBox() override { return {}; }
  // A part of an event with its row selected: the text is typed on into the row.
  vexnor::Text describeAnchor() override { return u";bar;row;event;part;"; }
  int selectionScope() override { return 1; }
  void postTypedText(vexnor::TextView text) override { typed.push_back(vexnor::toUtf8(text)); }
  bool overlayUp() const override { return false; }
  void requestRepaint(bool) override {}

  const vexnor::TextEntryKeys* entry = nullptr;
  std::vector<std::string> commands;
  std::vector<std::string> posted;
  std::vector<std::string> typed;
  std::vector<bool> typingDuringCommands;
};

// Runs the work on the GTK thread and waits for it.
void onGtkThread(const std::function<void()>& work) {
  struct Call {
    const std::function<void()>* work;
    std::atomic<bool> done{false};
  } call{&work};
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* c = static_cast<Call*>(data);
        (*c->work)();
        c->done = true;
        return G_SOURCE_REMOVE;
      },
      &call);
  while (!call.done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

int main(int argc, char** argv) {
  g_setenv("GTK_IM_MODULE", "gtk-im-context-simple", TRUE);
  char folderTemplate[] = "/tmp/vexnor-entry-probe-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) return 2;
  const std::filesystem::path folder(folderTemplate);
  std::filesystem::create_directories(folder / "base" / "data");
  std::filesystem::create_directories(folder / "user");
  g_setenv("VEXNOR_BASE_DIR", (folder / "base").c_str(), TRUE);
  g_setenv("VEXNOR_USER_DATA_DIR", (folder / "user").c_str(), TRUE);
  // The digits are traps while the area has the keys; Up is an edge key.
  std::ofstream(folder / "user" / "default.keys") << "five,0,53\none,0,49\ntwo,0,50\nup,0,38\n";

  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "text entry probe: no display\n";
    return 2;
  }
  vexnor::CommonUtil::initStatics();
  vexnor::CommonUtil state(nullptr);
  Recorder recorder;
  vexnor::ImmediateInvoker mainThread;
  vexnor::KeyInputHandler keys(state, {});
  vexnor::InputFieldHandler handler(state, keys, recorder, recorder, &recorder);
  vexnor::InputField field(handler);
  vexnor::TextEntryBox box(mainThread);
  vexnor::TextEntryKeys entryKeys(box, keys, recorder, recorder, &recorder);
  recorder.entry = &entryKeys;
  box.setKeyRoad(&entryKeys);
  auto window = std::make_unique<vexnor::MainWindow>(field.widget(), box.widget(),
                                                     vexnor::MainWindow::Hooks{}, "", "entry probe");
  window->show();
  // An in-place entry over (40, 40)-(240, 100).
  box.setEntryMode(1, 0);
  box.setOrigin(40, 40);
  box.setEditingRect(0, 0, 200, 60);
  box.setShown(true);
  while (gtk_events_pending()) gtk_main_iteration();

  bool typingAfterClick = false;
  std::string textBeforeEnter;
  std::thread typist([&] {
    expect(xdotool("mousemove --sync 500 400"), "moving the pointer");
    expect(xdotool("key 5"), "typing 5 to the input field");
    expect(xdotool("mousemove --sync 100 60 click 1"), "clicking into the area");
    onGtkThread([&] { typingAfterClick = entryKeys.isTyping(); });
    expect(xdotool("type 12"), "typing into the area");
    onGtkThread([&] { textBeforeEnter = vexnor::toUtf8(box.text()); });
    // Up is an edge key anywhere; the view may still move its caret, End takes it back.
    expect(xdotool("key Up End"), "an edge key");
    expect(xdotool("key Return"), "Enter");
    onGtkThread([&] { box.setShown(false); });
    expect(xdotool("key 5"), "typing 5 once the area is gone");
    onGtkThread([] { gtk_main_quit(); });
  });
  gtk_main();
  typist.join();

  expect(typingAfterClick, "the typing flag after the click");
  expect(textBeforeEnter == "12", "the typed text in the area (" + textBeforeEnter + ")");
  expect(recorder.typed == std::vector<std::string>{"12\n"}, "Enter handing the text over");
  expect(recorder.commands == std::vector<std::string>{"item=five 0", "item=up 0", "item=five 0"},
         "the bound keys that ran");
  expect(recorder.typingDuringCommands == std::vector<bool>{false}, "the typing flag down for the edge key");
  expect(!entryKeys.isTyping(), "the typing flag once the area is gone");

  if (checks.failures() != 0) {
    vexnor::test_support::ProbeChecks::print("commands", recorder.commands);
    vexnor::test_support::ProbeChecks::print("posted", recorder.posted);
    vexnor::test_support::ProbeChecks::print("typed", recorder.typed);
  }
  window.reset();
  std::filesystem::remove_all(folder);
  return checks.failures() == 0 ? 0 : 1;
}
