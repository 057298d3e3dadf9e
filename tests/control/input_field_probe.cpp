// Drives the window's real input field under a display: a test window holds it over the real
// key handlers, with a stand-in controller and engine queue that record what reaches them,
// while xdotool types on the X server. Checks key numbers and modifiers of ordinary keys, and
// a composition through GTK's simple input method. Run under xvfb-run; exits 0 when every
// check passed and prints what arrived otherwise.
#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/command_sink.h"
#include "control/input/input_engine.h"
#include "control/input/input_field_handler.h"
#include "control/input/input_field_window.h"
#include "control/input/key_input_handler.h"
#include "control/key_road_recorder.h"
#include "engine/engine_texts.h"
#include "foundation/common_util.h"
#include "platform/desktop/glib_handoff.h"
#include "platform/desktop/input_field.h"
#include "support/xdotool_probe.h"

namespace {

using vexnor::test_support::xdotool;
vexnor::test_support::ProbeChecks checks("input field probe");

void expect(bool ok, const std::string& what) { checks.expect(ok, what); }

// The hardware key code of a key value on the server's keyboard map.
int keypadKeyCode(unsigned keyval) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  int code = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys,
                                        &count) &&
      count > 0) {
    code = static_cast<int>(keys[0].keycode);
  }
  g_free(keys);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  g_setenv("GTK_IM_MODULE", "gtk-im-context-simple", TRUE);
  // The keys sent below, and traps for the keys of the composition, which must not fire.
  const vexnor::test_support::ProbeFolder folder(
      "shiftOne,1,49\nkeypadFive,0,53\ntab,0,9\nhelp,0,112\ndel,0,127\n"
      "composeStart,3,85\nthree,0,51\none,0,49\nspace,0,32\n");
  if (!folder.made()) return 2;

  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "input field probe: no display\n";
    return 2;
  }
  vexnor::CommonUtil::initStatics();
  vexnor::CommonUtil state(nullptr);
  vexnor::test_support::KeyRoadRecorder recorder;
  vexnor::KeyInputHandler keys(state, {});
  vexnor::InputFieldHandler handler(state, keys, recorder, recorder, &recorder);
  vexnor::InputField field(handler);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  gtk_window_set_default_size(GTK_WINDOW(window), 300, 200);
  gtk_container_add(GTK_CONTAINER(window), field.widget());
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(field.widget());
  while (gtk_events_pending()) gtk_main_iteration();

  struct Step {
    std::string keys;
    std::vector<std::string> commands;
  };
  // xdotool's "shift+1" lets Shift go before the 1, and it toggles Num Lock around a keypad key
  // by itself; so Shift is held explicitly, and the keypad's 5 is sent by its key code with Num
  // Lock switched on (a second Num Lock switches it off at its release).
  const std::string keypadFive = std::to_string(keypadKeyCode(GDK_KEY_KP_5));
  const std::vector<Step> steps = {
      {"keydown shift keydown 1 keyup 1 keyup shift", {"item=shiftOne 1"}},
      {"key Num_Lock", {}},
      {"key " + keypadFive, {"item=keypadFive 0"}},
      {"key Num_Lock", {}},
      {"key --delay 60 Tab F1 Delete", {"item=tab 0", "item=help 0", "item=del 0"}},
      {"key --delay 60 ctrl+shift+u 3 1 space", {}},
  };
  std::vector<std::size_t> commandMarks;
  std::vector<std::size_t> postedMarks;
  std::thread typist([&] {
    xdotool("mousemove --sync 60 60");
    for (const Step& step : steps) {
      expect(xdotool(step.keys), "xdotool " + step.keys);
      // Marks the records once the GTK thread has handled everything that arrived so far.
      std::atomic<bool> marked{false};
      auto mark = [&] {
        commandMarks.push_back(recorder.commands.size());
        postedMarks.push_back(recorder.posted.size());
        marked = true;
      };
      using Mark = decltype(mark);
      // Handed over under the lock the thread checker sees (GLib's queue it cannot).
      { const std::lock_guard handoff(vexnor::glibHandoffMutex()); }
      g_idle_add(
          [](gpointer data) -> gboolean {
            { const std::lock_guard handoff(vexnor::glibHandoffMutex()); }
            (*static_cast<Mark*>(data))();
            return G_SOURCE_REMOVE;
          },
          &mark);
      while (!marked.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    g_idle_add(
        [](gpointer) -> gboolean {
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        nullptr);
  });
  gtk_main();
  typist.join();

  std::size_t from = 0;
  for (std::size_t i = 0; i < steps.size() && i < commandMarks.size(); ++i) {
    const std::vector<std::string> got(
        recorder.commands.begin() + static_cast<std::ptrdiff_t>(from),
        recorder.commands.begin() + static_cast<std::ptrdiff_t>(commandMarks[i]));
    expect(got == steps[i].commands, "the commands of \"" + steps[i].keys + "\"");
    from = commandMarks[i];
  }
  expect(commandMarks.size() == steps.size(), "marking every step");

  // The composition: pre-edit changes post empty records, the one commit the symbol 1.
  const std::size_t compositionStart = postedMarks.size() >= 2 ? postedMarks[postedMarks.size() - 2] : 0;
  const std::string recordsMessage = "66 " + vexnor::toUtf8(vexnor::texts::kInputRecordsKey) + " ";
  int preedits = 0;
  int commits = 0;
  for (std::size_t i = compositionStart; i < recorder.posted.size(); ++i) {
    const std::string& message = recorder.posted[i];
    if (message == recordsMessage) ++preedits;
    if (message == recordsMessage + "0,0,0,0,0,1;") ++commits;
  }
  expect(preedits >= 1, "a pre-edit change before the commit");
  expect(commits == 1, "one commit with the symbol 1");
  expect(!recorder.posted.empty() && recorder.posted.back().starts_with("1 "),
         "a re-layout after the commit");

  if (checks.failures() != 0) {
    vexnor::test_support::ProbeChecks::print("commands", recorder.commands);
    vexnor::test_support::ProbeChecks::print("posted", recorder.posted);
  }
  gtk_widget_destroy(window);
  return checks.failures() == 0 ? 0 : 1;
}
