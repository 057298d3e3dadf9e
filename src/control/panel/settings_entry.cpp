/*
 * Turns a definition text into a list of items, lays out the items of one page in rows, draws
 * them, and answers pointer queries from what was drawn last. The constructor reads the definition
 * once; from then on each drawing picks the page, gives its items bounds and records the frame,
 * and itemAt matches points against those bounds. The mutex is not recursive, so a method that
 * holds it must not call another method that locks.
 */
#include "control/panel/settings_entry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "control/panel/definition_text.h"
#include "control/panel/panel_texts.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

constexpr std::size_t kShortFileLength = 10;
constexpr std::size_t kStyleFields = 3;
constexpr std::size_t kItemFields = 4;
constexpr int kUiBase = 240;
// 6 mm at one dot per inch.
constexpr double kRowInches = 0.2362204724409449;
constexpr float kFrameShare = 0.1f;
constexpr float kViewShare = 0.9f;
constexpr char16_t kFill[] = u"ff0000ff";
constexpr char16_t kFillOn[] = u"ff444444";
constexpr char16_t kText[] = u"ffffffff";
constexpr std::uint32_t kGrey = 0xFF888888u;

// A keyword's number when it is a whole number of 1 or more; the fallback otherwise.
int positiveKeywordNumber(TextView field, int fallback) {
  const std::optional<int> number = DefinitionText::keywordNumber(field, 1);
  return number && *number >= 1 ? *number : fallback;
}

}  // namespace

SettingsEntry::SettingsEntry(TextView definitionName, TextView name, CommonUtil& state, int alignX,
                             int alignY, bool visible)
    : state_(state),
      definitionName_(definitionName),
      name_(name),
      alignX_(alignX),
      alignY_(alignY),
      styles_(StyleTable::load(texts::kBoxStyleFileName, state)),
      visible_(visible) {
  box_.reset();
  // setPage records only changes, so the starting page has to be pushed here.
  pageHistory_.push(name_);
  readDefinition(DefinitionText::read(texts::kBoxDefinitionPrefix, definitionName_, state_));
}

void SettingsEntry::readDefinition(TextView text) {
  if (text.size() <= kShortFileLength) return;
  const float viewLimit = kViewShare * static_cast<float>(state_.viewWidth.load() - state_.viewLeft.load());
  // Lives across lines: an item whose style field is empty keeps the style of the lines before it.
  StyleValues style;
  bool firstItem = true;
  for (const Text& line : TextHelpers::splitLines(text)) {
    const std::vector<Text> fields = DefinitionText::fields(line);
    // Runs before the line's kind is known, so a keyword line with three fields also sets the
    // style for the items after it.
    if (fields.size() >= kStyleFields) style.apply(fields[2], styles_);
    if (!fields.empty() && fields[0].starts_with(texts::kColumnsKeyword)) {
      // Fewer than one column would leave no cell width.
      columns_ = positiveKeywordNumber(fields[0], kDefaultColumns);
    } else if (!fields.empty() && fields[0].starts_with(texts::kWidthKeyword)) {
      widthMm_ = DefinitionText::keywordNumber(fields[0], 1).value_or(kDefaultWidthMm);
    } else if (fields.size() >= kItemFields) {
      PanelItem& item = items_.emplace_back(DefinitionText::styledItem(fields, style));
      item.viewName = fields[3];
      if (firstItem) defaultPage_ = fields[3];
      firstItem = false;
    }
    // Worked out again after each line, so the last width line wins and a file without one gets
    // kDefaultWidthMm. Later changes of the view do not resize the box.
    widthPx_ = std::min(UnitHelpers::mmToPixels(state_, static_cast<float>(widthMm_)), viewLimit);
  }
}

Text SettingsEntry::getName() const {
  std::scoped_lock guard(mutex_);
  return name_;
}

Text SettingsEntry::getDefinitionName() const { return definitionName_; }

Text SettingsEntry::setPage(TextView page) {
  std::scoped_lock guard(mutex_);
  if (!page.empty() && page != name_) {
    name_ = Text(page);
    pageHistory_.push(page);
  }
  return name_;
}

// The stored list's entries go into the prefixed items in order; items past its end show an
// empty slot. The list is written back without its empty entries.
void SettingsEntry::fillStoredList() {
  const std::vector<Text> entries = TextHelpers::split(state_.storedText.get(), texts::kStoredListSeparator);
  const Text prefix(texts::kStoredItemPrefix);
  Text kept;
  std::size_t next = 0;
  for (PanelItem& item : items_) {
    // A filled item keeps the prefix in its new name, so the next drawing recognises it as a slot
    // and fills it afresh.
    if (!item.name.starts_with(prefix)) continue;
    while (next < entries.size() && entries[next].empty()) ++next;
    if (next >= entries.size()) {
      item.name = prefix;
      item.text = texts::kEmptySlotText;
      continue;
    }
    std::array<Text, 2> parts;
    TextHelpers::splitOnChar(entries[next], texts::kStoredEntrySeparator, parts, true);
    item.name = prefix + parts[0];
    item.text = parts[1];
    // Only entries that got a slot are kept: with 3 slots and 5 filled entries, the last 2 leave
    // the stored list.
    kept += entries[next];
    kept += texts::kStoredListSeparator;
    ++next;
  }
  state_.storedText.set(kept);
}

