/*
 * Builds the menu entries from a text and follows the pointer through the bar, the drop-down and
 * the sub-list. Levels and selections are kept as indexes into items_, which only grows, so they
 * stay valid. track fills the open levels as the pointer moves, itemAt picks from them on release
 * and then closes them, and both depend on rectangles that a paint or placeItem has set before.
 * The mutex is not recursive, so code that already holds it must call resetLocked and the other
 * private helpers, not the public methods.
 */
#include "control/panel/panel_item_table.h"

#include <algorithm>

#include "control/panel/definition_text.h"
#include "control/panel/panel_texts.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/unicode.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

// A menu file this short holds no entry.
constexpr std::size_t kShortFileLength = 10;
constexpr std::size_t kStyleFields = 3;
constexpr std::size_t kItemFields = 4;
constexpr std::size_t kFilterField = 4;
// One pass from left to right, without a second look at the joined pieces: removing ab from aabb
// leaves ab. The part must not be empty, or the search would never advance.
Text removeAll(TextView text, TextView part) {
  Text result;
  std::size_t from = 0;
  for (std::size_t at = text.find(part); at != TextView::npos; at = text.find(part, from)) {
    result += text.substr(from, at - from);
    from = at + part.size();
  }
  result += text.substr(from);
  return result;
}

// The last `length` characters, never starting inside a surrogate pair.
Text lastCharacters(TextView text, std::size_t length) {
  // The text must be longer than length, because the subtraction is unsigned; showStoredEntry
  // checks this before calling.
  std::size_t from = text.size() - length;
  // Starting on the second half of a pair would show a broken character, so the result is then one
  // unit shorter.
  if (unicode::isLowSurrogate(text[from])) ++from;
  return Text(text.substr(from));
}

}  // namespace

PanelItemTable::PanelItemTable(CommonUtil& state)
    : state_(state), storedTexts_(state), styles_(StyleTable::load(texts::kItemStyleFileName, state)) {
  box_.reset();
  // Reading comes after the initializer list because each line's style is looked up in styles_.
  readItems(FileUtil::readAppTextFile(texts::kMenuItemFileName, state));
}

void PanelItemTable::readItems(TextView text) {
  std::scoped_lock guard(mutex_);
  if (text.size() <= kShortFileLength) return;
  // One style object runs through the whole text: a line of three fields only changes it, and a
  // line of four or more changes it and then becomes an entry in the style as it stands.
  StyleValues style;
  for (const Text& line : TextHelpers::splitLines(text)) {
    const std::vector<Text> fields = DefinitionText::fields(line);
    if (fields.size() < kStyleFields) continue;
    style.apply(fields[2], styles_);
    if (fields.size() < kItemFields) continue;
    PanelItem& item = items_.emplace_back(DefinitionText::styledItem(fields, style));
    item.group = fields[3];
    item.filterText = fields.size() > kFilterField ? fields[kFilterField] : Text();
    item.bounds.reset();
    // An index is stored, not a pointer, since the vector may move its entries when it grows.
    if (item.group == texts::kMenuRootKey) rootItems_.push_back(static_cast<int>(items_.size() - 1));
  }
}

// An entry that opens a group carries the level marker in its name, while its members' group field
// holds the name without it.
Text PanelItemTable::groupKeyOf(int index) const {
  return removeAll(items_[index].name, texts::kMenuLevelMarker);
}

bool PanelItemTable::hits(int index, float x, float y) const {
  // The flag matters as much as the rectangle: closing the menus clears only the flag, so old
  // rectangles remain in the entries.
  return index >= 0 && items_[index].hitTestable && items_[index].bounds.hitTest(x, y);
}

bool PanelItemTable::opensGroup(int index) const {
  const Text key = groupKeyOf(index);
  return std::any_of(items_.begin(), items_.end(), [&](const PanelItem& item) { return item.group == key; });
}

void PanelItemTable::openLevelThree(int index) {
  const Text key = groupKeyOf(index);
  levelThreeItems_.clear();
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    if (items_[i].group == key) levelThreeItems_.push_back(i);
  }
  // Other groups keep the labels read from the menu text; only the stored list's are replaced each
  // time it opens.
  if (key != texts::kMenuStoredListKey) return;
  const std::vector<Text> entries = storedTexts_.entries();
  // Entries and items pair up by position. With 3 stored texts and 5 items, the last two items
  // keep the text they had, and the sub-list's paint leaves out those without one.
  const std::size_t shown = std::min(entries.size(), levelThreeItems_.size());
  for (std::size_t i = 0; i < shown; ++i) showStoredEntry(items_[levelThreeItems_[i]], entries[i]);
}

void PanelItemTable::showStoredEntry(PanelItem& item, const Text& entry) {
  // At 15 characters an entry is shown whole; at 16 it becomes the ellipsis and its last 15.
  item.text = entry.size() > kShownStoredLength
                  ? texts::kMenuEllipsis + lastCharacters(entry, kShownStoredLength)
                  : entry;
  item.fullText = entry;
}

