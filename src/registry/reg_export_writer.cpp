/*
 * Turns registry keys into text, encodes it for the chosen form and passes it to an atomic file
 * writer. exportKeys checks the form and the keys first, then has writeTextKey or writeRegKey
 * append each key's whole tree to a shared text, which is written and cleared before the next key.
 * The .reg forms format each value through RegFileText; the 8-bit form first converts the bytes of
 * string data.
 */
#include "registry/reg_export_writer.h"

#include "foundation/atomic_file_writer.h"
#include "foundation/charset.h"
#include "foundation/foundation_texts.h"
#include "platform/registry/reg_file_text.h"
#include "platform/registry/registry_text_bytes.h"
#include "platform/registry/registry_texts.h"
#include "registry/reg_exception.h"
#include "registry/reg_export_variant.h"
#include "registry/reg_texts.h"
#include "registry/reg_value.h"

namespace vexnor {
namespace {

constexpr char16_t kLineEnd[] = u"\r\n";

// The 8-bit form's bytes of string data: the UTF-16 text in the 8-bit
// charset, '?' for a character it lacks; an odd last byte stays as it is.
std::vector<std::uint8_t> narrowed(const std::vector<std::uint8_t>& bytes) {
  // A UTF-16 unit takes two bytes, so just an even count is decoded: of 7 bytes, 6 are converted
  // and the seventh is appended after them.
  const std::size_t even = bytes.size() - bytes.size() % 2;
  const Text text = RegistryTextBytes::decode(std::span(bytes).first(even), false);
  const std::string encoded = charset::encode(text, texts::kRegExportAnsiCharset).value_or(std::string());
  std::vector<std::uint8_t> out(encoded.begin(), encoded.end());
  if (even < bytes.size()) out.push_back(bytes.back());
  return out;
}

// A plain string that RegFileText can quote is not counted here: it keeps its UTF-16 bytes, and
// its text is converted with the rest of the output by encoded().
bool isStringData(const RegistryValue& value) {
  return value.type == regtype::kExpandString || value.type == regtype::kMultiString ||
         (value.type == regtype::kString && !RegFileText::isQuotable(value));
}

// Forms are compared by address. The listing shares UTF-16LE with the Unicode form, so just the
// 8-bit form needs a case of its own.
std::string encoded(const Text& text, const RegExportVariant& variant) {
  if (&variant == &RegExportVariant::ANSI)
    return charset::encode(text, texts::kRegExportAnsiCharset).value_or(std::string());
  return charset::encode(text, texts::kCharsetUtf16Le).value_or(std::string());
}

}  // namespace

bool RegExportWriter::exportKeys(const std::filesystem::path& file, const RegExportVariant& variant,
                                 const std::vector<RegKey::Ptr>& keys) {
  if (&variant == &RegExportVariant::UNICODE && !isUnicodeAllowed())
    throw RegException(texts::kRegExportNoUnicodeMessage + toUtf8(variant.name()));
  for (const RegKey::Ptr& key : keys)
    if (key->isRemote()) throw RegException(texts::kRegExportRemoteKeyMessage + toUtf8(key->toString()));

  AtomicFileWriter writer;
  if (!writer.open(file)) return false;
  // Holds the file's opening until the first key's text joins it, and both are encoded together.
  // With no keys, the last write in this method puts out the opening alone.
  Text out;
  if (&variant == &RegExportVariant::ANSI) {
    out = Text(texts::kRegAnsiHeader) + kLineEnd + kLineEnd;
  } else {
    // The Unicode forms open with the byte-order mark.
    out = u"\uFEFF";
    if (&variant == &RegExportVariant::UNICODE) out += Text(texts::kRegUnicodeHeader) + kLineEnd + kLineEnd;
  }
  for (const RegKey::Ptr& key : keys) {
    if (&variant == &RegExportVariant::TEXT_LISTING) {
      writeTextKey(out, key);
    } else {
      writeRegKey(out, key, variant);
    }
    // Written key by key, so the text held never grows past one tree.
    if (!writer.write(encoded(out, variant))) return false;
    out.clear();
  }
  // The commit is reached only if this write succeeds too; returning without it leaves the target
  // file as it was.
  return writer.write(encoded(out, variant)) && writer.commit();
}

void RegExportWriter::writeRegKey(Text& out, const RegKey::Ptr& key, const RegExportVariant& variant) {
  if (!key->exists()) return;
  out += u"[" + key->getPath() + u"]" + kLineEnd;
  if (key->hasValues()) {
    // When the values cannot be listed, the block is just the path line and the blank line that
    // ends it.
    if (const std::optional<RegKey::ValueList> values = key->getValues())
      for (const auto& value : *values) writeRegValue(*value, variant, out);
  }
  out += kLineEnd;
  if (key->hasSubkeys()) {
    if (const std::optional<std::vector<RegKey::Ptr>> subkeys = key->getSubkeys())
      for (const RegKey::Ptr& subkey : *subkeys) writeRegKey(out, subkey, variant);
  }
}

void RegExportWriter::writeRegValue(const RegValue& value, const RegExportVariant& variant, Text& out) {
  const std::optional<RegValue::Bytes> bytes = value.getByteData();
  if (!bytes) return;
  // Holds a copy of the bytes, so the narrowing below changes what is exported and not the value
  // itself.
  RegistryValue stored{value.getName(), static_cast<std::uint32_t>(value.getRawType()), *bytes};
  if (&variant == &RegExportVariant::ANSI && isStringData(stored)) {
    stored.data = narrowed(stored.data);
    out += RegFileText::formatValue(stored, false) + kLineEnd;
    return;
  }
  out += RegFileText::formatValue(stored) + kLineEnd;
}

}  // namespace vexnor
