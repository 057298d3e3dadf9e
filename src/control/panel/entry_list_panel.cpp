/*
 * Keeps a paged list of entries with at most one selected, draws the current page and finds the
 * entry under the pointer. Entries arrive by names and values, as one record text or singly. The
 * font gives the row height, which with the list's height gives the rows per page, and painting
 * and hit testing both count pages by that. paint also records the boxes that hitEntry tests, so a
 * hit needs an earlier paint. Public methods take the panel's lock; those ending in Locked expect
 * it to be held.
 */
#include "control/panel/entry_list_panel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "control/panel/panel_texts.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "graphics/unit_drawing.h"

namespace vexnor {
namespace {

constexpr int kUiBase = 240;
// The value's baseline lies two font heights and 2 units below the row's top: with a font height
// of 12, 26 units down in a row of 36.
constexpr float kRowFontHeights = 3.0f;
constexpr float kTagGap = 5.0f;
constexpr float kValueGap = 10.0f;

// The masked entry's value as mask characters, one per character, at most the whole mask.
Text shownValue(const EntryListItem& entry) {
  if (entry.name() != texts::kMaskedEntryName) return entry.value();
  const TextView mask = texts::kMaskText;
  return Text(mask.substr(0, std::min(entry.value().size(), mask.size())));
}

}  // namespace

// The lock belongs to the caller and must outlive this object. It has to be recursive, since
// setFont holds it while updateRowHeight takes it again.
EntryListPanel::EntryListPanel(std::recursive_mutex& panelLock)
    : lock_(panelLock), fontText_(texts::kEntryListFont) {}

// Both objects are kept by pointer and must outlive the panel's use of them. Until this call,
// paint draws nothing and the row height is not measured.
void EntryListPanel::attach(CommonUtil& state, GraphicsHub& hub) {
  std::scoped_lock guard(lock_);
  state_ = &state;
  hub_ = &hub;
}

void EntryListPanel::setFont(TextView fontText, int size) {
  std::scoped_lock guard(lock_);
  if (state_ != nullptr) dpi_ = state_->dpi.load();
  fontText_ = Text(fontText);
  // The size scales with the resolution: 30 at 96 dpi gives 2880 / 240 = 12.
  fontSize_ = numbers::divide(size * dpi_, kUiBase);
  updateRowHeight();
}

// Returns the font height, not the row height; without a hub it returns 0 and leaves the row
// height as it was.
int EntryListPanel::updateRowHeight() {
  std::scoped_lock guard(lock_);
  if (hub_ == nullptr) return 0;
  hub_->setFont(fontText_);
  hub_->setFontSize(static_cast<float>(fontSize_));
  const int fontHeight = hub_->getFontHeight();
  rowHeight_ = kRowFontHeights * static_cast<float>(fontHeight);
  return fontHeight;
}

// With reset the list is rebuilt, one entry per name, with empty values where values run short.
// Without it no entry is added: the first entry of each name is updated and unknown names are
// skipped.
void EntryListPanel::setEntries(TextView namesText, std::span<const Text> values, bool reset) {
  std::scoped_lock guard(lock_);
  const std::vector<Text> names = TextHelpers::split(namesText, texts::kEntryListSeparator);
  if (reset) clearLocked();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Text value = i < values.size() ? values[i] : Text();
    if (reset) {
      EntryListItem& entry = entries_.emplace_back();
      entry.name() = names[i];
      entry.value() = value;
      continue;
    }
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const EntryListItem& e) { return e.name() == names[i]; });
    if (found != entries_.end()) {
      // Going through update means that an empty or missing value leaves the old one in place.
      found->update(Text(texts::kEntryKeyValue) + texts::kListKeySeparator + value);
    }
  }
}

void EntryListPanel::setEntriesFromText(TextView namesText, TextView valuesText, bool reset) {
  const std::vector<Text> values = TextHelpers::split(valuesText, texts::kEntryListSeparator);
  setEntries(namesText, values, reset);
}

void EntryListPanel::loadEntries(TextView text) {
  std::scoped_lock guard(lock_);
  // Cleared before the empty check, so an empty text empties the list.
  clearLocked();
  if (text.empty()) return;
  for (const Text& record : TextHelpers::split(text, texts::kEntryRecordSeparator)) {
    if (record.empty()) continue;
    const std::vector<Text> fields = TextHelpers::split(record, texts::kEntryFieldSeparator);
    // A record needs at least three fields; a shorter one is dropped and further fields are
    // ignored.
    if (fields.size() <= 2) continue;
    EntryListItem& entry = entries_.emplace_back();
    entry.fields[0] = texts::kLoadedEntryName;
    entry.fields[1] = TextHelpers::decodeRequestValue(fields[0], texts::kEntryListCharset);
    entry.fields[2] = TextHelpers::decodeRequestValue(fields[1], texts::kEntryListCharset);
    // The path is stored as it came, unlike the two decoded fields before it.
    entry.fields[3] = fields[2];
  }
}

