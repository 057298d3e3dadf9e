// The handlers of the printer list and print commands. The printer box's items name the
// printers that the print service lists, so printing goes only to a listed printer.
#pragma once

namespace vexnor {

class CommandController;
struct CommandCall;

namespace print_commands {

void printerList(CommandController& controller, const CommandCall& call);
void printOn(CommandController& controller, const CommandCall& call);

}  // namespace print_commands
}  // namespace vexnor
