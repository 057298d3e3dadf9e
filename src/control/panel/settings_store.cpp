/*
 * Keeps the boxes in a list whose end is the top of the pile, rebuilds them from saved lines and
 * writes them back in the same order. A pointer gesture runs through three calls that share
 * current_ and the grab offsets: press raises the box and marks its item, drag turns the press
 * into a move, and release hands back the item, snaps the box and ends the gesture. Methods ending
 * in Locked expect mutex_ to be held. Locks are taken from the store to an entry and not back,
 * which keeps the two from deadlocking.
 */
#include "control/panel/settings_store.h"

#include <algorithm>
#include <array>

#include "control/panel/panel_texts.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_file_util.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

// A file text this short holds no box.
constexpr std::size_t kShortestFileText = 4;
// Lines shorter than this are skipped.
constexpr std::size_t kShortestLine = 3;
// A line with fewer fields is a header line; with this many or more it makes a box.
constexpr std::size_t kHeaderFieldLimit = 5;
constexpr std::size_t kBoxFields = 6;
// A third name part shorter than this does not rename the box.
constexpr std::size_t kShortestThirdPart = 2;
constexpr int kIdle = 0;
constexpr int kPressed = 1;
constexpr int kDragging = 2;
// The free position a dragged box takes until it snaps.
constexpr int kFreeAlignX = 3;
// With alignX 3 and alignY 4 SettingsEntry::drawItems uses the box's own position, so these two
// numbers must match its tests.
constexpr int kFreeAlignY = 4;
constexpr int kAlignLeft = 0;
constexpr int kAlignCentre = 1;
constexpr int kAlignRight = 2;
constexpr int kStackedAtTop = 3;
// A box within this share of its width of a side snaps to it.
constexpr float kSnapShare = 5.0f;

// A whole number, 0 when the text is none (a decimal point included).
int alignmentValue(TextView text) {
  if (!TextHelpers::isNumber(text)) return 0;
  return numbers::parseInt(text).value_or(0);
}

float positionValue(TextView text) {
  if (!TextHelpers::isNumber(text)) return 0.0f;
  return numbers::parseFloat(text).value_or(0.0f);
}

TextView definitionNameOf(TextView name) { return name.substr(0, name.find(texts::kBoxNameSeparator)); }

// Boxes that serve one print: shown again only when a print asks, not at the next start.
bool isOneTimeBox(TextView definitionName) {
  return std::ranges::any_of(texts::kOneTimeBoxNames, [&](TextView name) { return name == definitionName; });
}

}  // namespace

SettingsStore::SettingsStore(CommonUtil& state)
    : state_(state), filePath_(state.userDataDir + texts::kSettingsBoxUserName) {}

void SettingsStore::load() {
  // Read before the lock, so the file access does not hold up pointer events or painting.
  const Text text = TextFileUtil::readTextFileAuto(filePath_);
  std::scoped_lock guard(mutex_);
  entries_.clear();
  // Otherwise a drag under way would go on moving a box that has left the list.
  current_.reset();
  if (text.size() < kShortestFileText) return;
  for (const Text& line : TextHelpers::splitLines(text)) {
    if (line.size() < kShortestLine) continue;
    const std::vector<Text> fields = TextHelpers::split(line, texts::kBoxFieldSeparator);
    if (fields.size() < kHeaderFieldLimit || fields[0] == texts::kBoxHeaderMarker) {
      headerLine_ = line;
    } else if (fields.size() >= kBoxFields) {
      addEntryLocked(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], false);
    }
    // A line of exactly five fields names no visibility: it is skipped.
  }
}

Text SettingsStore::fileText() const {
  std::scoped_lock guard(mutex_);
  Text text = headerLine_ + texts::kBoxLineEnd;
  // Bottom first, so that load, which appends, restores the pile order.
  for (const auto& entry : entries_) {
    text += entry->getName();
    text += texts::kBoxFieldSeparator;
    text += numbers::formatFloat(entry->x());
    text += texts::kBoxFieldSeparator;
    text += numbers::formatFloat(entry->y());
    text += texts::kBoxFieldSeparator;
    text += fromUtf8(std::to_string(entry->alignX()));
    text += texts::kBoxFieldSeparator;
    text += fromUtf8(std::to_string(entry->alignY()));
    text += texts::kBoxFieldSeparator;
    text += entry->visible() && !isOneTimeBox(entry->getDefinitionName()) ? texts::kBoxVisibleText
                                                                          : texts::kBoxHiddenText;
    text += texts::kBoxFieldSeparator;
    text += texts::kBoxLineEnd;
  }
  return text;
}

