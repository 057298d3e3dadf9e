// The program's one command-line argument: a link names a stored document to download, a
// file URI or a plain path names a document to open. Anything else is ignored.
#pragma once

#include <functional>
#include <string_view>

#include "foundation/text.h"

namespace vexnor {

class RequestWorker;
class ScoreEngine;

struct ArgumentAction {
  enum class Kind { kNone, kDownload, kOpen };
  Kind kind = Kind::kNone;
  // The link's remainder (request data only) or the path to open.
  Text value;
  bool operator==(const ArgumentAction&) const = default;
};

class CommandLineArgument {
 public:
  using RegularFileTest = std::function<bool(const Text& path)>;

  // The argument as the shell gave it (bytes of the locale, UTF-8 here). A file URI is decoded
  // as a URI ('+' stays '+'); a plain path is taken as given. A path opens only when it names
  // an existing regular file.
  static ArgumentAction read(std::string_view argument, const RegularFileTest& isRegularFile);
  static ArgumentAction read(std::string_view argument);
  static bool isRegularFile(const Text& path);

  // Posts what the argument asks for: a download to the request worker (which keeps only the
  // characters of a document name), an open to the engine with the path in the message. The
  // document's path and title change only when the engine's open succeeds.
  static void apply(const ArgumentAction& action, ScoreEngine& engine, RequestWorker& requests);
};

}  // namespace vexnor
