// zxing-cpp 1.4 still returns std::wstring texts unless told to use UTF-8.
#define ZX_USE_UTF8 1

#include "support/qr_code_reader.h"

#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <vector>

namespace vexnor::test_support {

// Flattens the image row by row into one grey value per pixel, so pixel (x, y) lands at index y *
// width + x, the layout the view below expects.
std::string readQrCode(const RasterImage& image) {
  std::vector<std::uint8_t> luminance;
  luminance.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const ArgbColor p = image.pixel(x, y);
      // The alpha of p is dropped, so a fully transparent black pixel still counts as black.
      luminance.push_back(ZXing::RGBToLum(argb::red(p), argb::green(p), argb::blue(p)));
    }
  }
  // The view only points into luminance, which must stay alive and unresized until ReadBarcode
  // returns.
  const ZXing::ImageView view(luminance.data(), image.width(), image.height(), ZXing::ImageFormat::Lum);
  const ZXing::Result result = ZXing::ReadBarcode(
      view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true));
  return result.isValid() ? result.text() : std::string();
}

}  // namespace vexnor::test_support
