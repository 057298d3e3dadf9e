#include "app/window_close.h"

#include "app/app_texts.h"
#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/render/render_worker.h"
#include "engine/score_engine.h"
#include "foundation/text_helpers.h"

namespace vexnor {

void WindowClose::closing() {
  if (overlay_.lastItemText() == texts::kQuitAnswers) {
    // The unchecked quit: it keeps unsaved changes in an autosave slot, then shuts down.
    Text quit(words::kCommandKey);
    quit += words::kKeySeparator;
    quit += words::kQuit;
    controller_.dispatch(quit, 0);
    return;
  }
  controller_.dispatch(texts::kCloseCommand, TextHelpers::integerValue(texts::kCloseNumber).value_or(0));
  engine_.postCode(ScoreEngine::kRelayoutCode);
}

}  // namespace vexnor
