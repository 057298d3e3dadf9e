// One key event as the window's key handlers receive it from GDK, in plain numbers so that the
// routing behind it can be driven without a display.
#pragma once

namespace vexnor {

struct KeyStroke {
  // The key's value as the event gives it (Shift and Num Lock applied).
  unsigned keyval = 0;
  // The same key read without Shift (Num Lock still applied): what the key number comes from.
  unsigned unshiftedKeyval = 0;
  // GDK's state bits from before the event.
  unsigned state = 0;
  bool press = true;
  // The GdkEventKey behind it, for the input method; none in tests.
  const void* nativeEvent = nullptr;
};

}  // namespace vexnor
