// The GTK side of the window's pointer, wheel, activation and drop events: reads GDK's events
// into window pixels, buttons 1 to 3, click counts (from GDK's double and triple presses; a
// click is a release without a drag), whole wheel notches and modifiers, and hands them to the
// handlers. Drops take a URI list only. GTK thread.
#pragma once

#include "app/click_counter.h"
#include "app/wheel_notches.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkDragContext GdkDragContext;
typedef struct _GtkSelectionData GtkSelectionData;
typedef union _GdkEvent GdkEvent;

namespace vexnor {

class MainWindow;
class PointerEvents;
class WindowDrop;
struct PointerEvent;

class WindowEventWiring {
 public:
  WindowEventWiring(MainWindow& window, PointerEvents& pointer, WindowDrop& drop);
  ~WindowEventWiring();
  WindowEventWiring(const WindowEventWiring&) = delete;
  WindowEventWiring& operator=(const WindowEventWiring&) = delete;

 private:
  static int onButton(GtkWidget* widget, GdkEvent* event, void* self);
  static int onMotion(GtkWidget* widget, GdkEvent* event, void* self);
  static int onScroll(GtkWidget* widget, GdkEvent* event, void* self);
  static void onActive(GtkWidget* widget, void* property, void* self);
  static void onDropData(GtkWidget* widget, GdkDragContext* context, int x, int y, GtkSelectionData* data,
                         unsigned info, unsigned time, void* self);
  // The event's point in device pixels, its modifiers and button.
  PointerEvent pointerEvent(double x, double y, unsigned state, int button) const;

  MainWindow& window_;
  PointerEvents& pointer_;
  WindowDrop& drop_;
  ClickCounter clicks_;
  WheelNotches wheel_;
};

}  // namespace vexnor
