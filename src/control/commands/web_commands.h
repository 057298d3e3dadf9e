// The handlers of the account, help-link, notice-link, content and link-box commands. Each does
// nothing while the controller has no web service.
#pragma once

namespace vexnor {

class CommandController;
struct CommandCall;

namespace web_commands {

void accountToggle(CommandController& controller, const CommandCall& call);
void signOut(CommandController& controller, const CommandCall& call);
void helpLinkFirst(CommandController& controller, const CommandCall& call);
void helpLinkSecond(CommandController& controller, const CommandCall& call);
void helpLinkThird(CommandController& controller, const CommandCall& call);
void helpLinkFourth(CommandController& controller, const CommandCall& call);
void helpLinkFifth(CommandController& controller, const CommandCall& call);
void noticeLinkOpen(CommandController& controller, const CommandCall& call);
void contentRefresh(CommandController& controller, const CommandCall& call);
void startupRequests(CommandController& controller, const CommandCall& call);
void boxLink(CommandController& controller, const CommandCall& call);

}  // namespace web_commands
}  // namespace vexnor
