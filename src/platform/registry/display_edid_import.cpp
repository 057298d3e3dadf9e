/*
 * Walks the connector folders under the DRM class folder and stores each usable EDID block in the
 * registry. run collects and sorts the folders, skips those without a readable block or with a
 * status other than connected, then builds a key path from displayId and keyName and writes the
 * block there. A connector that fails at some step is passed over and the rest still get their
 * turn.
 */
#include "platform/registry/display_edid_import.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/registry/registry_codes.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_texts.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEdidBlockBytes = 128;
// The most an EDID holds: 256 blocks of 128 bytes.
constexpr std::size_t kMaxEdidBytes = 256 * kEdidBlockBytes;
constexpr std::size_t kMaxStatusBytes = 64;

std::string readSmallFile(const fs::path& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  // One byte more than the limit is requested, so a caller can tell an oversized file from one of
  // exactly the limit. A file that cannot be opened gives an empty string.
  std::string bytes(limit + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

bool reportsDisconnected(const fs::path& connector) {
  std::error_code ec;
  const fs::path status = connector / texts::kDrmStatusFile;
  // No status file counts as connected, but an empty or unreadable one does not, since its text
  // differs from the expected word.
  if (!fs::exists(status, ec)) return false;
  std::string text = readSmallFile(status, kMaxStatusBytes);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text != texts::kDrmConnected;
}

// A key name from a folder name: backslashes would split it.
Text keyName(const std::string& folder) {
  Text name = fromUtf8(folder);
  std::replace(name.begin(), name.end(), u'\\', u'_');
  std::replace_if(
      name.begin(), name.end(), [](char16_t c) { return c < 0x20; }, u'_');
  // The limit is applied to UTF-16 units, after the replacements, which keep the length unchanged.
  if (name.size() > static_cast<std::size_t>(reglimit::kMaxKeyNameLength))
    name.resize(static_cast<std::size_t>(reglimit::kMaxKeyNameLength));
  return name;
}

}  // namespace

Text DisplayEdidImport::displayId(const std::vector<std::uint8_t>& edid) {
  // Byte 11 is the last one read below, hence at least 12 bytes.
  if (edid.size() < 12) return texts::kUnknownDisplayId;
  // Three letters of five bits each, 1 = A, in bytes 8 and 9 (big-endian).
  const unsigned maker = (static_cast<unsigned>(edid[8]) << 8) | edid[9];
  Text id;
  for (int shift : {10, 5, 0}) {
    // For DEL the letters are 4, 5 and 12: 4 * 1024 + 5 * 32 + 12 = 0x10AC, stored as bytes 10 AC.
    // The mask drops the top bit of the 16.
    const unsigned letter = (maker >> shift) & 0x1F;
    if (letter < 1 || letter > 26) return texts::kUnknownDisplayId;
    id.push_back(static_cast<char16_t>(u'A' + letter - 1));
  }
  // The product number, bytes 10 and 11 (little-endian), as four hex digits.
  const unsigned product = edid[10] | (static_cast<unsigned>(edid[11]) << 8);
  constexpr char16_t kHex[] = u"0123456789ABCDEF";
  for (int shift : {12, 8, 4, 0}) id.push_back(kHex[(product >> shift) & 0xF]);
  return id;
}

int DisplayEdidImport::run(RegistryStore& store, const fs::path& sysfsRoot) {
  const fs::path drm = sysfsRoot / texts::kDrmClassFolder;
  std::error_code ec;
  std::vector<fs::path> connectors;
  // A missing folder sets ec at once, so the list stays empty and run returns 0.
  for (fs::directory_iterator it(drm, ec), end; !ec && it != end; it.increment(ec))
    connectors.push_back(it->path());
  // Directory order is unspecified; sorting makes the order of key creation repeatable.
  std::sort(connectors.begin(), connectors.end());

  int imported = 0;
  for (const fs::path& connector : connectors) {
    const fs::path edidFile = connector / texts::kDrmEdidFile;
    if (!fs::is_regular_file(edidFile, ec) || reportsDisconnected(connector)) continue;
    const std::string bytes = readSmallFile(edidFile, kMaxEdidBytes);
    if (bytes.size() < kEdidBlockBytes || bytes.size() > kMaxEdidBytes) continue;
    const std::vector<std::uint8_t> edid(bytes.begin(), bytes.end());

    const Text path = Text(texts::kDisplayEnumPath) + u"\\" + displayId(edid) + u"\\" +
                      keyName(connector.filename().string()) + u"\\" + texts::kDeviceParametersKey;
    const RegistryStore::CreateResult created =
        store.createKey(regroot::kLocalMachine, path, regoption::kVolatile, regaccess::kWrite);
    if (created.status != regstatus::kSuccess) continue;
    // Only a stored value counts. The handle is closed below whether or not the value was written.
    if (store.setValue(created.handle, texts::kEdidValueName, regtype::kBinary, edid) == regstatus::kSuccess)
      ++imported;
    store.closeKey(created.handle);
  }
  return imported;
}

}  // namespace vexnor
