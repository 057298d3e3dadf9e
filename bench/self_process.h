// Starts this program again as a fresh process, so that what it measures starts from an empty
// heap, as a user's program does. The arguments go to the new process as they are: no shell
// reads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vexnor::bench {

// Runs the program with the arguments, its output going to ours; true when it exited with 0.
bool runSelf(const std::vector<std::string>& arguments);

// The same, giving back what it printed; no value when it could not start or did not exit with 0.
std::optional<std::string> runSelfForOutput(const std::vector<std::string>& arguments);

}  // namespace vexnor::bench