Text EntryListPanel::getSelectedField(TextView keys) const {
  std::scoped_lock guard(lock_);
  if (selected_ < 0 || selected_ >= static_cast<int>(entries_.size())) return Text();
  std::array<Text, 2> out;
  return entries_[static_cast<std::size_t>(selected_)].getFields(keys, out);
}

// The first entry of that name answers, which matters for loaded entries, as they all share one
// name.
Text EntryListPanel::getEntryField(TextView name, TextView keys) const {
  std::scoped_lock guard(lock_);
  for (const EntryListItem& entry : entries_) {
    if (entry.name() != name) continue;
    std::array<Text, 2> out;
    return entry.getFields(keys, out);
  }
  return Text();
}

// Outside the painted list nothing changes and the result is -1. Inside, the selection is worked
// out anew from the check marks: with entry 1 checked, toggling entry 3 selects 3 and unchecks 1;
// toggling 3 again leaves nothing checked and gives -1.
int EntryListPanel::hitEntry(float x, float y, bool toggle) {
  std::scoped_lock guard(lock_);
  if (!listBox_.isSet || !listBox_.hitTest(x, y)) return -1;
  selected_ = -1;
  const int perPage = rowsPerPageLocked();
  for (int i = 0; i < perPage; ++i) {
    // With 4 rows per page, row 1 of page 2 is entry 9. Staying on this page matters because
    // entries of other pages may still hold boxes from earlier paints.
    const int n = i + perPage * page_;
    if (n < 0 || n >= static_cast<int>(entries_.size())) continue;
    EntryListItem& entry = entries_[static_cast<std::size_t>(n)];
    if (!entry.rowBox.isSet || !entry.rowBox.hitTest(x, y)) continue;
    if (toggle) entry.checked = !entry.checked;
    if (entry.checked) selected_ = n;
    break;
  }
  // A hit on blank space or on an unchecked row without toggle falls back to the entry already
  // checked.
  if (selected_ < 0) {
    const auto checked =
        std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.checked; });
    if (checked != entries_.end()) selected_ = static_cast<int>(checked - entries_.begin());
  }
  for (int n = 0; n < static_cast<int>(entries_.size()); ++n) {
    if (n != selected_) entries_[static_cast<std::size_t>(n)].checked = false;
  }
  return selected_;
}

void EntryListPanel::previousPage() {
  std::scoped_lock guard(lock_);
  if (page_ - 1 >= 0) --page_;
}

void EntryListPanel::nextPage() {
  std::scoped_lock guard(lock_);
  if (page_ + 1 < pageCountLocked()) ++page_;
}

void EntryListPanel::clear() {
  std::scoped_lock guard(lock_);
  clearLocked();
}

// The lock must be held. Selection and page are reset too, as they would otherwise point past the
// emptied list.
void EntryListPanel::clearLocked() {
  entries_.clear();
  selected_ = -1;
  page_ = 0;
}

void EntryListPanel::addEntry(TextView name, TextView value, TextView detail, TextView path) {
  std::scoped_lock guard(lock_);
  EntryListItem& entry = entries_.emplace_back();
  entry.fields = {Text(name), Text(value), Text(detail), Text(path)};
}

int EntryListPanel::rowsPerPageLocked() const {
  // Written as a negation so that a NaN height also counts as no rows.
  if (!(rowHeight_ > 0.0f)) return 0;
  return numbers::toInt(std::floor(height_ / rowHeight_));
}

// A list lower than one row has no page, so no division by zero and no page to turn to.
int EntryListPanel::pageCountLocked() const {
  const int perPage = rowsPerPageLocked();
  if (perPage < 1) return 0;
  const int count = static_cast<int>(entries_.size());
  // A part-filled last page counts: 9 entries at 4 per page give 2 + 1 = 3.
  return numbers::divide(count, perPage) + (numbers::remainder(count, perPage) > 0 ? 1 : 0);
}

