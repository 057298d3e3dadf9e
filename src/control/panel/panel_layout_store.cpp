/*
 * Builds the contents of a window panel from named layout texts and remembers which layouts were
 * shown. A text is split into lines; each line updates a running style, and applyLine then turns
 * it into a setting, a bar, a list or an item. The public methods take the store's mutex and pass
 * on to the Locked methods, which call each other without locking, since std::mutex cannot be
 * taken twice by one thread. Where both locks are needed, the panel's is taken after the store's.
 * loadStyles has to come first, because without a state no layout text is read.
 */
#include "control/panel/panel_layout_store.h"

#include <algorithm>

#include "control/panel/definition_text.h"
#include "control/panel/panel_texts.h"
#include "control/panel/window_panel.h"
#include "foundation/common_util.h"
#include "foundation/text_codec.h"

namespace vexnor {
namespace {

// A text of 10 characters or fewer counts as no layout; in replace mode the panel is still emptied
// and the name still recorded.
constexpr std::size_t kShortFileLength = 10;
constexpr std::size_t kMinFields = 3;
constexpr int kLayoutColumns = 7;
constexpr int kEnterKey = 10;
constexpr int kEscapeKey = 27;
constexpr int kListFontSize = 35;

bool startsWith(TextView text, TextView prefix) { return text.starts_with(prefix); }

int keywordNumberOr(TextView field, std::size_t index, int fallback) {
  return DefinitionText::keywordNumber(field, index).value_or(fallback);
}

}  // namespace

PanelLayoutStore::PanelLayoutStore() : defaultLayout_(texts::kDefaultLayoutName) {}

void PanelLayoutStore::loadStyles(CommonUtil& state) {
  std::scoped_lock guard(mutex_);
  // Only the address is kept, so the state must outlive the later calls that read layouts or size
  // the list.
  state_ = &state;
  styles_ = StyleTable::load(texts::kPanelStyleFileName, state);
  // Without a style 1 the state keeps its default style.
  const Text background = styles_.value(1, 2);
  if (background.empty()) return;
  state.currentStyle.set(background);
  state.defaultStyle.set(background);
}

void PanelLayoutStore::applyLayout(TextView name, WindowPanel& panel, int mode) {
  std::scoped_lock guard(mutex_);
  applyLayoutLocked(name, panel, mode);
}

// The caller holds mutex_. The panel's lock is held to the end, so clearing, filling and laying
// out appear as one change to others who take it.
void PanelLayoutStore::applyLayoutLocked(TextView name, WindowPanel& panel, int mode) {
  const auto panelLock = panel.lock();
  const Text text = state_ != nullptr ? DefinitionText::read(texts::kLayoutPrefix, name, *state_) : Text();
  if (mode == kReplace) {
    panel.clearItems();
    // Only a replacing pass is recorded, so layouts added on top never become the current one.
    history_.push(name);
  }
  if (text.size() > kShortFileLength) {
    if (mode == kReplace) {
      // Zero lines drops the height left by the previous layout's bar; a bar line further down
      // sets it again.
      panel.textBar().setHeight(panel.lineHeight(), 0.0f);
      // An added layout keeps the columns of the one it is added to.
      panel.setColumnsPerRow(kLayoutColumns);
    }
    // One object serves the whole text, so values that a line's style field leaves alone carry
    // over from the lines before.
    StyleValues style;
    for (const Text& line : TextHelpers::splitLines(text)) {
      if (line.empty()) continue;
      const std::vector<Text> fields = DefinitionText::fields(line);
      // applyLine reads the first three fields unchecked, so shorter lines must stop here.
      if (fields.size() < kMinFields) continue;
      style.apply(fields[2], styles_);
      applyLine(fields, style, panel);
    }
  }
  if (mode == kReplace) panel.layoutItems();
}

// Needs at least three fields. Numbers follow the keyword after '-': "#barsize-4-2" makes the
// caption 4 line heights wide and the bar 2 lines high. A key without a keyword is an item's name.
void PanelLayoutStore::applyLine(const std::vector<Text>& fields, const StyleValues& style,
                                 WindowPanel& panel) {
  const Text& key = fields[0];
  TextBar& bar = panel.textBar();
  const float lineHeight = panel.lineHeight();
  if (startsWith(key, texts::kColumnsKeyword)) {
    // A count below 1 counts as missing: no row may have no cell.
    const int columns = keywordNumberOr(key, 1, kLayoutColumns);
    panel.setColumnsPerRow(columns >= 1 ? columns : kLayoutColumns);
  } else if (startsWith(key, texts::kSlideKeyword)) {
    // The label height is a static value, so this reaches all its readers, not just this panel.
    if (DefinitionText::keywordPart(key, 1) == texts::kSlideMarker) CommonUtil::labelHeight.store(-2.0f);
  } else if (startsWith(key, texts::kBarButtonKeyword) || startsWith(key, texts::kBarKeyword)) {
    bar.setHeight(lineHeight, static_cast<float>(keywordNumberOr(key, 1, 5)));
    bar.setStyle(style.text(), style.fill(), style.font());
    // A plain bar keeps -1, as it has no button; otherwise the bar remembers the index of the
    // button just added.
    int itemIndex = -1;
    if (startsWith(key, texts::kBarButtonKeyword)) {
      itemIndex = panel.addItem(texts::kBarButtonName, texts::kBarButtonGroup, texts::kBarButtonText,
                                texts::kBarButtonView, 0, kEnterKey, true, style.text(), style.fill(),
                                style.stateColour(), style.font());
    }
    bar.setItemIndex(itemIndex);
    panel.openTextBar(keywordNumberOr(key, 2, 0), keywordNumberOr(key, 3, 1), fields[1]);
  } else if (startsWith(key, texts::kBarSizeKeyword)) {
    bar.setCaptionWidth(lineHeight * static_cast<float>(keywordNumberOr(key, 1, 5)));
    bar.setHeight(lineHeight, static_cast<float>(keywordNumberOr(key, 2, 1)));
    bar.setStyle(style.text(), style.fill(), style.font());
    bar.setItemIndex(-1);
  } else if (startsWith(key, texts::kListKeyword)) {
    EntryListPanel& list = panel.entryList();
    list.setFont(style.font(), kListFontSize);
    const int rows = keywordNumberOr(key, 1, 5);
    // "#list" asks for 5 rows, while "#list-0" keeps the count the list already has.
    if (rows >= 1) list.setRows(rows);
    // The list may not outgrow the view: 8 rows of 40 want 320, but a view of 600 with a bar of 80
    // and finished rows of 240 leaves 280. Bar and item lines must therefore precede the list line
    // to be counted.
    const float barHeight = bar.visible() ? bar.height() : 0.0f;
    float height = static_cast<float>(list.rows()) * list.rowHeight();
    if (state_ != nullptr) {
      const float room =
          static_cast<float>(state_->viewHeight.load()) - barHeight - panel.completedRowsHeight();
      height = std::min(height, room);
    }
    list.setHeight(height);
    list.setColours(style.text(), style.fill(), style.stateColour());
    list.setVisible(true);
    panel.updateHeight();
  } else if (fields.size() == kMinFields) {
    panel.appendItem(key, texts::kLayoutGroupText, TextCodec::decodeIfMarked(fields[1], texts::kCharsetUtf8),
                     -1, -1, true, style.text(), style.fill(), style.stateColour(), style.font());
  } else {
    // The fourth field is the item's view; further fields are ignored.
    panel.addItem(key, texts::kLayoutGroupText, TextCodec::decodeIfMarked(fields[1], texts::kCharsetUtf8),
                  fields[3], 0, kEnterKey, true, style.text(), style.fill(), style.stateColour(),
                  style.font());
  }
}

void PanelLayoutStore::showLayout(TextView name, WindowPanel& panel) {
  std::scoped_lock guard(mutex_);
  showLayoutLocked(name, panel);
}

void PanelLayoutStore::showLayoutLocked(TextView name, WindowPanel& panel) {
  // The reset name is replaced before anything is recorded, so the history receives the default
  // layout's own name.
  const Text shown = name == texts::kResetLayoutName ? defaultLayout_ : Text(name);
  panel.setNonDefaultLayout(shown.find(defaultLayout_) == Text::npos);
  panel.setDocked(shown.find(texts::kUndockMarker) == Text::npos);
  applyLayoutLocked(shown, panel, kReplace);
  // Must come second, since the replacing pass empties the panel.
  applyLayoutLocked(texts::kViewsLayoutName, panel, kAdd);
}

void PanelLayoutStore::back(WindowPanel& panel) {
  std::scoped_lock guard(mutex_);
  // The first pop drops the current layout; the second takes the one before, which showing pushes
  // again. From A, B, C this shows B and leaves A, B.
  history_.pop();
  Text previous = history_.pop();
  if (previous.empty() || previous == texts::kResetLayoutName) previous = defaultLayout_;
  showLayoutLocked(previous, panel);
}

void PanelLayoutStore::showMenuLayout(WindowPanel& panel) {
  std::scoped_lock guard(mutex_);
  // Recording the menu layout twice in a row would make back return to the menu layout itself.
  if (history_.peek() != texts::kMenuLayoutName) showLayoutLocked(texts::kMenuLayoutName, panel);
}

void PanelLayoutStore::leaveMenuLayout(WindowPanel& panel) {
  {
    // The lock must be released before back, which takes the same mutex.
    std::scoped_lock guard(mutex_);
    if (history_.peek() != texts::kMenuLayoutName) return;
  }
  back(panel);
}

Text PanelLayoutStore::currentLayout() const {
  std::scoped_lock guard(mutex_);
  return history_.peek();
}

Text PanelLayoutStore::currentLayoutKey() const {
  std::scoped_lock guard(mutex_);
  Text key = history_.peek();
  // "main~tools-2" and "tools-2" both give "tools"; without a '-', find returns npos and substr
  // keeps the whole text.
  const std::vector<Text> parts = TextHelpers::split(key, texts::kLayoutNameSeparator);
  if (parts.size() >= 2) key = parts[1];
  return key.substr(0, key.find(texts::kKeywordNumberSeparator));
}

// Leaves the history untouched, so currentLayout still answers with the last recorded layout.
void PanelLayoutStore::resetPanel(WindowPanel& panel) {
  std::scoped_lock guard(mutex_);
  const auto panelLock = panel.lock();
  panel.clearItems();
  TextBar& bar = panel.textBar();
  bar.applyFont(CommonUtil::textFontSpec.get());
  const int barItem =
      panel.addItem(texts::kBarButtonName, texts::kBarButtonGroup, texts::kBarButtonText,
                    texts::kBarButtonView, 0, kEnterKey, false, Text(), Text(), Text(), Text());
  bar.setItemIndex(barItem);
  bar.setHeight(panel.lineHeight(), 3.0f);
  panel.openTextBar(0, 1, texts::kResetBarCaption);

  panel.appendItem(texts::kResetMenuName, texts::kLayoutGroupText, texts::kResetMenuText);
  for (int i = 0; i < 3; ++i)
    panel.appendItem(texts::kResetSpacerName, texts::kLayoutGroupText, texts::kResetSpacerText);
  panel.appendItem(texts::kSelectedItemName, texts::kLayoutGroupText, texts::kSelectedItemText);
  panel.appendItem(texts::kResetCloseName, texts::kLayoutGroupText, texts::kResetCloseText, 0, kEscapeKey,
                   false, Text(), Text(), Text(), Text());
  // The state is set by name, so the item has to be added first.
  panel.setItemState(texts::kSelectedItemName, 1);
  panel.layoutItems();
}

}  // namespace vexnor
