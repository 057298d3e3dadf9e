#pragma once

namespace vexnor {

// Sets the C heap up for a program that frees whole documents at once: call
// it first thing in main, before any thread starts.
void tuneHeapForDocuments();

}  // namespace vexnor
