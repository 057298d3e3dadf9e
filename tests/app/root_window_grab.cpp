// Grabs a rectangle of the X screen's root window through GDK and writes it as a PNG; prints
// how many of its pixels are dark (ink of an engraved page), so a caller can wait for a page.
// Usage: root_window_grab out.png x y width height
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 6 || !gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "usage: root_window_grab out.png x y width height (needs a display)\n");
    return 2;
  }
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  const int width = std::atoi(argv[4]);
  const int height = std::atoi(argv[5]);
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
  if (shot == nullptr || !gdk_pixbuf_save(shot, argv[1], "png", nullptr, nullptr)) {
    std::fprintf(stderr, "root_window_grab: no picture\n");
    return 1;
  }
  const int channels = gdk_pixbuf_get_n_channels(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot);
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  long dark = 0;
  for (int row = 0; row < gdk_pixbuf_get_height(shot); ++row) {
    for (int column = 0; column < gdk_pixbuf_get_width(shot); ++column) {
      const guchar* p = pixels + row * stride + column * channels;
      if (p[0] + p[1] + p[2] < 3 * 60) ++dark;
    }
  }
  g_object_unref(shot);
  std::printf("%ld\n", dark);
  return 0;
}
