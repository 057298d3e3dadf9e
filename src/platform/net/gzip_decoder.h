// Reads a gzip stream whole, with a cap on what it unpacks to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vexnor {

class GzipDecoder {
 public:
  GzipDecoder() = delete;

  // The unpacked bytes; none when the bytes are not one complete gzip stream or would unpack
  // to more than maxBytes.
  static std::optional<std::string> gunzip(std::string_view bytes, std::size_t maxBytes);
};

}  // namespace vexnor
