/*
 * Keeps the text field's placement, styles and caption, and draws them. Callers store values under
 * the panel's lock; paint then derives the gaps from the resolution, draws frame and caption, and
 * tells the entry area where to sit. The gaps come first because both the caption fit and the
 * editing rectangle use them. Typed text stays in the entry area. attachHub has to come before
 * applyFont and paint, which do nothing without a hub.
 */
#include "control/panel/text_bar.h"

#include <functional>

#include "control/panel/panel_texts.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

// The resolution at which sizes apply unscaled: at 240 the gaps are 6 pixels, at 480 they are 12.
constexpr int kUiBase = 240;
constexpr float kCaptionIndent = 10.0f;
constexpr float kCaptionLineGap = 10.0f;
constexpr float kCaptionWrapSlack = 5.0f;
constexpr float kCaptionColumnSamples = 10.0f;
// A caption that does not fit the bar shrinks by this factor a step, in at most so many steps.
constexpr float kCaptionShrink = 0.9f;
constexpr int kCaptionShrinkSteps = 40;

}  // namespace

TextBar::TextBar(WindowPanel& owner, std::recursive_mutex& panelLock)
    : owner_(owner), lock_(panelLock), caption_(texts::kTextBarCaption), fontText_(texts::kTextBarFont) {}

void TextBar::attachHub(CommonUtil& state, GraphicsHub& hub) {
  std::scoped_lock guard(lock_);
  state_ = &state;
  hub_ = &hub;
  fontText_ = CommonUtil::textFontSpec.get();
}

void TextBar::setEntryArea(TextEntryArea* area) {
  std::scoped_lock guard(lock_);
  area_ = area;
}

void TextBar::applyFont(TextView fontText) {
  std::scoped_lock guard(lock_);
  if (state_ == nullptr || hub_ == nullptr) return;
  dpi_ = state_->dpi.load();
  fontText_ = Text(fontText);
  hub_->setFont(fontText_);
  fontSize_ = static_cast<float>(dpi_) * 40.0f / kUiBase;
  if (hub_->getFontSize() != fontSize_) hub_->setFontSize(fontSize_);
  captionWidth_ = kCaptionColumnSamples * static_cast<float>(hub_->getTextWidth(texts::kTextBarSample));
}

// The panel's updateHeight reads this bar's height back, so the new value is stored first. It also
// takes the same lock again, which works because the mutex is recursive.
void TextBar::setHeight(float lineHeight, float lines) {
  std::scoped_lock guard(lock_);
  height_ = lineHeight * lines;
  owner_.updateHeight();
}

void TextBar::setCaptionWidth(float width) {
  std::scoped_lock guard(lock_);
  captionWidth_ = width;
}

void TextBar::setText(TextView text) {
  std::scoped_lock guard(lock_);
  // The comparison is with the remembered text, not with what the area holds now, so repeating the
  // same text leaves what was typed since untouched.
  if (area_ == nullptr || area_->rememberedText() == text) return;
  area_->setRememberedText(text);
  area_->setText(text, !text.empty());
}

Text TextBar::getText() const {
  std::scoped_lock guard(lock_);
  Text text = area_ != nullptr ? area_->text() : Text();
  return text.empty() ? Text(texts::kTextBarDefaultText) : text;
}

void TextBar::setEntryShown(bool shown) {
  std::scoped_lock guard(lock_);
  if (visible_ && area_ != nullptr) area_->setShown(shown);
}

void TextBar::setStyle(TextView captionColour, TextView frameColour, TextView fontText) {
  std::scoped_lock guard(lock_);
  captionColour_ = Text(captionColour);
  frameColour_ = Text(frameColour);
  fontText_ = Text(fontText);
}

void TextBar::setCaption(TextView caption) {
  std::scoped_lock guard(lock_);
  caption_ = Text(caption);
}

float TextBar::walkCaption(GraphicsHub& hub, const std::function<void(TextView, float, float)>& place) const {
  const float lineHeight = static_cast<float>(hub.getFontHeight());
  float penX = x_ + kCaptionIndent;
  float penY = y_ + topGap_ + lineHeight;
  // One character at a time, so a long caption wraps inside its column.
  for (std::size_t i = 0; i < caption_.size(); ++i) {
    const TextView character = TextView(caption_).substr(i, 1);
    const float advance = static_cast<float>(hub.getTextWidth(character));
    // With a column of 80 the limit is 85 from the bar's left edge. Characters 20 wide start at
    // 10, 30 and 50; the fourth would end at 90, so it opens a new line. Each character wraps at
    // most once, even one wider than the column.
    if (penX + advance >= x_ + captionWidth_ + kCaptionWrapSlack) {
      penY += lineHeight + kCaptionLineGap;
      penX = x_ + kCaptionIndent;
    }
    if (place) place(character, penX, penY);
    penX += advance;
  }
  return penY + static_cast<float>(hub.font().wholeDescent());
}

