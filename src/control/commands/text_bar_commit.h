// Applies the text bar's text according to the panel layout that is shown: one command does
// what the open layout is for (a lyric, a row name, a zoom, a setting, a page size, ...).
#pragma once

namespace vexnor {

class CommandController;
struct CommandCall;

class TextBarCommit {
 public:
  TextBarCommit() = delete;

  // The handler of the commit command; a layout it does not know does nothing.
  static void run(CommandController& controller, const CommandCall& call);
};

}  // namespace vexnor
