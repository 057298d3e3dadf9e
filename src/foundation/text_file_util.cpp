#include "foundation/text_file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "foundation/atomic_file_writer.h"
#include "foundation/charset.h"
#include "foundation/diagnostics.h"
#include "foundation/folder_listing.h"
#include "foundation/foundation_texts.h"
#include "foundation/path_text.h"
#include "foundation/process_launcher.h"
#include "foundation/text_helpers.h"
#include "foundation/unicode.h"
#include "foundation/unit_search.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }

 private:
  int fd_;
};

FileDescriptor openForReading(const fs::path& path) {
  return FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

bool isFolder(const FileDescriptor& file) {
  struct stat info {};
  return ::fstat(file.get(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads up to `limit` bytes (all when npos) and appends them; false on a
// read error, keeping what came before it.
bool readBytes(const FileDescriptor& file, std::string& out, std::size_t limit = std::string::npos) {
  char buffer[8192];
  while (out.size() < limit) {
    const std::size_t wanted = std::min(sizeof buffer, limit - out.size());
    const ssize_t n = ::read(file.get(), buffer, wanted);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// The target is replaced whole or not at all.
bool copyBytes(const fs::path& source, const fs::path& target) {
  const FileDescriptor input = openForReading(source);
  if (!input.valid() || isFolder(input)) return false;
  AtomicFileWriter writer;
  if (!writer.open(target)) return false;
  std::string chunk;
  constexpr std::size_t kChunkSize = 64 * 1024;
  for (;;) {
    chunk.clear();
    if (!readBytes(input, chunk, kChunkSize)) return false;
    if (chunk.empty()) return writer.commit();
    if (!writer.write(chunk)) return false;
  }
}

// The whole of a UTF-8 file decoded as it is read, in pieces cut before a byte that continues
// no sequence, so that it decodes as the whole bytes would: the bytes are never held at once.
// False on a read error, keeping what came before it.
bool readUtf8Text(const FileDescriptor& file, Text& out) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string bytes;
  bytes.reserve(kPiece + 8);
  for (;;) {
    const std::size_t held = bytes.size();
    bytes.resize(held + kPiece);
    const ssize_t n = ::read(file.get(), bytes.data() + held, kPiece);
    if (n < 0) {
      bytes.resize(held);
      if (errno == EINTR) continue;
      appendFromUtf8(out, bytes);
      return false;
    }
    bytes.resize(held + static_cast<std::size_t>(n));
    if (n == 0) {
      appendFromUtf8(out, bytes);
      return true;
    }
    // A sequence is at most four bytes: the last one that may be cut short starts at the last
    // byte among the last four that continues none. Four continuing bytes end every sequence.
    std::size_t cut = bytes.size();
    for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
      if ((static_cast<unsigned char>(bytes[bytes.size() - back]) & 0xC0) != 0x80) {
        cut = bytes.size() - back;
        break;
      }
    }
    appendFromUtf8(out, std::string_view(bytes).substr(0, cut));
    bytes.erase(0, cut);
  }
}

std::string describeError(std::string_view what, TextView path) {
  return std::string(what) + " " + toUtf8(path) + ": " + std::strerror(errno);
}

// Every line ending (LF, CR or CR LF) becomes one LF, and a last line without
// one gets it. In place: the text never grows but for that last LF. The same
// for UTF-8 bytes, whose line ends are the same single bytes.
template <typename Units>
Units toLfLines(Units text) {
  using Unit = typename Units::value_type;
  constexpr Unit kCr = '\r';
  constexpr Unit kLf = '\n';
  if (text.find(kCr) != Units::npos) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == kCr) {
        text[out++] = kLf;
        if (i + 1 < text.size() && text[i + 1] == kLf) ++i;
      } else {
        text[out++] = text[i];
      }
    }
    text.resize(out);
  }
  if (!text.empty() && text.back() != kLf) text.push_back(kLf);
  return text;
}

// The part of `path` below `folder` (both absolute and normalised), or no
// value when the path is the folder itself or lies outside it.
std::optional<fs::path> pathBelow(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
  return relative;
}

std::optional<fs::path> resolved(TextView text) {
  const std::optional<fs::path> path = toPath(text);
  if (!path || path->empty()) return std::nullopt;
  std::error_code ec;
  const fs::path absolute = fs::absolute(*path, ec);
  if (ec) return std::nullopt;
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  if (ec) return std::nullopt;
  return canonical;
}

}  // namespace

