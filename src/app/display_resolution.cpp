/*
 * Works out the screen resolution from the desktop's setting, the monitor's width in pixels and
 * its width in centimetres, falling back to 96 without a display.
 */
#include "app/display_resolution.h"

#include <gtk/gtk.h>

#include "foundation/numbers.h"
#include "registry/monitor_width.h"

namespace vexnor {
namespace {

constexpr int kUnknownDpi = 96;

}  // namespace

int DisplayResolution::platformDpi(double desktopDpi) {
  // Written as a negation so that NaN falls back too, along with zero and the -1 GDK gives for an
  // unset resolution.
  if (!(desktopDpi > 0.0)) return kUnknownDpi;
  return numbers::roundToInt(desktopDpi);
}

int DisplayResolution::screenDpi(double desktopDpi, int screenWidthPixels, int monitorWidthCm) {
  return MonitorWidth::screenResolution(platformDpi(desktopDpi), screenWidthPixels, monitorWidthCm);
}

int DisplayResolution::measure() {
  GdkScreen* screen = gdk_screen_get_default();
  GdkDisplay* display = gdk_display_get_default();
  if (screen == nullptr || display == nullptr) return kUnknownDpi;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  int widthPixels = 0;
  if (monitor != nullptr) {
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    // The geometry is in logical pixels: 1280 at scale 2 gives 2560. Without a monitor the width
    // stays 0.
    widthPixels = geometry.width * gdk_monitor_get_scale_factor(monitor);
  }
  return screenDpi(gdk_screen_get_resolution(screen), widthPixels, MonitorWidth::readMonitorWidthCm());
}

}  // namespace vexnor
