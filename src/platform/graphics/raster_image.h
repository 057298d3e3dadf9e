// An off-screen ARGB image (cairo image surface, ARGB32, premultiplied in memory) and the
// anti-aliased drawing surface over it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/argb_color.h"

typedef struct _cairo_surface cairo_surface_t;

namespace vexnor {

class CairoDrawSurface;

class RasterImage {
 public:
  // A transparent image; sizes below 0 count as 0, sizes beyond what cairo can hold
  // (32767 pixels a side) give an empty image, reported as a diagnostic.
  RasterImage(int width, int height);
  ~RasterImage();
  RasterImage(RasterImage&& other) noexcept;
  RasterImage& operator=(RasterImage&& other) noexcept;
  RasterImage(const RasterImage&) = delete;
  RasterImage& operator=(const RasterImage&) = delete;

  // A PNG file read back; no value when it cannot be read.
  static std::optional<RasterImage> readPng(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }

  // A new drawing surface on this image, anti-aliased, identity transform. The surface
  // keeps the pixels alive by itself, so it may outlive the image.
  std::unique_ptr<CairoDrawSurface> createSurface();

  // The pixel as straight (not premultiplied) ARGB; transparent outside the image.
  ArgbColor pixel(int x, int y) const;
  void fill(ArgbColor color);

  cairo_surface_t* cairoSurface() const { return surface_; }

 private:
  explicit RasterImage(cairo_surface_t* surface);

  cairo_surface_t* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace vexnor
