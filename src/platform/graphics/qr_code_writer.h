// Encodes a text as a QR code through zxing-cpp. The library's API changes between major
// versions, so nothing else in the program includes it: this adapter is the one place to mend.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/module_matrix.h"

namespace vexnor {

class QrCodeWriter {
 public:
  QrCodeWriter() = delete;

  // The code of a UTF-8 text, character set UTF-8, the writer's default error correction and
  // light margin, drawn into a matrix of at least width x height cells (larger when the code
  // needs more). None when the writer refuses the text (too long, or a size below 1).
  static std::optional<ModuleMatrix> encode(const std::string& utf8Text, int width, int height);
};

}  // namespace vexnor
