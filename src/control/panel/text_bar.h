// The panel's one-line text field: a framed bar with a caption column and an editing area in
// which the window shows the text-entry box. The bar never stores the typed text: it reads and
// writes the entry area. Every operation takes the panel's lock.
#pragma once

#include <functional>
#include <mutex>

#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class TextEntryArea;
class WindowPanel;

class TextBar {
 public:
  TextBar(WindowPanel& owner, std::recursive_mutex& panelLock);
  TextBar(const TextBar&) = delete;
  TextBar& operator=(const TextBar&) = delete;

  void attachHub(CommonUtil& state, GraphicsHub& hub);
  void setEntryArea(TextEntryArea* area);
  // The caption font at the panel's label size; measures the caption column.
  void applyFont(TextView fontText);
  // height = lineHeight x lines; the panel's height follows.
  void setHeight(float lineHeight, float lines);
  // The caption column's width, in pixels.
  void setCaptionWidth(float width);
  // Hands the text to the entry area unless it already holds it.
  void setText(TextView text);
  // The entry area's text, or the default text when it is empty.
  Text getText() const;
  void setEntryShown(bool shown);
  // The caption, frame and font of a layout line's styles.
  void setStyle(TextView captionColour, TextView frameColour, TextView fontText);
  void setCaption(TextView caption);
  // Draws the frame, the caption and places the entry area; nothing while hidden.
  void paint();

  // Set by the panel: the bar's origin and width for the next paint, its visibility, and the
  // index of its button among the panel's items (-1 none).
  void place(float x, float y, float width);
  void setVisible(bool visible);
  bool visible() const;
  float height() const;
  float captionWidth() const;
  Text caption() const;
  Text frameColour() const;
  Text captionColour() const;
  BoxValue editingBox() const;
  // The bar's own rectangle (window pixels) where the next paint draws it.
  BoxValue box() const;
  void setItemIndex(int index);
  int itemIndex() const;

 private:
  TextEntryArea* area() const { return area_; }
  // Lays the caption out at the hub's font, wrapped in its column, handing each character and
  // its baseline point to place (none: only measures); returns where the last line ends (its
  // baseline and descent).
  float walkCaption(GraphicsHub& hub, const std::function<void(TextView, float, float)>& place) const;
  // The caption's font size: the bar's, shrunk until the caption fits the bar's height. Leaves
  // the hub at that size.
  float fitCaption(GraphicsHub& hub);

  // What the fitted caption size was worked out from, so a paint fits it once.
  struct CaptionFit {
    Text caption;
    Text fontText;
    float fontSize = 0.0f;
    float height = 0.0f;
    float captionWidth = 0.0f;
    float topGap = 0.0f;
    bool operator==(const CaptionFit&) const = default;
  };

  WindowPanel& owner_;
  std::recursive_mutex& lock_;
  CommonUtil* state_ = nullptr;
  GraphicsHub* hub_ = nullptr;
  TextEntryArea* area_ = nullptr;
  Text caption_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  float width_ = 100.0f;
  float height_ = 70.0f;
  int dpi_ = 240;
  float captionWidth_ = 80.0f;
  float topGap_ = 3.0f;
  float rightGap_ = 5.0f;
  float bottomGap_ = 3.0f;
  Text fontText_;
  float fontSize_ = 40.0f;
  CaptionFit captionFit_;
  float captionSize_ = 40.0f;
  BoxValue editingBox_;
  int itemIndex_ = -1;
  Text captionColour_;
  Text frameColour_;
  bool visible_ = false;
};

}  // namespace vexnor