float SettingsEntry::drawItems(GraphicsHub& hub, float x, float y) {
  std::scoped_lock guard(mutex_);
  // Must come before the page is chosen, since it renames items and the hidden test goes by name.
  if (name_ == texts::kStoredListBoxName) fillStoredList();

  std::vector<std::size_t> page;
  // Clears the items of other pages too, so that itemAt cannot match bounds from an earlier
  // drawing.
  for (PanelItem& item : items_) {
    item.bounds.reset();
    item.shown = false;
  }
  // Hidden items do not count, so a page with nothing but hidden items falls back to the default
  // page. The two pages are not mixed.
  for (const TextView wanted : {TextView(name_), TextView(defaultPage_)}) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].viewName == wanted && !isHiddenLocked(items_[i].name)) page.push_back(i);
    }
    if (!page.empty()) break;
  }
  if (page.empty()) return 0.0f;

  const int dpi = state_.dpi.load();
  const float rowHeight = static_cast<float>(dpi * kRowInches);
  const float cellWidth = widthPx_ / static_cast<float>(columns_);
  float x0 = x;
  // The incoming x is the left edge, the centre (1) or the right edge (2). With x = 500 and a
  // width of 200 the box starts at 500, 400 or 300.
  switch (alignX_) {
    case 1:
      x0 = x - widthPx_ / 2.0f;
      break;
    case 2:
      x0 = x - widthPx_;
      break;
    case 3: {
      const float viewWidth = static_cast<float>(state_.viewWidth.load());
      // A free box keeps its own x_ unless that lies beyond the view: with a view of 1000 and a
      // width of 200, 1100 becomes 800, while 900 stays.
      x0 = x_ > viewWidth ? viewWidth - widthPx_ : x_;
      break;
    }
    default:
      break;
  }
  const float y0 = alignY_ == 4 ? y_ : y;

  drawnNames_.clear();
  float cursorX = x0;
  float cursorY = y0;
  const Text fontText = CommonUtil::textFontSpec.get();
  const float fontSize = CommonUtil::textFontSize.load();
  for (const std::size_t index : page) {
    // Whole pixels are compared so that rounding does not push the last column down: 3 columns in
    // 100 pixels may end at 100.00001, which still fits. A fourth cell would end at 133 and starts
    // a new row.
    if (std::floor(widthPx_) < std::floor(cursorX + cellWidth - x0)) {
      cursorX = x0;
      cursorY += rowHeight;
    }
    PanelItem& item = items_[index];
    item.bounds.set(cursorX, cursorY, cursorX + cellWidth, cursorY + rowHeight);
    item.draw(hub, item.state == 1 ? kFillOn : kFill, kText, static_cast<float>(dpi), fontText, fontSize);
    drawnNames_ += item.name;
    drawnNames_ += texts::kPropertyItemSeparator;
    item.shown = true;
    cursorX += cellWidth;
  }

  heightPx_ = cursorY + rowHeight - y0;
  hub.setPaintMode(0);
  // Fills what the last row leaves open: 4 items of 6 columns in 600 pixels leave 400 to 600.
  if (cursorX < x0 + widthPx_) {
    hub.setColor(kGrey);
    hub.drawRect(cursorX, cursorY, x0 + widthPx_, cursorY + rowHeight);
  }
  hub.setPaintMode(1);
  // The wide frame goes first and the narrower grey one over it. At 240 dpi the strokes are about
  // 5.7 and 3 wide.
  hub.setColor(0xFFFFFF);
  hub.setStrokeWidth(rowHeight * kFrameShare);
  hub.drawRect(x0, y0, x0 + widthPx_, y0 + heightPx_);
  hub.setColor(kGrey);
  hub.setStrokeWidth(static_cast<float>(numbers::divide(dpi * 3, kUiBase)));
  hub.drawRect(x0, y0, x0 + widthPx_, y0 + heightPx_);
  hub.setPaintMode(0);
  box_.set(x0, y0, x0 + widthPx_, y0 + heightPx_);
  // Kept for aligned boxes too, because a press measures its grab offset from here and snapping
  // compares it with the sides of the view.
  x_ = x0;
  y_ = y0;
  return heightPx_ + rowHeight * kFrameShare;
}

Text SettingsEntry::itemAt(float x, float y, std::span<int> index) const {
  std::scoped_lock guard(mutex_);
  if (!index.empty()) index[0] = -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const PanelItem& item = items_[i];
    if (item.name.empty() || !item.shown || !item.bounds.isSet) continue;
    if (drawnNames_.find(item.name + texts::kPropertyItemSeparator) == Text::npos) continue;
    if (!item.bounds.hitTest(x, y)) continue;
    // A position in items_, not in the page, so it suits itemText and setItemPressed.
    if (!index.empty()) index[0] = static_cast<int>(i);
    return Text(texts::kItemCommandPrefix) + item.name;
  }
  return Text();
}

