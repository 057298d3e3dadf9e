/*
 * Holds one reference to a cairo image surface and gives it back on destruction; moves pass that
 * reference on and leave the source empty. Images start clear or come from a PNG, which is
 * repainted into the one pixel format that pixel() knows how to read. Drawing goes through cairo
 * contexts made for the purpose, while pixel() reads the surface's memory directly and undoes the
 * premultiplication.
 */
#include "platform/graphics/raster_image.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/diagnostics.h"
#include "platform/graphics/cairo_draw_surface.h"

namespace vexnor {
namespace {

constexpr int kCairoMaxSide = 32767;

}  // namespace

RasterImage::RasterImage(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width > kCairoMaxSide || height > kCairoMaxSide) {
    diagnostics::report("image of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is too large; an empty image is used");
    width = 0;
    height = 0;
  }
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  width_ = width;
  height_ = height;
}

// Takes over the caller's reference without adding one; the destructor releases it.
RasterImage::RasterImage(cairo_surface_t* surface)
    : surface_(surface),
      width_(cairo_image_surface_get_width(surface)),
      height_(cairo_image_surface_get_height(surface)) {}

RasterImage::~RasterImage() {
  if (surface_) cairo_surface_destroy(surface_);
}

RasterImage::RasterImage(RasterImage&& other) noexcept
    : surface_(other.surface_), width_(other.width_), height_(other.height_) {
  // Without this both destructors would release the same surface. On the emptied image pixel()
  // answers transparent and fill() does nothing.
  other.surface_ = nullptr;
  other.width_ = 0;
  other.height_ = 0;
}

RasterImage& RasterImage::operator=(RasterImage&& other) noexcept {
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = other.surface_;
    width_ = other.width_;
    height_ = other.height_;
    other.surface_ = nullptr;
    other.width_ = 0;
    other.height_ = 0;
  }
  return *this;
}

std::optional<RasterImage> RasterImage::readPng(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // Cairo reports a failed read through the status of the surface it returns, not through a null
  // pointer, so that surface is destroyed as well.
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return std::nullopt;
  }
  // PNGs without alpha load as RGB24: bring every image to ARGB32.
  RasterImage image(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(image.surface_);
  cairo_set_source_surface(cr, png, 0, 0);
  // SOURCE copies colour and alpha as they are instead of blending them over what is there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return image;
}

std::unique_ptr<CairoDrawSurface> RasterImage::createSurface() {
  cairo_t* cr = cairo_create(surface_);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  auto surface = std::make_unique<CairoDrawSurface>(cr);
  cairo_destroy(cr);  // the surface holds its own reference
  return surface;
}

ArgbColor RasterImage::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return argb::kTransparent;
  // Cairo may still hold back drawing; it has to reach the memory before the bytes are read
  // directly.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  if (!data) return argb::kTransparent;
  const int stride = cairo_image_surface_get_stride(surface_);
  std::uint32_t premultiplied;
  // An ARGB32 pixel is one 32-bit word in the machine's byte order with alpha on top, so it is
  // read as a whole word. Rows are `stride` bytes apart, which may be more than width * 4.
  std::memcpy(&premultiplied, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4,
              sizeof premultiplied);
  const int a = argb::alpha(premultiplied);
  // Also keeps the division below from dividing by zero.
  if (a == 0) return argb::kTransparent;
  // Adding a / 2 rounds to nearest: with a = 128, a stored 64 gives (16320 + 64) / 128 = 128. The
  // cap covers a stored channel larger than its alpha.
  auto straight = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
  return argb::make(a, straight(argb::red(premultiplied)), straight(argb::green(premultiplied)),
                    straight(argb::blue(premultiplied)));
}

void RasterImage::fill(ArgbColor color) {
  if (!surface_) return;
  cairo_t* cr = cairo_create(surface_);
  // A translucent colour replaces the old pixels instead of blending with them. Cairo takes the
  // colour straight and premultiplies it itself.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, argb::red(color) / 255.0, argb::green(color) / 255.0, argb::blue(color) / 255.0,
                        argb::alpha(color) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
}

}  // namespace vexnor
