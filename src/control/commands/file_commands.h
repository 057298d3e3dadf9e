// The handlers of the document, export, import, clipboard and quit commands, as the command
// word table names them. Each runs on the dispatcher's caller's thread.
#pragma once

namespace vexnor {

class CommandController;
struct CommandCall;

namespace file_commands {

void scratchOpen(CommandController& controller, const CommandCall& call);
void scratchSave(CommandController& controller, const CommandCall& call);
void documentOpen(CommandController& controller, const CommandCall& call);
void documentSave(CommandController& controller, const CommandCall& call);
void documentSaveAs(CommandController& controller, const CommandCall& call);
void entryOpen(CommandController& controller, const CommandCall& call);
void entrySave(CommandController& controller, const CommandCall& call);
void entryDelete(CommandController& controller, const CommandCall& call);
void dataFolderOpen(CommandController& controller, const CommandCall& call);
void exportAs(CommandController& controller, const CommandCall& call);
void importFrom(CommandController& controller, const CommandCall& call);
void copyScore(CommandController& controller, const CommandCall& call);
void pasteScore(CommandController& controller, const CommandCall& call);
void recentOpen(CommandController& controller, const CommandCall& call);
void pathOpen(CommandController& controller, const CommandCall& call);
void quitChecked(CommandController& controller, const CommandCall& call);
void quit(CommandController& controller, const CommandCall& call);
// Asks on the overlay whether to quit; the window's close shuts down while the question shows.
void quitAsk(CommandController& controller, const CommandCall& call);

}  // namespace file_commands
}  // namespace vexnor