// Searches from the end, so the last of several items with one name is found. Changes to the
// returned copy do not reach the box.
std::optional<PanelItem> SettingsEntry::findItem(TextView name) const {
  std::scoped_lock guard(mutex_);
  const auto found =
      std::find_if(items_.rbegin(), items_.rend(), [&](const PanelItem& item) { return item.name == name; });
  if (found == items_.rend()) return std::nullopt;
  return *found;
}

void SettingsEntry::clearItemsByPrefix(TextView prefix) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    if (item.name.starts_with(prefix)) item.state = 0;
  }
}

// Reaches every item with the name, on whichever page, where setItemTexts changes just the last.
// State 1 selects kFillOn in the next drawing.
void SettingsEntry::setItemState(TextView name, int state) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    if (item.name == name) item.state = state;
  }
}

void SettingsEntry::setItemHidden(TextView name, bool hidden) {
  std::scoped_lock guard(mutex_);
  std::erase(hiddenNames_, name);
  if (hidden) hiddenNames_.emplace_back(name);
}

bool SettingsEntry::isHiddenLocked(TextView name) const {
  return std::find(hiddenNames_.begin(), hiddenNames_.end(), name) != hiddenNames_.end();
}

bool SettingsEntry::setItemTexts(TextView name, TextView value, TextView shown) {
  std::scoped_lock guard(mutex_);
  const auto last =
      std::find_if(items_.rbegin(), items_.rend(), [&](const PanelItem& item) { return item.name == name; });
  if (last == items_.rend()) return false;
  last->fullText = Text(value);
  last->text = Text(shown);
  return true;
}

std::vector<PanelItem> SettingsEntry::items() const {
  std::scoped_lock guard(mutex_);
  return items_;
}

int SettingsEntry::columns() const {
  std::scoped_lock guard(mutex_);
  return columns_;
}

int SettingsEntry::widthMm() const {
  std::scoped_lock guard(mutex_);
  return widthMm_;
}

float SettingsEntry::widthPx() const {
  std::scoped_lock guard(mutex_);
  return widthPx_;
}

float SettingsEntry::heightPx() const {
  std::scoped_lock guard(mutex_);
  return heightPx_;
}

float SettingsEntry::x() const {
  std::scoped_lock guard(mutex_);
  return x_;
}

float SettingsEntry::y() const {
  std::scoped_lock guard(mutex_);
  return y_;
}

// Lasts only for a free box: with other alignments the next drawing overwrites x_ or y_ with the
// place it works out.
void SettingsEntry::setPosition(float x, float y) {
  std::scoped_lock guard(mutex_);
  x_ = x;
  y_ = y;
}

BoxValue SettingsEntry::box() const {
  std::scoped_lock guard(mutex_);
  return box_;
}

Text SettingsEntry::drawnNames() const {
  std::scoped_lock guard(mutex_);
  return drawnNames_;
}

Text SettingsEntry::defaultPage() const {
  std::scoped_lock guard(mutex_);
  return defaultPage_;
}

int SettingsEntry::pageHistorySize() const {
  std::scoped_lock guard(mutex_);
  return pageHistory_.size();
}

int SettingsEntry::alignX() const {
  std::scoped_lock guard(mutex_);
  return alignX_;
}

int SettingsEntry::alignY() const {
  std::scoped_lock guard(mutex_);
  return alignY_;
}

void SettingsEntry::setAlignment(int alignX, int alignY) {
  std::scoped_lock guard(mutex_);
  alignX_ = alignX;
  alignY_ = alignY;
}

int SettingsEntry::pressState() const {
  std::scoped_lock guard(mutex_);
  return pressState_;
}

void SettingsEntry::setPressState(int pressState) {
  std::scoped_lock guard(mutex_);
  pressState_ = pressState;
}

void SettingsEntry::backPage() {
  Text previous;
  {
    // The scope ends the lock before setPage, which takes the same non-recursive mutex again.
    std::scoped_lock guard(mutex_);
    pageHistory_.pop();
    previous = pageHistory_.empty() ? definitionName_ : pageHistory_.peek();
  }
  setPage(previous);
}

void SettingsEntry::clearPageHistory() {
  std::scoped_lock guard(mutex_);
  pageHistory_ = TextStack();
}

void SettingsEntry::setItemPressed(int index, bool pressed) {
  std::scoped_lock guard(mutex_);
  if (index >= 0 && static_cast<std::size_t>(index) < items_.size()) items_[index].pressed = pressed;
}

bool SettingsEntry::setItemPressed(TextView name, bool pressed) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    if (item.name != name) continue;
    item.pressed = pressed;
    return true;
  }
  return false;
}

std::optional<PanelItem> SettingsEntry::releasePressed() {
  std::scoped_lock guard(mutex_);
  std::optional<PanelItem> last;
  for (PanelItem& item : items_) {
    // Copied before the flag is cleared, so the returned item still reads as pressed.
    if (item.pressed) last = item;
    item.pressed = false;
  }
  return last;
}

Text SettingsEntry::itemText(int index) const {
  std::scoped_lock guard(mutex_);
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return Text();
  return items_[index].text;
}

}  // namespace vexnor
