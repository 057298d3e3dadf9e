// The window that owns a modal dialog, passed down to the platform layer without naming
// the toolkit: the GTK layer treats it as a GtkWindow.
#pragma once

namespace vexnor {

struct NativeWindow;

}  // namespace vexnor
