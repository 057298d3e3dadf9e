#include "foundation/desktop_access.h"
#include "foundation/file_name_rules.h"
#include "foundation/file_util.h"
#include "foundation/foundation_texts.h"

namespace vexnor {
namespace {

// The chosen path with the extension rule applied, or the empty text.
Text runDialog(const FileDialogRequest& request, TextView extension) {
  FileDialogs* dialogs = DesktopAccess::dialogs();
  if (dialogs == nullptr) return Text();
  const std::optional<FileDialogChoice> choice = dialogs->choose(request);
  if (!choice || choice->name.empty()) return Text();
  return choice->folder + FileNameRules::withExtension(choice->name, extension);
}

}  // namespace

Text FileUtil::chooseOpenFile(NativeWindow* owner, TextView extension) {
  FileDialogRequest request;
  request.mode = FileDialogMode::open;
  request.title = texts::kOpenDialogTitle;
  request.patterns = FileNameRules::filterPatterns(extension);
  request.owner = owner;
  return runDialog(request, extension);
}

Text FileUtil::chooseSaveFile(NativeWindow* owner, TextView suggestedName, TextView extension) {
  FileDialogRequest request;
  request.mode = FileDialogMode::save;
  request.title = texts::kSaveDialogTitle;
  request.initialName =
      extension.empty() ? Text(suggestedName) : Text(suggestedName) + u"." + Text(extension);
  request.patterns = FileNameRules::filterPatterns(extension);
  request.owner = owner;
  return runDialog(request, extension);
}

}  // namespace vexnor