// The bar is tested first, then the sub-list, then the drop-down. Near the right edge the sub-list
// is painted over the drop-down, so it must win where both contain the point. A point that hits
// nothing outside the bar leaves the selections alone, and the menus stay as they are.
Text PanelItemTable::track(float x, float y) {
  std::scoped_lock guard(mutex_);
  Text found;
  if (box_.hitTest(x, y)) {
    // While the pointer rests on the same bar entry, the open levels are kept instead of being
    // rebuilt on each move.
    if (selectedRoot_ >= 0 && items_[selectedRoot_].bounds.hitTest(x, y)) {
      found = items_[selectedRoot_].name;
    } else {
      selectedRoot_ = -1;
      selectedLevelTwo_ = -1;
      levelTwoItems_.clear();
      Text key;
      for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        // A single pass does both jobs: it looks for the entry under the pointer, then gathers the
        // members of its group. Members must therefore come after their head in the menu text.
        if (selectedRoot_ < 0) {
          if (!hits(i, x, y)) continue;
          selectedRoot_ = i;
          found = items_[i].name;
          key = groupKeyOf(i);
        } else if (items_[i].group == key) {
          levelTwoItems_.push_back(i);
        }
      }
    }
  } else if (selectedLevelTwo_ >= 0 && selectedLevelThree_ >= 0 &&
             items_[selectedLevelThree_].bounds.hitTest(x, y)) {
    found = items_[selectedLevelThree_].name;
  } else if (const auto three = std::find_if(levelThreeItems_.begin(), levelThreeItems_.end(),
                                             [&](int i) { return hits(i, x, y); });
             selectedLevelTwo_ >= 0 && three != levelThreeItems_.end()) {
    selectedLevelThree_ = *three;
    found = items_[*three].name;
  } else if (selectedLevelTwo_ >= 0 && items_[selectedLevelTwo_].bounds.hitTest(x, y)) {
    found = items_[selectedLevelTwo_].name;
  } else if (const auto two = std::find_if(levelTwoItems_.begin(), levelTwoItems_.end(),
                                           [&](int i) { return hits(i, x, y); });
             two != levelTwoItems_.end()) {
    selectedLevelTwo_ = *two;
    found = items_[*two].name;
    // Reached only when the pointer comes to a different drop-down entry, so the stored list is
    // not read again on every move within one.
    openLevelThree(*two);
  }
  if (found.empty() && idleFlag_) found = texts::kMenuIdleText;
  // Returned without the prefix, so that the caller can tell no entry from a command.
  if (found.empty()) return found;
  return texts::kItemCommandPrefix + found;
}

std::optional<PanelItem> PanelItemTable::itemAt(float x, float y) {
  std::scoped_lock guard(mutex_);
  int picked = -1;
  const auto three =
      std::find_if(levelThreeItems_.begin(), levelThreeItems_.end(), [&](int i) { return hits(i, x, y); });
  if (three != levelThreeItems_.end()) {
    picked = *three;
  } else {
    const auto two =
        std::find_if(levelTwoItems_.begin(), levelTwoItems_.end(), [&](int i) { return hits(i, x, y); });
    // An entry that opens a group is no command of its own, so a release on it picks nothing.
    if (two != levelTwoItems_.end() && !opensGroup(*two)) picked = *two;
  }
  // An unavailable entry keeps the menus open, as a release beside the entries does.
  if (picked >= 0 && items_[picked].state == PanelItem::kUnavailableState) return PanelItem();
  if (picked >= 0 && !items_[picked].name.empty()) {
    // The copy is taken before the reset and so still has the flags of the moment of release.
    PanelItem result = items_[picked];
    resetLocked();
    return result;
  }
  if (box_.hitTest(x, y)) return PanelItem();
  return std::nullopt;
}

void PanelItemTable::reset() {
  std::scoped_lock guard(mutex_);
  resetLocked();
}

// The caller holds the mutex. Rectangles and entry states are kept; entries answer the pointer
// again once a paint or placeItem marks them.
void PanelItemTable::resetLocked() {
  selectedRoot_ = -1;
  selectedLevelTwo_ = -1;
  selectedLevelThree_ = -1;
  idleFlag_ = false;
  levelTwoItems_.clear();
  levelThreeItems_.clear();
  for (PanelItem& item : items_) item.hitTestable = false;
}

void PanelItemTable::setItemState(TextView name, int state) {
  std::scoped_lock lock(mutex_);
  for (PanelItem& item : items_) {
    if (item.name == name) item.state = state;
  }
}

void PanelItemTable::clearItemState(TextView prefix) {
  std::scoped_lock lock(mutex_);
  for (PanelItem& item : items_) {
    // An empty prefix matches every name and so clears all states.
    if (item.name.starts_with(prefix)) item.state = 0;
  }
}

