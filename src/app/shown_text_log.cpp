#include "app/shown_text_log.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_texts.h"

namespace vexnor {

std::function<void(TextView)> ShownTextLog::fromEnvironment() {
  const char* file = std::getenv(texts::kShownTextLogVariable);
  if (file == nullptr || file[0] == '\0') return {};
  return [path = std::string(file)](TextView text) {
    // Opened for each line, so every line is on disk as soon as it is shown.
    std::ofstream log(path, std::ios::app);
    log << toUtf8(text) << '\n';
  };
}

}  // namespace vexnor
