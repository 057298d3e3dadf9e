// Reads a QR code back from a drawn picture with zxing-cpp's reader, for tests that check a
// drawn code is readable, not only where its modules are.
#pragma once

#include <string>

#include "platform/graphics/raster_image.h"

namespace vexnor::test_support {

// The UTF-8 text of the QR code in the image; empty when the reader finds none.
std::string readQrCode(const RasterImage& image);

}  // namespace vexnor::test_support
