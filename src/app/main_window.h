// The program's one top-level window: a GtkWindow holding an overlay of the drawing area
// (the input field, which takes the keys) and, above it, the text-entry box's editing area.
// The window paints nothing itself: its hooks compose the frame, follow the drawing area's
// size and answer the close button. Every call is for the GTK thread.
#pragma once

#include <functional>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _cairo cairo_t;

namespace vexnor {

class MainWindow {
 public:
  // The restored frame's size and place.
  static constexpr int kRestoredWidth = 800;
  static constexpr int kRestoredHeight = 600;

  struct Hooks {
    // Paints the whole drawing area; sizes in device pixels, cr already scaled to them.
    std::function<void(cairo_t* cr, int width, int height)> paint;
    // The drawing area's new size in device pixels (any allocation, the same size too).
    std::function<void(int width, int height)> resized;
    // The close button; the window stays until the program ends its main loop.
    std::function<void()> closeRequested;
  };

  // Builds the hidden frame, 800 x 600 at (0, 0) with the maximised state asked.
  MainWindow(GtkWidget* drawingArea, GtkWidget* editingArea, Hooks hooks, const std::string& iconFile,
             const std::string& title);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  void show();
  // Asks GTK to paint the whole drawing area again.
  void queueDraw();
  // Full screen: undecorated over the monitor's work area; otherwise decorated again, 800 x
  // 600 at (0, 0) and maximised. Nothing happens when the frame is already in that state.
  void applyFullScreen(bool fullScreen);

  GtkWindow* window() const;
  GtkWidget* drawingArea() const { return drawingArea_; }
  // Device pixels per logical pixel of the drawing area.
  int scaleFactor() const;

 private:
  static int onDraw(GtkWidget* widget, cairo_t* cr, void* self);
  static void onSizeAllocate(GtkWidget* widget, void* allocation, void* self);
  static int onDelete(GtkWidget* widget, void* event, void* self);
  static void onEditingHidden(GtkWidget* widget, void* self);
  void placeRestored();

  Hooks hooks_;
  GtkWidget* window_ = nullptr;
  GtkWidget* drawingArea_ = nullptr;
  GtkWidget* editingArea_ = nullptr;
};

}  // namespace vexnor
