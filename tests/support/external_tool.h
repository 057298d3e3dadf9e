// Runs the independent Debian tools that check written files (qpdf, poppler, xmllint,
// rsvg-convert, printemf, emf2svg-conv): found on PATH, started without a shell.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vexnor::test_support {

std::optional<std::filesystem::path> findProgram(const std::string& name);

struct ToolRun {
  int exitCode = -1;   // -1 when the tool could not be started or did not exit normally
  std::string output;  // standard output and standard error together
};

// The first word names the program, looked up on PATH.
ToolRun runTool(const std::vector<std::string>& words);

}  // namespace vexnor::test_support
