// What the panel and its text bar use of the text-entry box: the editing area's text, the
// text last handed to it, its entry mode and where the window shows it. The window implements
// it over its native editing area; every call is safe from any thread (the controller's
// threads read and write the text while the window paints). Callers hold the panel's lock, so
// no call may wait on another thread: an implementation hands changes to the window's thread
// and returns.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class TextEntryArea {
 public:
  virtual ~TextEntryArea() = default;

  // The editing area's current text.
  virtual Text text() const = 0;
  // Replaces the area's text; with caretToEnd the caret moves behind it.
  virtual void setText(TextView text, bool caretToEnd) = 0;
  // The text last handed to the area by the bar or read by a commit.
  virtual Text rememberedText() const = 0;
  virtual void setRememberedText(TextView text) = 0;
  // 1 while an entry is open in place over the selection; 0 otherwise.
  virtual int entryMode() const = 0;
  // The entry mode and the font choice (1: the panel's font) given by an opened text bar.
  virtual void setEntryMode(int mode, int fontChoice) = 0;
  // Whether the bar wants the area shown.
  virtual void setShown(bool shown) = 0;
  // The panel content's top-left corner, in window pixels.
  virtual void setOrigin(float x, float y) = 0;
  // The editing rectangle relative to the origin.
  virtual void setEditingRect(float left, float top, float width, float height) = 0;

  // ---- Placed by the window's paint, on the window's thread ----
  // What the paint reads: whether the bar wants the area shown, the entry mode, the font
  // choice and the bar's rectangle in window pixels (origin plus editing rectangle).
  struct Request {
    bool shown = false;
    int mode = 0;
    int fontChoice = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
  };
  // Where and how the paint shows the area; a width below 1 follows the text.
  struct Placement {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Text fontText;
    float fontSize = 0.0f;
  };
  // The defaults serve areas that are never on a window: never shown.
  virtual Request request() const { return {}; }
  virtual void showArea(const Placement& /*placement*/) {}
  virtual void hideArea() {}
  // Whether the last paint showed the area.
  virtual bool areaVisible() const { return false; }
};

}  // namespace vexnor
