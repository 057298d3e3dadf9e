#include <gtest/gtest.h>

#include <vector>

#include "control/command_words.h"
#include "control/controller_fixture.h"
#include "control/input/key_input_handler.h"

namespace vexnor {
namespace {

using test_support::ControllerTest;

TEST_F(ControllerTest, FullScreenToggleFlipsTheSettingAndForcesALayout) {
  const struct {
    int before;
    int after;
  } cases[] = {{0, 1}, {1, 0}, {2, 1}, {-1, 1}};
  std::vector<bool> expected;
  for (const auto& c : cases) {
    state_->fullScreen = c.before;
    controller_->dispatch(Text(words::kCommandKey) + u"=" + words::kFullScreenToggle, 0);
    EXPECT_EQ(state_->fullScreen.load(), c.after) << c.before;
    expected.push_back(true);
    EXPECT_EQ(window.layouts(), expected) << c.before;
  }
}

// A bound key sends the action with the item prefix; it reaches the same command.
TEST_F(ControllerTest, ABoundKeysActionReachesTheCommand) {
  state_->fullScreen = 0;
  controller_->dispatch(KeyInputHandler::commandText(words::kFullScreenToggle), 0);
  EXPECT_EQ(state_->fullScreen.load(), 1);
  EXPECT_EQ(window.layouts(), std::vector<bool>{true});
}

}  // namespace
}  // namespace vexnor