bool TextFileUtil::fileExists(TextView path) {
  const std::optional<fs::path> osPath = toPath(path);
  std::error_code ec;
  return osPath && fs::exists(*osPath, ec);
}

Text TextFileUtil::detectCharset(TextView path) {
  if (!fileExists(path)) return Text();
  const FileDescriptor file = openForReading(*toPath(path));
  std::string head;
  if (!file.valid() || !readBytes(file, head, 2)) {
    diagnostics::report(describeError("cannot read the start of", path));
    return texts::kOutputCharset;
  }
  if (head == "\xEF\xBB") return texts::kCharsetUtf8;
  if (head == "\xFE\xFF") return texts::kCharsetUtf16Be;
  if (head == "\xFF\xFE") return texts::kCharsetUtf16Le;
  return texts::kDefaultCharset;
}

Text TextFileUtil::readTextFile(TextView path, TextView charsetName) {
  return readTextFileHead(path, charsetName, nullptr);
}

Text TextFileUtil::readTextFileHead(TextView path, TextView charsetName,
                                    const std::function<bool(TextView)>& enough) {
  if (!charset::isKnown(charsetName)) return Text();
  const std::optional<fs::path> osPath = toPath(path);
  if (!osPath) return Text();
  const FileDescriptor file = openForReading(*osPath);
  if (!file.valid() || isFolder(file)) return Text();

  if (!enough && charset::isUtf8(charsetName)) {
    Text decoded;
    // No more units than bytes, and room for a last line end.
    if (struct stat info{}; ::fstat(file.get(), &info) == 0 && info.st_size > 0)
      decoded.reserve(static_cast<std::size_t>(info.st_size) + 1);
    if (!readUtf8Text(file, decoded)) {
      diagnostics::report(describeError("reading stopped in", path));
      const std::size_t lastBreak = decoded.find_last_of(u"\r\n");
      decoded.resize(lastBreak == Text::npos ? 0 : lastBreak + 1);
    }
    if (!decoded.empty() && decoded.front() == unicode::kByteOrderMark) decoded.erase(0, 1);
    return toLfLines(std::move(decoded));
  }
  std::string bytes;
  // The whole file is read: room for it at once spares copying it as it grows.
  if (struct stat info{}; !enough && ::fstat(file.get(), &info) == 0 && info.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  // A head grows by doubling, so that decoding it again each time costs no
  // more than decoding the text it ends up as.
  constexpr std::size_t kFirstHead = 4096;
  std::size_t limit = enough ? kFirstHead : std::string::npos;
  for (;;) {
    const std::size_t before = bytes.size();
    const bool complete = readBytes(file, bytes, limit);
    const bool ended = !complete || bytes.size() < limit;
    Text decoded = charset::decode(bytes, charsetName).value_or(Text());
    if (!complete) {
      diagnostics::report(describeError("reading stopped in", path));
      // Keep only the lines that were read to their end.
      const std::size_t lastBreak = decoded.find_last_of(u"\r\n");
      decoded.resize(lastBreak == Text::npos ? 0 : lastBreak + 1);
    }
    // Readers compare a text's first characters with fixed texts: a mark the
    // decoder kept would hide them.
    if (!decoded.empty() && decoded.front() == unicode::kByteOrderMark) decoded.erase(0, 1);
    decoded = toLfLines(std::move(decoded));
    if (ended || bytes.size() == before || enough(decoded)) return decoded;
    limit *= 2;
  }
}

std::string TextFileUtil::readUtf8TextFile(TextView path) {
  const std::optional<fs::path> osPath = toPath(path);
  if (!osPath) return {};
  const FileDescriptor file = openForReading(*osPath);
  if (!file.valid() || isFolder(file)) return {};
  std::string bytes;
  bool complete = true;
  // Read in place at the size the file has, with room for a last line end: a large document
  // is neither copied as it grows nor read a small block per call.
  if (struct stat info{}; ::fstat(file.get(), &info) == 0 && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t held = 0;
    while (held < bytes.size()) {
      const ssize_t n = ::read(file.get(), bytes.data() + held, bytes.size() - held);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        complete = n == 0;
        break;
      }
      held += static_cast<std::size_t>(n);
    }
    bytes.resize(held);
  }
  // Whatever the file holds beyond the size it had.
  if (!complete || !readBytes(file, bytes)) {
    diagnostics::report(describeError("reading stopped in", path));
    const std::size_t lastBreak = bytes.find_last_of("\r\n");
    bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
  }
  // The mark's three bytes, which decode to the one unit readTextFile drops.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
  return toLfLines(std::move(bytes));
}

