/*
 * Posts the start-up notice and later asks for its removal by the same text constant, while worker
 * results pass through unchanged.
 */
#include "app/startup_notice.h"

#include "app/app_texts.h"
#include "control/render/render_worker.h"

namespace vexnor {

void StartupNotice::show() { overlay_.postText(texts::kStartupNotice, u""); }

void StartupNotice::handleWorkerResult(int code, TextView value, TextView extra) {
  results_.handleWorkerResult(code, value, extra);
}

void StartupNotice::removeStartupMessage() { overlay_.removeRequest(texts::kStartupNotice); }

}  // namespace vexnor
