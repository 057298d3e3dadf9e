// Writes a raster image to a file by format name: "png" through cairo; "jpg"/"jpeg" and
// "bmp" through gdk-pixbuf, composited on white first since those formats keep no alpha.
#pragma once

#include <string>
#include <string_view>

namespace vexnor {

class RasterImage;

class ImageFileWriter {
 public:
  // Format names compare without regard to case. The file is written beside its name and
  // renamed, so it is whole or not there. False (with a diagnostic) for an unknown format, an
  // empty image or a file that cannot be written.
  static bool write(const RasterImage& image, const std::string& path, std::string_view format);
  static bool isSupported(std::string_view format);
};

}  // namespace vexnor