bool SettingsStore::save() const { return TextFileUtil::writeTextFile(fileText(), filePath_); }

void SettingsStore::addEntry(TextView name, TextView x, TextView y, TextView alignX, TextView alignY,
                             TextView visible, bool mode) {
  std::scoped_lock guard(mutex_);
  addEntryLocked(name, x, y, alignX, alignY, visible, mode);
}

void SettingsStore::addDefaultEntry(TextView name, bool mode) {
  addEntry(name, Text(), Text(), texts::kBoxDefaultAlignment, texts::kBoxDefaultAlignment, Text(), mode);
}

void SettingsStore::addEntryLocked(TextView name, TextView x, TextView y, TextView alignX, TextView alignY,
                                   TextView visible, bool mode) {
  std::array<Text, 3> parts;
  TextHelpers::splitOnChar(name, texts::kBoxNameSeparator, parts, false);
  const Text& definition = parts[0];
  const Text& page = parts[1];
  const Text& third = parts[2];

  // Compares definition names only, so at most one box per definition is open, whichever page it
  // shows.
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
    return definitionNameOf(entry->getName()) == definition;
  });
  if (found == entries_.end()) {
    // A third name part is dropped for a new box, and mode does not matter: position and
    // alignments are taken as given.
    auto entry = std::make_shared<SettingsEntry>(definition, definition + texts::kBoxNameSeparator + page,
                                                 state_, alignmentValue(alignX), alignmentValue(alignY),
                                                 visible != texts::kBoxHiddenText);
    entry->setPosition(positionValue(x), positionValue(y));
    entries_.push_back(std::move(entry));
    return;
  }

  // A copy, because the rotation below puts another box where found points, and the removal drops
  // the list's own reference.
  const std::shared_ptr<SettingsEntry> entry = *found;
  moveToTopLocked(entry);
  if (page == texts::kBoxRemovalMarker) {
    entries_.pop_back();
    if (current_ == entry) current_.reset();
    return;
  }
  if (page == texts::kBoxBackMarker) {
    entry->backPage();
    return;
  }
  Text newName = definition + texts::kBoxNameSeparator + page;
  // A third part of two or more characters extends the name and leaves the history in place, so
  // backPage can return; a plain page starts a new history.
  if (third.size() >= kShortestThirdPart) {
    newName += texts::kBoxNameSeparator;
    newName += third;
  } else {
    // Must come before setPage, which pushes the new page; the other way round that page would be
    // lost from the history.
    entry->clearPageHistory();
    if (mode) {
      entry->setAlignment(alignmentValue(alignX), alignmentValue(alignY));
      entry->setPosition(positionValue(x), positionValue(y));
    }
  }
  entry->setPage(newName);
  entry->setVisible(true);
}

std::shared_ptr<SettingsEntry> SettingsStore::findEntryByPrefix(TextView prefix) const {
  std::scoped_lock guard(mutex_);
  for (const auto& entry : entries_) {
    if (entry->getName().starts_with(prefix)) return entry;
  }
  return nullptr;
}

std::shared_ptr<SettingsEntry> SettingsStore::findEntryByName(TextView definitionName) const {
  std::scoped_lock guard(mutex_);
  for (const auto& entry : entries_) {
    if (entry->getDefinitionName() == definitionName) return entry;
  }
  return nullptr;
}

std::shared_ptr<SettingsEntry> SettingsStore::topHitLocked(float x, float y) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    // Tests the rectangle of the last drawing, from the top down, so a covered box does not get
    // the press.
    if ((*it)->visible() && (*it)->box().hitTest(x, y)) return *it;
  }
  return nullptr;
}

void SettingsStore::moveToTopLocked(const std::shared_ptr<SettingsEntry>& entry) {
  const auto found = std::find(entries_.begin(), entries_.end(), entry);
  if (found == entries_.end()) return;
  // Shifts the boxes above it down by one and keeps their order: A B C D with B chosen becomes A C
  // D B.
  std::rotate(found, found + 1, entries_.end());
}

bool SettingsStore::hitTest(float x, float y) const {
  std::scoped_lock guard(mutex_);
  return visible_ && topHitLocked(x, y) != nullptr;
}

