// A key's stored form: its fields in order (root handle, name, parent path,
// relative path, created, depth, last status, view bits, remote computer),
// numbers big-endian, each text as a presence byte, a 32-bit unit count and
// its UTF-16 units. Reading takes outside data: every length is bounded and
// a stream that does not hold a well-formed key throws RegException.
#include <istream>
#include <ostream>

#include "registry/reg_exception.h"
#include "registry/reg_key.h"
#include "registry/reg_texts.h"

namespace vexnor {
namespace {

// More than the longest path the registry allows (512 keys of 255 units).
constexpr std::uint32_t kMaxTextUnits = 1u << 18;
constexpr int kViewFlags[] = {0, 256, 512};

void writeBytes(std::ostream& out, std::uint64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void writeText(std::ostream& out, const std::optional<Text>& text) {
  out.put(text ? 1 : 0);
  if (!text) return;
  writeBytes(out, text->size(), 4);
  for (const char16_t unit : *text) writeBytes(out, unit, 2);
}

[[noreturn]] void fail(const char* why) {
  throw RegException(std::string(texts::kRegBadStoredKeyMessage) + why);
}

std::uint64_t readBytes(std::istream& in, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) {
    const int byte = in.get();
    if (byte == std::char_traits<char>::eof()) fail("the stream ends early");
    value = (value << 8) | static_cast<std::uint64_t>(byte);
  }
  return value;
}

bool readFlag(std::istream& in) {
  const std::uint64_t flag = readBytes(in, 1);
  if (flag > 1) fail("a flag is neither 0 nor 1");
  return flag == 1;
}

std::optional<Text> readText(std::istream& in) {
  if (!readFlag(in)) return std::nullopt;
  const std::uint64_t length = readBytes(in, 4);
  if (length > kMaxTextUnits) fail("a text is too long");
  Text text;
  text.reserve(static_cast<std::size_t>(length));
  for (std::uint64_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(readBytes(in, 2)));
  return text;
}

int readInt(std::istream& in) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(readBytes(in, 4)));
}

}  // namespace

void RegKey::writeTo(std::ostream& out) const {
  std::lock_guard lock(parentMutex_);
  writeBytes(out, static_cast<std::uint64_t>(rootHandle_), 8);
  writeText(out, name_);
  writeText(out, parentPath_);
  writeText(out, relativePath_);
  out.put(created_ ? 1 : 0);
  writeBytes(out, static_cast<std::uint32_t>(depth_), 4);
  writeBytes(out, static_cast<std::uint32_t>(getLastError()), 4);
  writeBytes(out, static_cast<std::uint32_t>(viewFlags_), 4);
  writeText(out, remoteComputer_);
}

RegKey::Ptr RegKey::readFrom(std::istream& in) {
  classState();
  const auto rootHandle = static_cast<RegistryHandle>(readBytes(in, 8));
  const Text name = readText(in).value_or(Text());
  const Text parentPath = readText(in).value_or(Text());
  const std::optional<Text> relativePath = readText(in);
  const bool created = readFlag(in);
  const int depth = readInt(in);
  const int lastError = readInt(in);
  const int viewFlags = readInt(in);
  std::optional<Text> remoteComputer = readText(in);
  if (depth < 0 || depth > reglimit::kMaxKeyDepth) fail("the depth is out of range");
  if (std::find(std::begin(kViewFlags), std::end(kViewFlags), viewFlags) == std::end(kViewFlags))
    fail("unknown view bits");

  Ptr key = std::make_shared<RegKey>(Passkey{}, rootHandle, name, parentPath, depth, viewFlags,
                                     std::move(remoteComputer), nullptr);
  // The relative path is what every open walks: one that disagrees with the
  // full path would open another key than the one the object names.
  if (relativePath && *relativePath != key->relativePath_) fail("the relative path does not fit the path");
  key->created_ = created;
  key->setLastError(lastError);
  return key;
}

}  // namespace vexnor
