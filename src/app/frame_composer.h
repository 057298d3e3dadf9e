// Composes the window's whole frame in the window surface, in the order the eye meets it:
// grey, the engine's published page frame with the selection's marks, the settings boxes, the
// command panel, the top bar with its open menus, the text-entry area's place, and the veil
// with the render overlay over all of it. The window then copies the surface to the screen at
// once, so it never shows a half-drawn frame. The window's thread only.
//
// Painting writes what the pointer handling reads until the next paint: the menu entries'
// shown flags and rectangles, the settings layer's drawn flag and the entry area's visible flag.
#pragma once

#include <optional>

#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class PanelItemTable;
class PanelLayoutStore;
class RenderWorker;
class SettingsStore;
class TextEntryArea;
class WindowPanel;

// What the frame reads of the engine and the workers; the program gives the real ones, tests
// give fakes.
class FrameSources {
 public:
  virtual ~FrameSources() = default;

  // Paints the engine's newest published frame at (0, 0) and the selection's marks over it.
  virtual void paintView(GraphicsHub& hub) = 0;
  virtual bool playbackRunning() const = 0;
  // Whether the key handler waits for a key to assign to an action.
  virtual bool awaitingKey() const = 0;
  // The selected element's font text; empty when nothing is selected or it names none.
  virtual Text selectionFontText() = 0;
  // Where an entry opened over the selection goes: the selected element's box and font size
  // text in window pixels, and the selection's offset for boxes without width.
  struct InPlaceTarget {
    BoxValue box;
    Text fontSizeText;
    float offset = 0.0f;
  };
  virtual std::optional<InPlaceTarget> inPlaceTarget() = 0;
  // The engine's zoom percent and the document's scale percent, which size the in-place font.
  virtual float zoomPercent() const = 0;
  virtual int scalePercent() const = 0;
};

struct FrameParts {
  CommonUtil& state;
  // The window surface; the panel draws into it too.
  GraphicsHub& hub;
  PanelItemTable& menus;
  SettingsStore& boxes;
  WindowPanel& panel;
  const RenderWorker& overlay;
  const PanelLayoutStore& layouts;
  TextEntryArea& entryArea;
  FrameSources& sources;
};

class FrameComposer {
 public:
  explicit FrameComposer(FrameParts parts) : parts_(parts) {}

  // Composes a frame of width x height pixels; `editMode` places an in-place entry.
  void compose(int width, int height, int editMode);

 private:
  void paintSettingsBoxes(int width, int height);
  void paintMenus(int width, int height);
  void showEntryState();
  void placeEntryArea(int editMode);
  void paintVeil(int width, int height);

  FrameParts parts_;
};

}  // namespace vexnor
