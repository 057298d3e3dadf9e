// Files dropped on the window: the first URI of the list opens when it names a local file
// whose name is UTF-8; every other URI of the list is left alone. The path reaches the command
// marked when it holds a separator of the command texts, so that no file name can change the
// command or the notices that carry it. Window thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class CommandSink;
class ScoreEngine;

class WindowDrop {
 public:
  WindowDrop(CommandSink& commands, ScoreEngine& engine) : commands_(commands), engine_(engine) {}

  // The first URI's local path, decoded by GLib; none for another scheme or host, a URI that
  // does not decode, or a name that is not UTF-8.
  static std::optional<Text> firstLocalPath(const std::vector<std::string>& uris);
  // The command that opens the path.
  static Text openCommand(TextView path);

  // True when the drop opened a file.
  bool drop(const std::vector<std::string>& uris);

 private:
  CommandSink& commands_;
  ScoreEngine& engine_;
};

}  // namespace vexnor
