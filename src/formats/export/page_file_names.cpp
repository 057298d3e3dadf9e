/*
 * Settles in the constructor where pages go; fileOf then only reads the outcome, an empty folder_
 * meaning the path itself. Callers check valid() and make the folder before writing.
 */
#include "formats/export/page_file_names.h"

#include <string>

#include "formats/export/export_texts.h"

namespace vexnor {
namespace {

// A path shorter than this cannot be a file of its own; it is numbered like several pages.
constexpr std::size_t kShortestOwnPath = 2;

}  // namespace

PageFileNames::PageFileNames(TextView path, TextView extension, int pageCount)
    : path_(path), extension_(extension) {
  if (pageCount <= 1 && path.size() >= kShortestOwnPath) return;
  const std::size_t slash = path.rfind(texts::kPathSeparator);
  const std::size_t nameStart = slash == TextView::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind(texts::kExtensionSeparator);
  // A dot in a parent folder is no extension: in "a.b/score" it stands before the name, so the
  // whole of "score" is kept.
  const std::size_t nameEnd = dot != TextView::npos && dot >= nameStart ? dot : path.size();
  Text name(path.substr(nameStart, nameEnd - nameStart));
  for (char16_t& c : name) {
    if (Text(texts::kFolderNameReplaced).find(c) != Text::npos) c = texts::kFolderNameReplacement;
  }
  valid_ = !name.empty();
  // "out/my.song v1.png" gives the folder "out/my_song_v1", and page 0 becomes
  // "out/my_song_v1/0.png".
  folder_ = Text(path.substr(0, nameStart)) + name;
}

Text PageFileNames::fileOf(int pageIndex) const {
  if (folder_.empty()) return path_;
  const std::string number = std::to_string(pageIndex);
  return folder_ + texts::kPathSeparator + Text(number.begin(), number.end()) + extension_;
}

}  // namespace vexnor
