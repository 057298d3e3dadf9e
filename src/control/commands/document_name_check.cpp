#include "control/commands/document_name_check.h"

#include <filesystem>

#include "foundation/text.h"

namespace vexnor {

bool DocumentNameCheck::acceptable(TextView name) {
  if (name.empty() || name.find(u"..") != TextView::npos) return false;
  for (const char16_t ch : name) {
    if (ch < u' ' || ch == u'\x7f' || ch == u'/' || ch == u'\\') return false;
    // The C1 controls and the line and paragraph separators break lines as well.
    if ((ch >= u'\x80' && ch <= u'\x9f') || ch == u'\u2028' || ch == u'\u2029') return false;
  }
  return true;
}

Text DocumentNameCheck::pathInside(TextView folder, TextView name, TextView extension) {
  if (folder.empty() || !acceptable(name)) return Text();
  Text path(folder);
  path.append(name);
  path.append(extension);
  // A second guard, in case the folder text is not what it seems: the path's parent must be
  // the folder itself.
  namespace fs = std::filesystem;
  const fs::path folderPath = fs::path(toUtf8(folder)).lexically_normal();
  const fs::path full = fs::path(toUtf8(path)).lexically_normal();
  fs::path expected = folderPath;
  if (!expected.has_filename()) expected = expected.parent_path();
  if (full.parent_path() != expected) return Text();
  return path;
}

}  // namespace vexnor
