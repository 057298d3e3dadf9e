/*
 * Builds the title from left to right; an empty path is replaced by the untitled text, and an
 * empty user name drops the account part together with its enclosing texts.
 */
#include "app/window_title.h"

#include "app/app_texts.h"
#include "foundation/file_util.h"

namespace vexnor {

Text WindowTitle::compose(TextView documentPath, bool modified, TextView userName) {
  Text title(documentPath.empty() ? TextView(texts::kUntitledDocument) : documentPath);
  if (modified) title += texts::kModifiedMark;
  title += texts::kTitleSeparator;
  title += FileUtil::titleText;
  if (!userName.empty()) {
    title += texts::kTitleAccountOpen;
    title += userName;
    title += texts::kTitleAccountClose;
  }
  return title;
}

}  // namespace vexnor
