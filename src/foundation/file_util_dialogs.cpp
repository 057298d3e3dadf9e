/*
 * Fills a request for each kind of dialog and hands it to one shared runner, which shows it
 * through the installed dialogs and turns the choice into a full path. An empty result stands
 * alike for a cancel, no installed dialogs or an empty name.
 */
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
  // The folder already ends with the separator, so the name is appended directly.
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

Text FileUtil::chooseOpenFileOf(NativeWindow* owner, TextView filterName,
                                std::span<const TextView> extensions) {
  FileDialogRequest request;
  request.mode = FileDialogMode::open;
  request.title = texts::kOpenDialogTitle;
  request.filterName = Text(filterName);
  for (const TextView extension : extensions) {
    for (Text& pattern : FileNameRules::filterPatterns(extension))
      request.patterns.push_back(std::move(pattern));
  }
  request.owner = owner;
  // With several extensions none can be presumed, so the empty one leaves the chosen name
  // unchanged.
  return runDialog(request, TextView());
}

Text FileUtil::chooseSaveFile(NativeWindow* owner, TextView suggestedName, TextView extension) {
  FileDialogRequest request;
  request.mode = FileDialogMode::save;
  request.title = texts::kSaveDialogTitle;
  // suggestedName is taken to come without the extension: "tune" with "abc" is offered as
  // "tune.abc".
  request.initialName =
      extension.empty() ? Text(suggestedName) : Text(suggestedName) + u"." + Text(extension);
  request.patterns = FileNameRules::filterPatterns(extension);
  request.owner = owner;
  return runDialog(request, extension);
}

}  // namespace vexnor
