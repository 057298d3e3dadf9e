// The screen resolution start-up works with: the monitor's physical width from the registry
// when it knows one, else the desktop's own resolution, 96 when that is unknown.
#pragma once

namespace vexnor {

class DisplayResolution {
 public:
  // The desktop's resolution in dots per inch; values of 0 or below (unknown) give 96.
  static int platformDpi(double desktopDpi);
  // The rule of start-up over the platform's numbers and the monitor's width in centimetres.
  static int screenDpi(double desktopDpi, int screenWidthPixels, int monitorWidthCm);
  // GTK thread: the default screen's numbers and the registry's monitor width.
  static int measure();
};

}  // namespace vexnor
