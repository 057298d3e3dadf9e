// Starts other programs without a shell: the words are handed over as the
// program's argument vector, so no word can change what is run.
#pragma once

#include <string>
#include <vector>

namespace vexnor {

class ProcessLauncher {
 public:
  // The first word names the program (looked up on PATH). Returns at once
  // whether the program was started; its end is awaited in the background so
  // that it leaves no zombie behind.
  static bool startDetached(const std::vector<std::string>& words);
};

}  // namespace vexnor
