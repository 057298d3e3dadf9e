/*
 * Turns a raster image into an encoded byte string in memory and only then puts it on disk, so an
 * encoder that fails never touches the target path. The write method resolves the format name,
 * refuses empty images, flushes the cairo surface and picks one of two encoders; both fill the
 * same string, which then goes to the atomic file step. A failure is reported through diagnostics
 * with the path at the place where it is found, and the caller just gets false.
 */
#include "platform/graphics/image_file_writer.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "foundation/atomic_file_writer.h"
#include "foundation/diagnostics.h"
#include "platform/graphics/raster_image.h"

namespace vexnor {
namespace {

enum class Format { Unknown, Png, Jpeg, Bmp };

// Lower-cases a copy and compares whole names: "JPEG" and "jpg" both give Jpeg, while ".png" with
// its dot or an empty name gives Unknown.
Format formatOf(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "png") return Format::Png;
  if (lower == "jpg" || lower == "jpeg") return Format::Jpeg;
  if (lower == "bmp") return Format::Bmp;
  return Format::Unknown;
}

// cairo calls this for each chunk of PNG data, with the output string as closure; a status other
// than success would stop the encoding.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool encodePng(const RasterImage& image, const std::string& path, std::string& bytes) {
  const cairo_status_t status = cairo_surface_write_to_png_stream(image.cairoSurface(), appendBytes, &bytes);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  diagnostics::report("PNG file could not be written (" + std::string(cairo_status_to_string(status)) +
                      "): " + path);
  return false;
}

// The image over opaque white, as a pixbuf without alpha.
GdkPixbuf* flattenOnWhite(const RasterImage& image) {
  const int w = image.width();
  const int h = image.height();
  cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(flat);
  // Painted white before the image goes on top, so a half-transparent black pixel comes out mid
  // grey and a fully transparent one white.
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_set_source_surface(cr, image.cairoSurface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(flat);

  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
  if (pixbuf) {
    const unsigned char* src = cairo_image_surface_get_data(flat);
    const int srcStride = cairo_image_surface_get_stride(flat);
    unsigned char* dst = gdk_pixbuf_get_pixels(pixbuf);
    const int dstStride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // An RGB24 pixel is a 32-bit word in native byte order with red in bits 16 to 23, so the
        // shifts below hold on either endianness; 0x00FF8000 gives 255, 128, 0.
        std::uint32_t px;
        std::memcpy(&px, src + static_cast<std::size_t>(y) * srcStride + static_cast<std::size_t>(x) * 4,
                    sizeof px);
        unsigned char* out = dst + static_cast<std::size_t>(y) * dstStride + static_cast<std::size_t>(x) * 3;
        out[0] = static_cast<unsigned char>((px >> 16) & 0xFF);
        out[1] = static_cast<unsigned char>((px >> 8) & 0xFF);
        out[2] = static_cast<unsigned char>(px & 0xFF);
      }
    }
  }
  cairo_surface_destroy(flat);
  return pixbuf;
}

bool encodeWithPixbuf(const RasterImage& image, const std::string& path, Format format, std::string& bytes) {
  GdkPixbuf* pixbuf = flattenOnWhite(image);
  if (!pixbuf) {
    diagnostics::report("image could not be prepared for writing: " + path);
    return false;
  }
  GError* error = nullptr;
  gchar* buffer = nullptr;
  gsize size = 0;
  const gboolean saved =
      format == Format::Jpeg
          ? gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", &error, "quality", "90", nullptr)
          : gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "bmp", &error, nullptr);
  g_object_unref(pixbuf);
  // Copied with its explicit size, since encoded data may hold zero bytes. The buffer is GLib
  // memory and is freed right after, by a call that also accepts the null left by a failure.
  if (saved) bytes.assign(buffer, size);
  g_free(buffer);
  if (saved) return true;
  diagnostics::report("image file could not be written (" +
                      std::string(error && error->message ? error->message : "unknown error") + "): " + path);
  if (error) g_error_free(error);
  return false;
}

// Beside the file first and renamed over it once complete: a failure leaves no part of an image.
bool writeWhole(const std::string& path, const std::string& bytes) {
  AtomicFileWriter file;
  // The chain stops at the first failure, so commit is reached only after the open and the full
  // write have succeeded.
  if (file.open(path) && file.write(bytes) && file.commit()) return true;
  diagnostics::report("image file could not be written: " + path);
  return false;
}

}  // namespace

bool ImageFileWriter::isSupported(std::string_view format) { return formatOf(format) != Format::Unknown; }

bool ImageFileWriter::write(const RasterImage& image, const std::string& path, std::string_view format) {
  const Format kind = formatOf(format);
  if (kind == Format::Unknown) {
    diagnostics::report("unknown image format \"" + std::string(format) + "\" for " + path);
    return false;
  }
  if (!image.cairoSurface() || image.width() == 0 || image.height() == 0) {
    diagnostics::report("an empty image is not written: " + path);
    return false;
  }
  cairo_surface_flush(image.cairoSurface());
  std::string bytes;
  const bool encoded =
      kind == Format::Png ? encodePng(image, path, bytes) : encodeWithPixbuf(image, path, kind, bytes);
  return encoded && writeWhole(path, bytes);
}

}  // namespace vexnor