std::optional<PanelItem> PanelItemTable::findItem(TextView name) const {
  std::scoped_lock guard(mutex_);
  const auto found =
      std::find_if(items_.rbegin(), items_.rend(), [&](const PanelItem& item) { return item.name == name; });
  if (found == items_.rend()) return std::nullopt;
  // The stored text goes into this copy alone; the table's own entry stays unchanged.
  PanelItem copy = *found;
  if (copy.group != texts::kMenuStoredListKey) return copy;
  // A stored-list entry answers with the list as it stands, whether or not its menu was ever
  // opened: the list changes with every save.
  const auto position = std::count_if(items_.begin(), found.base() - 1, [](const PanelItem& item) {
    return item.group == texts::kMenuStoredListKey;
  });
  // The position counts the group's entries before this one, so its second entry gets the second
  // stored text, the same pairing openLevelThree makes.
  const std::vector<Text> entries = storedTexts_.entries();
  if (static_cast<std::size_t>(position) < entries.size()) {
    showStoredEntry(copy, entries[static_cast<std::size_t>(position)]);
  }
  return copy;
}

void PanelItemTable::applyKeys(const KeyLookup& keyOf) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    item.modifiers = PanelItem::kUnboundModifiers;
    // The lookup runs with the mutex held, so keyOf must not call a method of this table that
    // locks, or it would deadlock.
    if (const std::optional<std::pair<int, int>> key = keyOf(item.name)) {
      item.modifiers = key->first;
      item.keyCode = key->second;
    }
  }
}

void PanelItemTable::placeItem(int index, const BoxValue& bounds) {
  std::scoped_lock guard(mutex_);
  // An index outside the table is ignored, so a caller working from an older copy of the items
  // does no harm here.
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_[index].bounds = bounds;
  items_[index].hitTestable = true;
  items_[index].shown = true;
}

void PanelItemTable::setBox(const BoxValue& box) {
  std::scoped_lock guard(mutex_);
  box_ = box;
}

BoxValue PanelItemTable::box() const {
  std::scoped_lock guard(mutex_);
  return box_;
}

void PanelItemTable::setTopBarHeight(float height) {
  std::scoped_lock guard(mutex_);
  topBarHeight_ = height;
}

float PanelItemTable::topBarHeight() const {
  std::scoped_lock guard(mutex_);
  return topBarHeight_;
}

void PanelItemTable::setMenuOpen(bool open) {
  std::scoped_lock guard(mutex_);
  menuOpen_ = open;
}

bool PanelItemTable::menuOpen() const {
  std::scoped_lock guard(mutex_);
  return menuOpen_;
}

void PanelItemTable::setPressedName(TextView name) {
  std::scoped_lock guard(mutex_);
  pressedName_ = Text(name);
}

Text PanelItemTable::pressedName() const {
  std::scoped_lock guard(mutex_);
  // Returned by value, since another thread may replace the name as soon as the lock is released.
  return pressedName_;
}

void PanelItemTable::setIdleFlag(bool idle) {
  std::scoped_lock guard(mutex_);
  idleFlag_ = idle;
}

std::vector<PanelItem> PanelItemTable::copies(const std::vector<int>& indexes) const {
  std::scoped_lock guard(mutex_);
  std::vector<PanelItem> result;
  // The indexes are not checked here; the level lists hold only positions taken from items_
  // itself.
  for (const int index : indexes) result.push_back(items_[index]);
  return result;
}

// The index comes by reference so that the selection is read after the lock is taken; passed by
// value, it would be read before.
std::optional<PanelItem> PanelItemTable::copyOf(const int& index) const {
  std::scoped_lock guard(mutex_);
  // A selection of -1 means that nothing is selected on that level.
  if (index < 0) return std::nullopt;
  return items_[index];
}

std::vector<PanelItem> PanelItemTable::items() const {
  std::scoped_lock guard(mutex_);
  return items_;
}

// These accessors hand over their member unread and leave the locking to copies and copyOf. Two
// calls in a row may therefore see different pointer positions.
std::vector<PanelItem> PanelItemTable::rootItems() const { return copies(rootItems_); }
std::vector<PanelItem> PanelItemTable::levelTwoItems() const { return copies(levelTwoItems_); }
std::vector<PanelItem> PanelItemTable::levelThreeItems() const { return copies(levelThreeItems_); }
std::optional<PanelItem> PanelItemTable::selectedRoot() const { return copyOf(selectedRoot_); }
std::optional<PanelItem> PanelItemTable::selectedLevelTwo() const { return copyOf(selectedLevelTwo_); }
std::optional<PanelItem> PanelItemTable::selectedLevelThree() const { return copyOf(selectedLevelThree_); }

}  // namespace vexnor
