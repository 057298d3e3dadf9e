/*
 * Turns a drop's URI list into at most one dispatched command. The first URI is decoded to a path,
 * the path is encoded for the command text, and the engine's re-layout code is posted after the
 * dispatch. A list that yields no usable path ends before either call.
 */
#include "app/window_drop.h"

#include <glib.h>

#include <cstring>
#include <memory>

#include "app/app_texts.h"
#include "control/command_sink.h"
#include "engine/score_engine.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

constexpr char kLocalHost[] = "localhost";

}  // namespace

std::optional<Text> WindowDrop::firstLocalPath(const std::vector<std::string>& uris) {
  if (uris.empty()) return std::nullopt;
  gchar* host = nullptr;
  std::unique_ptr<gchar, decltype(&g_free)> name(g_filename_from_uri(uris.front().c_str(), &host, nullptr),
                                                 &g_free);
  const std::unique_ptr<gchar, decltype(&g_free)> hostName(host, &g_free);
  if (!name) return std::nullopt;
  if (hostName && std::strcmp(hostName.get(), kLocalHost) != 0) return std::nullopt;
  if (!g_utf8_validate(name.get(), -1, nullptr)) return std::nullopt;
  return fromUtf8(name.get());
}

Text WindowDrop::openCommand(TextView path) {
  Text command(texts::kDropCommandPrefix);
  command += TextCodec::encodeIfSpecial(path, texts::kCharsetUtf8);
  return command;
}

bool WindowDrop::drop(const std::vector<std::string>& uris) {
  const std::optional<Text> path = firstLocalPath(uris);
  if (!path || path->empty()) return false;
  commands_.dispatch(openCommand(*path), TextHelpers::integerValue(texts::kDropNumber).value_or(0));
  engine_.postCode(ScoreEngine::kRelayoutCode);
  return true;
}

}  // namespace vexnor