Text SettingsStore::press(float x, float y) {
  std::scoped_lock guard(mutex_);
  if (!visible_) return Text();
  const std::shared_ptr<SettingsEntry> entry = topHitLocked(x, y);
  if (!entry) return Text();

  Text result;
  const BoxValue box = entry->box();
  if (box.isSet && box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2) {
    // The grip within the box: pressed at 130 on a box at 100 it is 30, and a drag to 150 puts the
    // box at 120.
    dragDx_ = x - entry->x();
    dragDy_ = y - entry->y();
    std::array<int, 1> index{-1};
    const Text command = entry->itemAt(x, y, index);
    const std::size_t equals = command.find(u'=');
    if (equals != Text::npos && equals > 0) {
      const TextView key = TextView(command).substr(0, equals);
      const TextView value = TextView(command).substr(equals + 1);
      // Marks the item only if it has a label and the command a value; the command text is
      // returned either way.
      if (key == texts::kItemCommandKey && !value.empty() && index[0] >= 0 &&
          !entry->itemText(index[0]).empty()) {
        entry->setItemPressed(index[0], true);
      }
      result = command;
    }
    entry->setPressState(kPressed);
  }
  moveToTopLocked(entry);
  return result;
}

Text SettingsStore::drag(float x, float y) {
  std::scoped_lock guard(mutex_);
  if (!visible_) return Text();
  if (!current_) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->visible() && (*it)->pressState() > kIdle) {
        current_ = *it;
        break;
      }
    }
    if (!current_) return Text();
  }
  if (current_->pressState() <= kIdle) {
    current_->setPressState(kDragging);
    return Text();
  }
  // Moving cancels the item press; release then finds no marked item.
  current_->releasePressed();
  // Without the free alignment the next drawing would put the box back in its aligned place.
  current_->setAlignment(kFreeAlignX, kFreeAlignY);
  current_->setPosition(x - dragDx_, y - dragDy_);
  current_->setPressState(kDragging);
  return Text(texts::kBoxDragText);
}

void SettingsStore::snapLocked(SettingsEntry& entry) const {
  const float width = entry.widthPx();
  // A 200 wide box in a view from 0 to 1000 snaps left up to x = 40 and right from x = 760.
  const float reach = width / kSnapShare;
  const float left = static_cast<float>(state_.viewLeft.load());
  const float right = static_cast<float>(state_.viewWidth.load());
  const float top = static_cast<float>(state_.viewTop.load());
  const float height = entry.heightPx();
  const float x = entry.x();
  const float y = entry.y();
  const bool nearLeft = left + reach >= x;
  const bool nearRight = x + width >= right - reach;
  const int alignY = entry.alignY();
  // Near both sides means nearly as wide as the view: 900 wide in 1000, at x = 50, has a reach of
  // 180 and is centred.
  if (nearLeft && nearRight) {
    entry.setAlignment(kAlignCentre, alignY);
  } else if (nearLeft) {
    // Within its own height of the top the box gives up its own y; lower down it keeps the
    // vertical alignment it had.
    entry.setAlignment(kAlignLeft, top + height >= y ? kStackedAtTop : alignY);
  } else if (nearRight) {
    entry.setAlignment(kAlignRight, y <= top + height ? kStackedAtTop : alignY);
  }
}

std::optional<PanelItem> SettingsStore::release(float x, float y) {
  std::scoped_lock guard(mutex_);
  if (!visible_) return std::nullopt;
  // A click without a drag leaves current_ empty, so the box under the point is released.
  if (!current_) current_ = topHitLocked(x, y);
  std::optional<PanelItem> result;
  if (current_) {
    result = current_->releasePressed();
    snapLocked(*current_);
    current_->setPressState(kIdle);
  }
  current_.reset();
  return result;
}

void SettingsStore::markItem(TextView name, bool flag) {
  std::scoped_lock guard(mutex_);
  if (!visible_) return;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (!(*it)->visible()) continue;
    (*it)->setItemPressed(name, flag);
    // Stops at the topmost visible box even when it has no such item.
    return;
  }
}

void SettingsStore::setVisible(bool visible) {
  std::scoped_lock guard(mutex_);
  visible_ = visible;
}

bool SettingsStore::visible() const {
  std::scoped_lock guard(mutex_);
  return visible_;
}

std::vector<std::shared_ptr<SettingsEntry>> SettingsStore::entries() const {
  std::scoped_lock guard(mutex_);
  // A copy of the list, so the painter can walk it without the lock while boxes are raised or
  // closed.
  return entries_;
}

std::shared_ptr<SettingsEntry> SettingsStore::current() const {
  std::scoped_lock guard(mutex_);
  return current_;
}

Text SettingsStore::headerLine() const {
  std::scoped_lock guard(mutex_);
  return headerLine_;
}

}  // namespace vexnor
