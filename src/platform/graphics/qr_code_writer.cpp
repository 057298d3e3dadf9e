// zxing-cpp 1.4 still returns std::wstring texts unless told to use UTF-8.
#define ZX_USE_UTF8 1

#include "platform/graphics/qr_code_writer.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

namespace vexnor {

std::optional<ModuleMatrix> QrCodeWriter::encode(const std::string& utf8Text, int width, int height) {
  if (width < 1 || height < 1) return std::nullopt;
  try {
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                      .setEncoding(ZXing::CharacterSet::UTF8)
                                      .encode(utf8Text, width, height);
    ModuleMatrix matrix(bits.width(), bits.height());
    for (int row = 0; row < bits.height(); ++row) {
      for (int column = 0; column < bits.width(); ++column)
        matrix.setDark(row, column, bits.get(column, row));
    }
    return matrix;
  } catch (const std::exception&) {
    // The writer throws for a text it cannot hold; the caller draws nothing.
    return std::nullopt;
  }
}

}  // namespace vexnor
