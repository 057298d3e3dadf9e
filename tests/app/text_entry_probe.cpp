// Drives the text-entry box's real editing area in the program's window under a display: a
// click moves the keys from the input field into the area, typed keys stay in its text, Enter
// hands the text over, an edge key runs its binding with the typing flag down, and once the area
// hides the keys go back to the input field. Shown again as the text bar's line, Enter commits
// the bar and types no line break. Placed over the selection without a width, in a larger
// font, it holds its whole text on one line. The key handlers are real; a recorder stands in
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
#include <mutex>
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
#include "control/key_road_recorder.h"
#include "foundation/common_util.h"
#include "foundation/immediate_invoker.h"
#include "platform/desktop/glib_handoff.h"
#include "platform/desktop/input_field.h"
#include "support/xdotool_probe.h"

namespace {

using vexnor::test_support::xdotool;
vexnor::test_support::ProbeChecks checks("text entry probe");

void expect(bool ok, const std::string& what) { checks.expect(ok, what); }

// Runs the work on the GTK thread and waits for it.
void onGtkThread(const std::function<void()>& work) {
  struct Call {
    const std::function<void()>* work;
    std::atomic<bool> done{false};
  } call{&work};
  // Handed over under the lock the thread checker sees (GLib's queue it cannot).
  { const std::lock_guard handoff(vexnor::glibHandoffMutex()); }
  g_idle_add(
      [](gpointer data) -> gboolean {
        { const std::lock_guard handoff(vexnor::glibHandoffMutex()); }
        auto* c = static_cast<Call*>(data);
        (*c->work)();
        c->done = true;
        return G_SOURCE_REMOVE;
      },
      &call);
  while (!call.done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Where the view's text ends, as the view lays it out, and the view's allocated width.
struct TextExtent {
  int width = 0;
  int endX = 0;
  int lineY = -1;
};

TextExtent measureText(GtkWidget* view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  GdkRectangle at;
  gtk_text_view_get_iter_location(GTK_TEXT_VIEW(view), &end, &at);
  return {gtk_widget_get_allocated_width(view), at.x + at.width, at.y};
}

}  // namespace

int main(int argc, char** argv) {
  g_setenv("GTK_IM_MODULE", "gtk-im-context-simple", TRUE);
  // The digits are traps while the area has the keys; Up is an edge key.
  const vexnor::test_support::ProbeFolder folder("five,0,53\none,0,49\ntwo,0,50\nup,0,38\n");
  if (!folder.made()) return 2;

  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "text entry probe: no display\n";
    return 2;
  }
  vexnor::CommonUtil::initStatics();
  vexnor::CommonUtil state(nullptr);
  vexnor::test_support::KeyRoadRecorder recorder;
  // A part of an event with its row selected: the text is typed on into the row.
  recorder.anchor = u";bar;row;event;part;";
  recorder.scope = 1;
  vexnor::ImmediateInvoker mainThread;
  vexnor::KeyInputHandler keys(state, {});
  vexnor::InputFieldHandler handler(state, keys, recorder, recorder, &recorder);
  vexnor::InputField field(handler);
  vexnor::TextEntryBox box(mainThread);
  vexnor::TextEntryKeys entryKeys(box, keys, recorder, recorder, &recorder);
  recorder.entry = &entryKeys;
  box.setKeyRoad(&entryKeys);
  int barCommits = 0;
  box.setBarCommit([&barCommits] { ++barCommits; });
  auto window = std::make_unique<vexnor::MainWindow>(field.widget(), box.widget(),
                                                     vexnor::MainWindow::Hooks{}, "", "entry probe");
  window->show();
  // An in-place entry over (40, 40)-(240, 100).
  // The window's paint places the area; here the view is placed directly.
  box.setEntryMode(1, 0);
  gtk_widget_set_margin_start(box.widget(), 40);
  gtk_widget_set_margin_top(box.widget(), 40);
  gtk_widget_set_size_request(box.widget(), 200, 60);
  gtk_widget_set_visible(box.widget(), TRUE);
  while (gtk_events_pending()) gtk_main_iteration();

  bool typingAfterClick = false;
  std::string textBeforeEnter;
  std::string barText;
  bool typingAfterHide = true;
  TextExtent inPlace;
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
    onGtkThread([&] { gtk_widget_set_visible(box.widget(), FALSE); });
    expect(xdotool("key 5"), "typing 5 once the area is gone");
    onGtkThread([&] { typingAfterHide = entryKeys.isTyping(); });
    // The text bar's line in the same view: Enter ends it without a line break.
    onGtkThread([&] {
      box.setText(u"", true);
      box.setEntryMode(0, 0);
      gtk_widget_set_visible(box.widget(), TRUE);
    });
    expect(xdotool("mousemove --sync 100 60 click 1"), "clicking into the bar's line");
    expect(xdotool("type 34"), "typing into the bar");
    expect(xdotool("key Return"), "Enter in the bar");
    onGtkThread([&] { barText = vexnor::toUtf8(box.text()); });
    // An in-place entry without a width, in a font far larger than the view's: the view grows
    // to its text, on one line.
    onGtkThread([&] {
      box.setEntryMode(1, 0);
      box.setText(u"o7", true);
      vexnor::TextEntryArea::Placement over;
      over.x = 40.0f;
      over.y = 40.0f;
      over.height = 100.0f;
      over.fontText = vexnor::CommonUtil::textFontSpec.get();
      over.fontSize = 60.0f;
      box.showArea(over);
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    onGtkThread([&] { inPlace = measureText(box.widget()); });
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
  expect(!typingAfterHide, "the typing flag once the area is gone");
  expect(barCommits == 1, "Enter committing the bar once (" + std::to_string(barCommits) + ")");
  expect(barText == "34", "the bar's text without a line break (" + barText + ")");
  expect(inPlace.lineY == 0 && inPlace.endX > 0 && inPlace.width >= inPlace.endX,
         "the in-place view holding its text on one line (" + std::to_string(inPlace.width) +
             " pixels wide, the text ends at " + std::to_string(inPlace.endX) + ", " +
             std::to_string(inPlace.lineY) + " below the first line)");

  if (checks.failures() != 0) {
    vexnor::test_support::ProbeChecks::print("commands", recorder.commands);
    vexnor::test_support::ProbeChecks::print("posted", recorder.posted);
    vexnor::test_support::ProbeChecks::print("typed", recorder.typed);
  }
  window.reset();
  return checks.failures() == 0 ? 0 : 1;
}