Text TextFileUtil::readTextFileAuto(TextView path) { return readTextFile(path, detectCharset(path)); }

bool TextFileUtil::writeTextFile(TextView text, TextView path) {
  const std::optional<fs::path> osPath = toPath(path);
  if (!osPath) return false;
  const std::optional<std::string> lineEnd = charset::encode(u"\n", texts::kOutputCharset);
  if (!lineEnd) return false;
  AtomicFileWriter writer;
  if (!writer.open(*osPath)) return false;
  // Encoded and written a piece at a time, so that a large document's bytes are never held
  // whole; a piece never ends between the two halves of a surrogate pair.
  constexpr std::size_t kPiece = 64 * 1024;
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t size = std::min(kPiece, text.size() - at);
    if (at + size < text.size() && unicode::isHighSurrogate(text[at + size - 1]) && size > 1) --size;
    bytes.clear();
    if (!charset::appendEncoded(bytes, text.substr(at, size), texts::kOutputCharset) || !writer.write(bytes))
      return false;
    at += size;
  }
  return writer.write(*lineEnd) && writer.commit();
}

bool TextFileUtil::writeUtf8TextFile(std::string_view utf8, TextView path) {
  static_assert(texts::kOutputCharset == texts::kCharsetUtf8, "the bytes are in the output charset");
  const std::optional<fs::path> osPath = toPath(path);
  if (!osPath) return false;
  AtomicFileWriter writer;
  return writer.open(*osPath) && writer.write(utf8) && writer.write("\n") && writer.commit();
}

bool TextFileUtil::copyFile(TextView sourcePath, TextView targetPath) {
  const std::optional<fs::path> source = toPath(sourcePath);
  const std::optional<fs::path> target = toPath(targetPath);
  return source && target && copyBytes(*source, *target);
}

bool TextFileUtil::keepBeforeReplacing(TextView sourcePath, TextView targetPath) {
  const std::optional<fs::path> source = toPath(sourcePath);
  const std::optional<fs::path> target = toPath(targetPath);
  if (!source || !target) return false;
  return AtomicFileWriter::linkOver(*source, *target) || copyBytes(*source, *target);
}

bool TextFileUtil::relocateFile(TextView path, TextView userDataFolder) {
  // Deleting is confined to the user data folder: the path comes from a
  // listing the user picks from, and must not reach any other file.
  const std::optional<fs::path> folder = resolved(userDataFolder);
  const std::optional<fs::path> file = resolved(path);
  const std::optional<fs::path> below = folder && file ? pathBelow(*file, *folder) : std::nullopt;
  if (!below) {
    diagnostics::report("not deleting " + toUtf8(path) + ": it is not inside the user data folder");
    return false;
  }

  // The relocation is applied below the folder only, so the copy stays inside it too.
  const Text relative = u"/" + fromPath(*below);
  if (relative.find(texts::kRelocationText) != Text::npos) {
    const Text relocated =
        TextHelpers::replaceAll(relative, texts::kRelocationText, texts::kRelocationReplacement);
    const fs::path target = *folder / *toPath(TextView(relocated).substr(1));
    if (!isTextPath(*below) || !copyBytes(*file, target)) {
      diagnostics::report("not deleting " + toUtf8(path) + ": it could not be copied to " + target.native());
      return false;
    }
  }
  return ::unlink(file->c_str()) == 0;
}

Text TextFileUtil::listFolder(TextView folderPath) {
  const std::optional<fs::path> folder = toPath(folderPath);
  return folder ? FolderListing::list(*folder) : Text();
}

bool TextFileUtil::runSystemCommand(TextView argument) {
  return runSystemCommand(argument, texts::kOpenCommand);
}

bool TextFileUtil::runSystemCommand(TextView argument, TextView program) {
  if (ProcessLauncher::startDetached({toUtf8(program), toUtf8(argument)})) return true;
  diagnostics::report("cannot start " + toUtf8(program) + " for " + toUtf8(argument));
  return false;
}

}  // namespace vexnor
