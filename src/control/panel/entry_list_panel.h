// A paged list of named entries shown in the panel under the text bar. The controller fills
// it and asks for fields of the checked entry; a click on a row toggles its check mark, and at
// most one entry is checked. Every operation takes the panel's lock.
#pragma once

#include <atomic>
#include <mutex>
#include <span>
#include <vector>

#include "control/panel/entry_list_item.h"
#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;

class EntryListPanel {
 public:
  explicit EntryListPanel(std::recursive_mutex& panelLock);
  EntryListPanel(const EntryListPanel&) = delete;
  EntryListPanel& operator=(const EntryListPanel&) = delete;

  void attach(CommonUtil& state, GraphicsHub& hub);
  // size in 1/240 of the resolution; the row height becomes three font heights.
  void setFont(TextView fontText, int size);
  // The stored font on the hub again; returns the font height.
  int updateRowHeight();

  // Names split at the list separator. With reset the list becomes one entry per name with
  // its value (empty past the values); without, listed names that have an entry get their value.
  void setEntries(TextView namesText, std::span<const Text> values, bool reset);
  void setEntriesFromText(TextView namesText, TextView valuesText, bool reset);
  // A listing of records and fields (the folder listing's form): each record of more than two
  // fields becomes a loaded entry with its form-encoded value and detail decoded.
  void loadEntries(TextView text);
  Text getSelectedField(TextView keys) const;
  Text getEntryField(TextView name, TextView keys) const;
  int hitEntry(float x, float y, bool toggle);
  void previousPage();
  void nextPage();
  void clear();
  void addEntry(TextView name, TextView value, TextView detail, TextView path);
  void paint();
  // While set, the next panel refresh fills the list again and clears it. Any thread.
  void setRefill(bool refill) { refill_.store(refill); }
  bool refillPending() const { return refill_.load(); }

  int rowsPerPage() const;
  int pageCount() const;
  int page() const;
  int selected() const;
  std::vector<EntryListItem> entries() const;

  // Set by the layout loader and the panel's paint.
  void place(float x, float y, float width);
  void setHeight(float height);
  float height() const;
  float rowHeight() const;
  void setRows(int rows);
  int rows() const;
  void setColours(TextView textColour, TextView backgroundColour, TextView selectionColour);
  void setVisible(bool visible);
  bool visible() const;
  BoxValue listBox() const;

 private:
  int rowsPerPageLocked() const;
  int pageCountLocked() const;
  void clearLocked();

  std::recursive_mutex& lock_;
  CommonUtil* state_ = nullptr;
  GraphicsHub* hub_ = nullptr;
  std::vector<EntryListItem> entries_;
  float rowHeight_ = 80.0f;
  float x_ = 0.0f;
  float y_ = 0.0f;
  float width_ = 100.0f;
  float height_ = 70.0f;
  int selected_ = -1;
  int dpi_ = 240;
  int fontSize_ = 35;
  int rows_ = 1;
  Text fontText_;
  BoxValue listBox_;
  int page_ = 0;
  Text textColour_;
  Text backgroundColour_;
  Text selectionColour_;
  bool visible_ = false;
  std::atomic<bool> refill_{false};
};

}  // namespace vexnor