void EntryListPanel::paint() {
  std::scoped_lock guard(lock_);
  if (hub_ == nullptr) return;
  GraphicsHub& hub = *hub_;
  // The hub's font is set again here, since other drawing through the same hub may have changed
  // it.
  hub.setFont(fontText_);
  hub.setFontSize(static_cast<float>(fontSize_));
  const int perPage = rowsPerPageLocked();
  hub.setPaintMode(0);
  if (const auto background = UnitHelpers::opaqueColorFromText(backgroundColour_)) {
    hub.setStrokeWidth(1.0f);
    hub.setColor(*background);
    hub.drawRect(x_, y_, x_ + width_, y_ + height_);
  }
  // Set even when no background is drawn, so hits follow the last painted place.
  listBox_.set(x_, y_, x_ + width_, y_ + height_);

  const float fontHeight = static_cast<float>(hub.getFontHeight());
  for (int i = 0; i < perPage; ++i) {
    const int n = i + perPage * page_;
    if (n >= static_cast<int>(entries_.size())) break;
    EntryListItem& entry = entries_[static_cast<std::size_t>(n)];
    const float top = y_ + static_cast<float>(i) * rowHeight_;
    entry.rowBox.set(x_, top, x_ + width_, top + rowHeight_);
    if (entry.checked) {
      // A checked row that is not the selected one is filled with the background colour, so it
      // does not look selected.
      const auto fill =
          UnitHelpers::opaqueColorFromText(n == selected_ ? selectionColour_ : backgroundColour_);
      if (fill) {
        const float inset = hub.strokeWidth();
        hub.setColor(*fill);
        hub.drawRect(x_ + inset, top + inset, x_ + width_ - inset, top + rowHeight_ - inset);
      }
    }
    const Text tag = CommonUtil::lookupAlias(entry.name()) + texts::kEntryLabelEnd;
    const float tagWidth = static_cast<float>(hub.getTextWidth(tag));
    const float tagTop = top + fontHeight;
    UnitDrawing::drawLabel(hub, tag, x_, tagTop, tagWidth, fontHeight, backgroundColour_, textColour_);
    const auto textColour = UnitHelpers::opaqueColorFromText(textColour_);
    // Only the value and detail are left out; the loop goes on so that later rows still get their
    // boxes.
    if (!textColour) continue;
    hub.setColor(*textColour);
    const Text value = shownValue(entry);
    const float baseline = tagTop + 2.0f + fontHeight;
    // From x 0 with a tag 40 wide, the value starts at 50; if that is 30 wide, the detail starts
    // at 90.
    const float valueX = x_ + tagWidth + 2.0f * kTagGap;
    hub.drawText(value, valueX, baseline);
    const float detailX = valueX + static_cast<float>(hub.getTextWidth(value)) + kValueGap;
    hub.drawText(entry.detail(), detailX, baseline);
  }
}

int EntryListPanel::rowsPerPage() const {
  std::scoped_lock guard(lock_);
  return rowsPerPageLocked();
}

int EntryListPanel::pageCount() const {
  std::scoped_lock guard(lock_);
  return pageCountLocked();
}

int EntryListPanel::page() const {
  std::scoped_lock guard(lock_);
  return page_;
}

int EntryListPanel::selected() const {
  std::scoped_lock guard(lock_);
  return selected_;
}

// Returns a copy, so the caller can walk it without the lock.
std::vector<EntryListItem> EntryListPanel::entries() const {
  std::scoped_lock guard(lock_);
  return entries_;
}

// The boxes used for hits move only with the next paint.
void EntryListPanel::place(float x, float y, float width) {
  std::scoped_lock guard(lock_);
  x_ = x;
  y_ = y;
  width_ = width;
}

void EntryListPanel::setHeight(float height) {
  std::scoped_lock guard(lock_);
  height_ = height;
}

float EntryListPanel::height() const {
  std::scoped_lock guard(lock_);
  return height_;
}

float EntryListPanel::rowHeight() const {
  std::scoped_lock guard(lock_);
  return rowHeight_;
}

// The number is only stored: page size comes from the height and row height, not from here.
void EntryListPanel::setRows(int rows) {
  std::scoped_lock guard(lock_);
  rows_ = rows;
}

int EntryListPanel::rows() const {
  std::scoped_lock guard(lock_);
  return rows_;
}

// Colours stay as text until paint reads them; one that gives no colour there leaves out the
// drawing that needs it.
void EntryListPanel::setColours(TextView textColour, TextView backgroundColour, TextView selectionColour) {
  std::scoped_lock guard(lock_);
  textColour_ = Text(textColour);
  backgroundColour_ = Text(backgroundColour);
  selectionColour_ = Text(selectionColour);
}

void EntryListPanel::setVisible(bool visible) {
  std::scoped_lock guard(lock_);
  visible_ = visible;
}

bool EntryListPanel::visible() const {
  std::scoped_lock guard(lock_);
  return visible_;
}

BoxValue EntryListPanel::listBox() const {
  std::scoped_lock guard(lock_);
  return listBox_;
}

}  // namespace vexnor
