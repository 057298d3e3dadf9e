/*
 * Turns the program's argument into an action and posts it to the worker concerned. read() tries
 * the link prefix first, then the file prefix, and takes the rest as a plain path. Input that
 * fails a step gives the default action kNone, for which apply() posts nothing.
 */
#include "app/command_line_argument.h"

#include <glib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_texts.h"
#include "control/web/request_worker.h"
#include "engine/score_engine.h"
#include "foundation/path_text.h"

namespace vexnor {
namespace {

constexpr std::string_view kLocalHost = "localhost";

// The prefixes are ASCII: only ASCII letters fold.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (g_ascii_tolower(text[i]) != g_ascii_tolower(prefix[i])) return false;
  }
  return true;
}

// Percent-decoding as URIs use it: '+' is a plus sign; a broken escape fails.
std::optional<std::string> uriUnescape(std::string_view text) {
  // The result is allocated by GLib and freed by the pointer; null means the text could not be
  // decoded.
  const std::unique_ptr<char, decltype(&g_free)> decoded(
      g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr), &g_free);
  if (!decoded) return std::nullopt;
  return std::string(decoded.get());
}

}  // namespace

bool CommandLineArgument::isRegularFile(const Text& path) {
  const std::optional<std::filesystem::path> native = toPath(path);
  std::error_code error;
  // The error_code form gives false for a missing or unreadable path where the other form would
  // throw.
  return native && std::filesystem::is_regular_file(*native, error);
}

ArgumentAction CommandLineArgument::read(std::string_view argument) { return read(argument, &isRegularFile); }

ArgumentAction CommandLineArgument::read(std::string_view argument, const RegularFileTest& isRegularFile) {
  if (argument.empty()) return {};
  const std::string linkPrefix = toUtf8(texts::kLinkPrefix);
  if (startsWithIgnoringCase(argument, linkPrefix)) {
    // For example, "VEXNOR:my%20song" gives a download of "my song". A broken escape or an empty
    // remainder gives no action.
    const std::optional<std::string> rest = uriUnescape(argument.substr(linkPrefix.size()));
    if (!rest || rest->empty()) return {};
    return {ArgumentAction::Kind::kDownload, fromUtf8(*rest)};
  }
  Text path;
  if (startsWithIgnoringCase(argument, toUtf8(texts::kFilePrefix))) {
    // file:///p, file://localhost/p; any other host is not a file of this machine.
    const std::string uri(argument);
    char* host = nullptr;
    // GLib needs a terminated string, which a string_view does not promise, hence the copy in uri.
    // The host is a second allocation, freed through hostName, and stays null when the URI names
    // none.
    const std::unique_ptr<char, decltype(&g_free)> name(g_filename_from_uri(uri.c_str(), &host, nullptr),
                                                        &g_free);
    const std::unique_ptr<char, decltype(&g_free)> hostName(host, &g_free);
    if (!name || (hostName && std::string_view(hostName.get()) != kLocalHost)) return {};
    path = fromUtf8(name.get());
  } else {
    path = fromUtf8(argument);
  }
  if (path.empty() || !isRegularFile(path)) return {};
  return {ArgumentAction::Kind::kOpen, std::move(path)};
}

void CommandLineArgument::apply(const ArgumentAction& action, ScoreEngine& engine, RequestWorker& requests) {
  switch (action.kind) {
    case ArgumentAction::Kind::kDownload:
      requests.postCommandLineDownload(action.value);
      break;
    case ArgumentAction::Kind::kOpen:
      engine.postMessage(ScoreEngine::kOpenCode, action.value, Text());
      break;
    case ArgumentAction::Kind::kNone:
      break;
  }
}

}  // namespace vexnor
