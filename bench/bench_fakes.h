// Stand-ins of the window's side for the stages that drive the panels without a window: an
// entry area that is never shown and an overlay owner that takes no results.
#pragma once

#include "control/panel/text_entry_area.h"
#include "control/render/render_owner.h"

namespace vexnor::bench {

class NoEntryBox : public TextEntryArea {
 public:
  Text text() const override { return {}; }
  void setText(TextView, bool) override {}
  Text rememberedText() const override { return {}; }
  void setRememberedText(TextView) override {}
  int entryMode() const override { return 0; }
  void setEntryMode(int, int) override {}
  void setShown(bool) override {}
  void setOrigin(float, float) override {}
  void setEditingRect(float, float, float, float) override {}
};

class QuietOverlayOwner : public RenderOwner {
 public:
  explicit QuietOverlayOwner(const FontRegistry& fonts) : fonts_(fonts) {}
  bool isPainting() const override { return false; }
  void handleWorkerResult(int, TextView, TextView) override {}
  const FontRegistry& fontRegistry() const override { return fonts_; }

 private:
  const FontRegistry& fonts_;
};

}  // namespace vexnor::bench
