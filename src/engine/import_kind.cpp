#include "engine/import_kind.h"

#include <fstream>
#include <optional>
#include <string>

#include "foundation/path_text.h"

namespace vexnor {

namespace {

using Kind = ScoreImporter::Kind;

// Enough of the file's start to pass a byte-order mark and leading blank lines.
constexpr std::size_t kSniffedBytes = 4096;
constexpr std::string_view kGuitarProMagics[] = {"BCFS", "BCFZ"};
constexpr std::string_view kZipMagic = "PK\x03\x04";

}  // namespace

Kind importKindOfContent(std::string_view start, Kind named) {
  for (const std::string_view magic : kGuitarProMagics) {
    if (start.starts_with(magic)) return Kind::kGuitarPro;
  }
  // Guitar Pro files of later versions are zip archives too; those stay with
  // the importer named for them.
  if (start.starts_with(kZipMagic)) return named == Kind::kGuitarPro ? named : Kind::kScoreXml;
  if (named == Kind::kGuitarPro) return named;
  for (const char c : start) {
    const auto byte = static_cast<unsigned char>(c);
    // Blanks, the bytes of a byte-order mark and the zero bytes of UTF-16
    // come before either text kind's first character.
    if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == 0 || byte >= 0x80) continue;
    if (c == '<') return Kind::kScoreXml;
    // A control character is no text of either kind: the named importer
    // refuses it.
    if (byte < 0x20) return named;
    return Kind::kTextNotation;
  }
  return named;
}

Kind importKindOf(TextView path, Kind named) {
  const std::optional<std::filesystem::path> file = toPath(path);
  if (!file) return named;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return named;
  std::string head(kSniffedBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return importKindOfContent(head, named);
}

}  // namespace vexnor
