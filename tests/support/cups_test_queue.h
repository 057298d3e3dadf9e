// Printing tests that reach a real CUPS queue of the cups-pdf driver, which writes what it
// receives as a PDF file. GTK needs a display: such a test starts itself again under a
// private Xvfb server. Without a CUPS server or the queue (scripts/test.sh sets both up) it
// is skipped.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vexnor::test_support {

inline constexpr char kCupsTestQueue[] = "VexnorPDF";

// True in the run under the private display, where the test prints. Otherwise the current
// test was run again under Xvfb (its outcome checked here) or skipped, and the caller
// returns.
bool runsUnderPrintDisplay();

// The PDF file that cups-pdf wrote for a job whose name holds the token, once it is whole;
// none after half a minute.
std::optional<std::filesystem::path> waitForPrintedFile(const std::string& token);

}  // namespace vexnor::test_support
