// The web-service results' view of the program: statuses on the render overlay, layouts and
// lists on the command panel, commands and the unsaved-changes guard through the controller,
// messages to the engine. Called on the GTK thread (the results' invoker).
#pragma once

#include "control/web/web_results_host.h"

namespace vexnor {

class CommandController;

class PanelWebResultsHost final : public WebResultsHost {
 public:
  explicit PanelWebResultsHost(CommandController& controller) : controller_(controller) {}

  void postStatus(TextView text, TextView itemText) override;
  void postStatusRowA(TextView text) override;
  void postItemsStatus(TextView text) override;
  void removeStatus(TextView text) override;
  void showLayout(TextView layoutName) override;
  void showDefaultLayout() override;
  void loadEntries(TextView listing) override;
  void showSignInEntries(TextView name, TextView password) override;
  void setTextBar(TextView text) override;
  void showNamedFieldOnTextBar() override;
  void runCommandText(TextView commandText, int number) override;
  bool checkSaved(TextView commandText) override;
  void postEngineMessage(int code, TextView value, TextView a) override;

 private:
  CommandController& controller_;
};

}  // namespace vexnor
