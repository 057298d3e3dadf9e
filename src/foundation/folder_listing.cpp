#include "foundation/folder_listing.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <system_error>

#include "foundation/foundation_texts.h"
#include "foundation/path_text.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

std::optional<Text> formatLocalTime(fs::file_time_type time) {
  const auto systemTime = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(time));
  const std::time_t seconds = std::chrono::system_clock::to_time_t(systemTime);
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  char buffer[64];
  const std::size_t length = std::strftime(buffer, sizeof buffer, texts::kListingTimePattern, &local);
  if (length == 0) return std::nullopt;
  return fromUtf8(std::string_view(buffer, length));
}

Text withoutExtension(TextView name) {
  const TextView extension = texts::kListedExtension;
  Text out(name);
  for (std::size_t at = out.find(extension); at != Text::npos; at = out.find(extension, at)) {
    out.erase(at, extension.size());
  }
  return out;
}

// Linux names may hold a tab or a line feed; such an entry could not be cut
// back into its fields, so it is not listed at all.
bool holdsSeparator(TextView text) {
  return text.find(texts::kListingFieldSeparator) != TextView::npos ||
         text.find(texts::kListingEntryTerminator) != TextView::npos;
}

std::optional<Text> encodeField(TextView field) {
  return TextHelpers::encodeRequestValue(field, texts::kCharsetUtf8);
}

}  // namespace

bool FolderListing::isListedName(TextView name) {
  const std::size_t at = name.find(texts::kListedExtension);
  return at != TextView::npos && at > 0 && name.find(texts::kListingExcludedText) == TextView::npos;
}

Text FolderListing::list(const fs::path& folder) {
  Text listing;
  std::error_code ec;
  for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
    const fs::path& path = entry->path();
    const Text name = fromPath(path.filename());
    // A path that is not UTF-8 would not lead back to this file.
    if (!isListedName(name) || !isTextPath(path)) continue;
    const Text fullPath = fromPath(path);
    if (holdsSeparator(fullPath)) continue;

    const bool isFile = entry->is_regular_file(ec);
    if (ec) break;
    if (!isFile) continue;
    const fs::file_time_type modified = entry->last_write_time(ec);
    if (ec) break;
    const std::optional<Text> time = formatLocalTime(modified);
    if (!time) break;
    // The entry list form-decodes the name and the time, so a '+' or '%' in a name must
    // arrive encoded to read back as itself.
    const std::optional<Text> shownName = encodeField(withoutExtension(name));
    const std::optional<Text> shownTime = encodeField(*time);
    if (!shownName || !shownTime) continue;

    listing.append(*shownName)
        .append(texts::kListingFieldSeparator)
        .append(*shownTime)
        .append(texts::kListingFieldSeparator)
        .append(fullPath)
        .append(texts::kListingEntryTerminator);
  }
  return listing;
}

}  // namespace vexnor
