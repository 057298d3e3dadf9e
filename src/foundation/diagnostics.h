// The diagnostic output: failures the system notes and carries on from.
// Written to standard error; tests install a sink to see what was reported.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vexnor::diagnostics {

using Sink = std::function<void(std::string_view message)>;

// Safe to call from any thread.
void report(std::string_view message);

// Replaces the sink (an empty sink restores standard error); returns the old one.
Sink setSink(Sink sink);

}  // namespace vexnor::diagnostics
