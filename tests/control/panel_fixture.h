// The panel tests' world: an application state over a base folder (a fresh one whose data/
// folder the test fills, or the repository's shipped one), the shipped fonts with a drawing
// context on the state, and fakes of the text-entry area and the engine's selection queries.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/panel/panel_selection_queries.h"
#include "control/panel/text_entry_area.h"
#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "platform/graphics/raster_image.h"
#include "support/scoped_environment.h"
#include "support/shipped_font_set.h"
#include "support/test_folder.h"

namespace vexnor::test_support {

class FakeTextEntryArea : public TextEntryArea {
 public:
  Text text() const override { return text_; }
  void setText(TextView text, bool caretToEnd) override {
    text_ = Text(text);
    ++textWrites;
    caretAtEnd = caretToEnd;
  }
  Text rememberedText() const override { return remembered_; }
  void setRememberedText(TextView text) override { remembered_ = Text(text); }
  int entryMode() const override { return mode; }
  void setEntryMode(int newMode, int newFontChoice) override {
    mode = newMode;
    fontChoice = newFontChoice;
  }
  void setShown(bool isShown) override { shown = isShown; }
  void setOrigin(float x, float y) override { origin = {x, y}; }
  void setEditingRect(float left, float top, float width, float height) override {
    rect = {left, top, width, height};
  }

  int mode = 0;
  int fontChoice = 0;
  bool shown = false;
  int textWrites = 0;
  bool caretAtEnd = false;
  std::vector<float> origin;
  std::vector<float> rect;

 private:
  Text text_;
  Text remembered_;
};

class FakeSelectionQueries : public PanelSelectionQueries {
 public:
  Text describeAnchor() const override { return description; }
  int selectionMode() const override { return mode; }
  int selectionCount() const override { return count; }
  Text visitSelection(TextView, TextView key) override { return key == countKey ? countValue : kindValue; }

  Text description = u";";
  int mode = 0;
  int count = 0;
  Text countKey;
  Text countValue;
  Text kindValue;
};

// The names of the shipped definition files prefix + name + ".def".
inline std::vector<Text> shippedDefinitionNames(const std::string& prefix) {
  std::vector<Text> names;
  const std::filesystem::path data = std::filesystem::path(VEXNOR_SHIPPED_BASE_DIR) / "data";
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with(prefix) || !file.ends_with(".def")) continue;
    names.push_back(fromUtf8(file.substr(prefix.size(), file.size() - prefix.size() - 4)));
  }
  return names;
}

// Sets VEXNOR_BASE_DIR and VEXNOR_USER_DATA_DIR for the state's lifetime.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace("vexnor-panel");
    std::filesystem::create_directories(folder_->path() / "base" / "data");
    useBase((folder_->path() / "base").string());
  }
  void TearDown() override {
    hub_.reset();
    state_.reset();
    environment_.restore();
  }

  // A state whose shipped folder is base/data.
  void useBase(const std::string& base) {
    state_.reset();
    environment_.restore();
    environment_.set("VEXNOR_BASE_DIR", base);
    environment_.set("VEXNOR_USER_DATA_DIR", (folder_->path() / "user").string());
    CommonUtil::initStatics();
    state_ = std::make_unique<CommonUtil>(nullptr);
  }
  void useShippedBase() { useBase(VEXNOR_SHIPPED_BASE_DIR); }

  void writeData(const std::string& name, const std::string& text) const {
    std::ofstream(folder_->path() / "base" / "data" / name, std::ios::binary) << text;
  }

  // A white drawing context of widthPx x heightPx at the state's resolution.
  GraphicsHub& hub(float widthPx, float heightPx) {
    fonts_.emplace();
    hub_ = std::make_unique<GraphicsHub>(fonts_->registry);
    const float perMm = static_cast<float>(state_->dpi.load()) / 25.4f;
    hub_->setSizeForState(*state_, widthPx / perMm, heightPx / perMm);
    hub_->setColor(0xFFFFFF);
    hub_->drawRect(0, 0, static_cast<float>(hub_->image()->width()),
                   static_cast<float>(hub_->image()->height()));
    return *hub_;
  }

  std::optional<TestFolder> folder_;
  std::unique_ptr<CommonUtil> state_;
  std::optional<ShippedFontSet> fonts_;
  std::unique_ptr<GraphicsHub> hub_;

 private:
  ScopedEnvironment environment_;
};

}  // namespace vexnor::test_support
