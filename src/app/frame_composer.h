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

#include "control/panel/text_entry_area.h"
#include "engine/selection_view.h"
#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class PanelItemTable;
class PanelLayoutStore;
class RenderWorker;
class SettingsStore;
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
  // The selection as the engine's newest published draw left it; none when nothing is
  // selected. Never waits on the score.
  virtual std::optional<SelectionView> selection() = 0;
  // The document's scale percent, which sizes an in-place entry's font.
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
  // Where an entry opened over the selection goes; none hides it.
  std::optional<TextEntryArea::Placement> placeOverSelection(const std::optional<SelectionView>& selected,
                                                             int editMode);
  void paintVeil(int width, int height);

  FrameParts parts_;
};

}  // namespace vexnor
