/*
 * Connects GTK signals to static callbacks, which recover the object from the user-data pointer,
 * convert the event and call the pointer handler, the drop handler or the window. The button and
 * motion callbacks share the click counter, so a drag noticed during motion can affect the count
 * taken at the release. Handlers are connected in the constructor and disconnected in the
 * destructor, so the window and its drawing area must outlive this object.
 */
#include "app/window_event_wiring.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/main_window.h"
#include "app/pointer_events.h"
#include "app/window_drop.h"

namespace vexnor {
namespace {

constexpr unsigned kFirstButton = 1;
constexpr unsigned kLastButton = 3;
constexpr unsigned kHeldButtons = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK;

// A motion event names no button, only the mask of those held, so the lowest one wins: buttons 1
// and 3 held together give 1, and none gives 0.
int heldButton(unsigned state) {
  if ((state & GDK_BUTTON1_MASK) != 0) return 1;
  if ((state & GDK_BUTTON2_MASK) != 0) return 2;
  if ((state & GDK_BUTTON3_MASK) != 0) return 3;
  return 0;
}

}  // namespace

WindowEventWiring::WindowEventWiring(MainWindow& window, PointerEvents& pointer, WindowDrop& drop)
    : window_(window), pointer_(pointer), drop_(drop) {
  GtkWidget* area = window_.drawingArea();
  // A drawing area does not ask for these events by default; without the masks the handlers
  // connected below would not be called for them.
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
  g_signal_connect(area, "button-press-event", G_CALLBACK(onButton), this);
  g_signal_connect(area, "button-release-event", G_CALLBACK(onButton), this);
  g_signal_connect(area, "motion-notify-event", G_CALLBACK(onMotion), this);
  g_signal_connect(area, "scroll-event", G_CALLBACK(onScroll), this);
  // GTK copies the target entry, so a local is enough. With all the default drop behaviours set,
  // GTK requests the data and finishes the drag itself, which is why onDropData makes no finishing
  // call.
  GtkTargetEntry uriList{const_cast<gchar*>(texts::kDropTarget), 0, 0};
  gtk_drag_dest_set(area, GTK_DEST_DEFAULT_ALL, &uriList, 1,
                    static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE));
  g_signal_connect(area, "drag-data-received", G_CALLBACK(onDropData), this);
  g_signal_connect(GTK_WIDGET(window_.window()), "notify::is-active", G_CALLBACK(onActive), this);
}

WindowEventWiring::~WindowEventWiring() {
  // A handler left connected would later be called with a dangling pointer to this object.
  g_signal_handlers_disconnect_by_data(window_.drawingArea(), this);
  g_signal_handlers_disconnect_by_data(window_.window(), this);
}

PointerEvent WindowEventWiring::pointerEvent(double x, double y, unsigned state, int button) const {
  // GDK reports logical coordinates: at a scale factor of 2, x = 10.5 becomes 21 device pixels.
  const double scale = window_.scaleFactor();
  PointerEvent event;
  event.x = static_cast<float>(x * scale);
  event.y = static_cast<float>(y * scale);
  event.button = button;
  event.modifiers.shift = (state & GDK_SHIFT_MASK) != 0;
  event.modifiers.ctrl = (state & GDK_CONTROL_MASK) != 0;
  event.modifiers.alt = (state & GDK_MOD1_MASK) != 0;
  return event;
}

int WindowEventWiring::onButton(GtkWidget*, GdkEvent* event, void* self) {
  auto* wiring = static_cast<WindowEventWiring*>(self);
  const GdkEventButton& button = event->button;
  // FALSE lets GTK pass the event on; TRUE at the end stops it here.
  if (button.button < kFirstButton || button.button > kLastButton) return FALSE;
  const PointerEvent pointer =
      wiring->pointerEvent(button.x, button.y, button.state, static_cast<int>(button.button));
  switch (button.type) {
    case GDK_BUTTON_PRESS:
      if (wiring->clicks_.press(ClickCounter::Press::kSingle)) wiring->pointer_.pressed(pointer);
      break;
    case GDK_2BUTTON_PRESS:
      // GDK sends this after an ordinary press event for the same physical press, so it only
      // updates the count; forwarding it would report that press twice.
      wiring->clicks_.press(ClickCounter::Press::kDouble);
      break;
    case GDK_3BUTTON_PRESS:
      wiring->clicks_.press(ClickCounter::Press::kTriple);
      break;
    case GDK_BUTTON_RELEASE:
      wiring->pointer_.released(pointer);
      // The handler sees the release before the click, and no click follows when the counter
      // returns no count.
      if (const std::optional<int> count = wiring->clicks_.release()) wiring->pointer_.clicked(*count);
      break;
    default:
      return FALSE;
  }
  return TRUE;
}

int WindowEventWiring::onMotion(GtkWidget*, GdkEvent* event, void* self) {
  auto* wiring = static_cast<WindowEventWiring*>(self);
  const GdkEventMotion& motion = event->motion;
  const PointerEvent pointer =
      wiring->pointerEvent(motion.x, motion.y, motion.state, heldButton(motion.state));
  if ((motion.state & kHeldButtons) != 0) {
    // The counter hears of a drag only when the handler returns true, so a movement it does not
    // take as a drag leaves the click count alone.
    if (wiring->pointer_.dragged(pointer)) wiring->clicks_.dragged();
  } else {
    wiring->pointer_.moved(pointer);
  }
  return TRUE;
}

int WindowEventWiring::onScroll(GtkWidget*, GdkEvent* event, void* self) {
  auto* wiring = static_cast<WindowEventWiring*>(self);
  const GdkEventScroll& scroll = event->scroll;
  int notches = 0;
  switch (scroll.direction) {
    case GDK_SCROLL_UP:
      notches = WheelNotches::step(false);
      break;
    case GDK_SCROLL_DOWN:
      notches = WheelNotches::step(true);
      break;
    case GDK_SCROLL_SMOOTH:
      notches = wiring->wheel_.smooth(scroll.delta_y);
      break;
    default:
      return FALSE;
  }
  // A smooth delta may yield no whole notch; the event is still consumed but nothing is forwarded.
  if (notches != 0)
    wiring->pointer_.wheel(notches, wiring->pointerEvent(scroll.x, scroll.y, scroll.state, 0));
  return TRUE;
}

void WindowEventWiring::onActive(GtkWidget* widget, void*, void* self) {
  // The property notification comes both when the window gains and when it loses activation; only
  // the gain redraws.
  if (gtk_window_is_active(GTK_WINDOW(widget))) static_cast<WindowEventWiring*>(self)->window_.queueDraw();
}

void WindowEventWiring::onDropData(GtkWidget*, GdkDragContext*, int, int, GtkSelectionData* data, unsigned,
                                   unsigned, void* self) {
  std::vector<std::string> uris;
  // The list is null when the data holds no URIs; the vector then stays empty, and drop returns
  // false for it. Otherwise the strings are copied before the list is freed.
  if (gchar** list = gtk_selection_data_get_uris(data)) {
    for (gchar** uri = list; *uri != nullptr; ++uri) uris.emplace_back(*uri);
    g_strfreev(list);
  }
  static_cast<WindowEventWiring*>(self)->drop_.drop(uris);
}

}  // namespace vexnor