float TextBar::fitCaption(GraphicsHub& hub) {
  // The bar's y is left out of the key because it moves the caption's end and the bottom edge
  // alike, so moving the bar keeps the fitted size.
  const CaptionFit fit{caption_, fontText_, fontSize_, height_, captionWidth_, topGap_};
  if (fit == captionFit_) return captionSize_;
  // The bar's height comes from the panel's lines, its font from the resolution: a caption
  // too tall for the bar shrinks until its lines end above the bar's bottom gap.
  float size = fontSize_;
  hub.setFontSize(size);
  const float bottom = y_ + height_ - bottomGap_;
  // A size of 40 goes to 36, then 32.4. The caption is laid out again at each size, since narrower
  // characters may also need fewer lines.
  for (int step = 0; step < kCaptionShrinkSteps && walkCaption(hub, nullptr) > bottom; ++step) {
    size *= kCaptionShrink;
    hub.setFontSize(size);
  }
  captionFit_ = fit;
  captionSize_ = size;
  return size;
}

void TextBar::paint() {
  std::scoped_lock guard(lock_);
  if (!visible_ || hub_ == nullptr) return;
  GraphicsHub& hub = *hub_;
  // The gaps follow the resolution the panel lays out at, also when no font was applied.
  if (state_ != nullptr) dpi_ = state_->dpi.load();
  const float gap = static_cast<float>(numbers::divide(dpi_ * 6, kUiBase));
  topGap_ = rightGap_ = bottomGap_ = gap;

  if (const auto frame = UnitHelpers::opaqueColorFromText(frameColour_)) {
    hub.setPaintMode(0);
    hub.setColor(*frame);
    hub.drawRect(x_, y_, x_ + width_, y_ + height_);
    hub.setColor(0xFFFFFF);
    hub.drawRect(x_ + captionWidth_, y_ + topGap_, x_ + width_ - rightGap_, y_ + height_ - bottomGap_);
  }

  if (const auto colour = UnitHelpers::opaqueColorFromText(captionColour_)) {
    hub.setColor(*colour);
    hub.setFont(fontText_);
    // fitCaption returns a remembered size without touching the hub, so the size is set here in
    // both cases.
    hub.setFontSize(fitCaption(hub));
    walkCaption(hub, [&hub](TextView character, float penX, float penY) {
      hub.drawText(character, static_cast<float>(numbers::roundToInt(penX)),
                   static_cast<float>(numbers::roundToInt(penY)));
    });
    hub.setFont(fontText_);
  }

  const float left = x_ + captionWidth_;
  const float right = x_ + width_ - rightGap_;
  if (area_ != nullptr) {
    // The area gets offsets without x_ and y_, while editingBox_ below holds window pixels. A bar
    // 1000 wide with a caption column of 80 and gaps of 6 leaves an editing width of 914.
    area_->setEditingRect(captionWidth_, topGap_, width_ - captionWidth_ - rightGap_,
                          height_ - topGap_ - bottomGap_);
  }
  editingBox_.set(left, y_ + topGap_, right, y_ + height_ - bottomGap_);
}

void TextBar::place(float x, float y, float width) {
  std::scoped_lock guard(lock_);
  x_ = x;
  y_ = y;
  width_ = width;
}

// The panel's height depends on this flag but is not updated from here; openTextBar and clearItems
// call updateHeight after changing it.
void TextBar::setVisible(bool visible) {
  std::scoped_lock guard(lock_);
  visible_ = visible;
}

bool TextBar::visible() const {
  std::scoped_lock guard(lock_);
  return visible_;
}

float TextBar::height() const {
  std::scoped_lock guard(lock_);
  return height_;
}

float TextBar::captionWidth() const {
  std::scoped_lock guard(lock_);
  return captionWidth_;
}

Text TextBar::caption() const {
  std::scoped_lock guard(lock_);
  return caption_;
}

Text TextBar::frameColour() const {
  std::scoped_lock guard(lock_);
  return frameColour_;
}

Text TextBar::captionColour() const {
  std::scoped_lock guard(lock_);
  return captionColour_;
}

BoxValue TextBar::editingBox() const {
  std::scoped_lock guard(lock_);
  return editingBox_;
}

// Worked out from the current placement and height, whereas editingBox_ keeps what the last paint
// set.
BoxValue TextBar::box() const {
  std::scoped_lock guard(lock_);
  BoxValue box;
  box.set(x_, y_, x_ + width_, y_ + height_);
  return box;
}

void TextBar::setItemIndex(int index) {
  std::scoped_lock guard(lock_);
  itemIndex_ = index;
}

int TextBar::itemIndex() const {
  std::scoped_lock guard(lock_);
  return itemIndex_;
}

}  // namespace vexnor
