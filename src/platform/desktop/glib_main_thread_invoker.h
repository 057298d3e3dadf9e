// Hands work to the GTK main thread through the default GLib main context and returns at
// once. On the bound GTK thread (GtkMainThread) the work runs at once through
// g_main_context_invoke_full; from any other thread it waits as an idle source of default
// priority for the main loop, in the order of the calls. It never runs on the calling worker:
// g_main_context_invoke alone would run it there whenever no loop holds the context (before
// the loop starts, after it ends).
#pragma once

#include <functional>

#include "foundation/main_thread_invoker.h"

namespace vexnor {

class GlibMainThreadInvoker : public MainThreadInvoker {
 public:
  void invoke(std::function<void()> work) override;
};

}  // namespace vexnor
