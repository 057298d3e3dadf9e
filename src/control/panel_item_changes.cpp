/*
 * Records changes to panel items as a list and replays them later, in the order they were added,
 * on a window panel, a settings box or an item table. The recording methods only append to
 * changes_, and no item changes until an applyTo overload runs. That overload wraps its
 * destination in a small adapter, and applyWith runs the same steps on any of them. Because order
 * is kept, a group has to be switched off before its new item is lit. Applying does not empty the
 * list, so one list can serve several panels.
 */
#include "control/panel_item_changes.h"

#include <mutex>
#include <unordered_map>

#include "control/command_word_table.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/settings_entry.h"
#include "control/panel/window_panel.h"
#include "foundation/numbers.h"

namespace vexnor {
namespace {

// What applying needs of each kind of panel, by the names each gives its operations.
struct PanelTarget {
  WindowPanel& panel;
  void switchOff(TextView prefix) { panel.clearItemState(prefix); }
  void set(TextView name, int state) { panel.setItemState(name, state); }
  bool has(TextView name) { return panel.indexOfItem(name) >= 0; }
  void setText(TextView name, TextView text) { panel.setItemText(name, text); }
  void setSecondText(TextView name, TextView text) { panel.setItemSecondText(name, text); }
};

struct BoxTarget {
  SettingsEntry& box;
  void switchOff(TextView prefix) { box.clearItemsByPrefix(prefix); }
  void set(TextView name, int state) { box.setItemState(name, state); }
  bool has(TextView name) { return box.findItem(name).has_value(); }
  // A box's labels come from its definition file.
  void setText(TextView, TextView) {}
  void setSecondText(TextView, TextView) {}
};

struct TableTarget {
  PanelItemTable& table;
  void switchOff(TextView prefix) { table.clearItemState(prefix); }
  void set(TextView name, int state) { table.setItemState(name, state); }
  bool has(TextView name) { return table.findItem(name).has_value(); }
  // Only states reach a table; text changes in the list have no effect on it.
  void setText(TextView, TextView) {}
  void setSecondText(TextView, TextView) {}
};

}  // namespace

Text PanelItemChanges::groupPrefix(TextView word) {
  // Built once from the dispatcher's table; read-only afterwards.
  static const std::unordered_map<TextView, char16_t> separators = [] {
    // The keys are views, so the words in the table's rows have to live as long as this static
    // map.
    std::unordered_map<TextView, char16_t> map;
    // When a word occurs in several rows, the separator of the first one is kept.
    for (const CommandWordRow& row : CommandWordTable::rows()) map.try_emplace(row.word, row.separator);
    return map;
  }();
  Text prefix(word);
  // A word with separator ':' gives the word followed by ':', and a word that is not in the table
  // is returned alone.
  if (const auto found = separators.find(word); found != separators.end()) prefix += found->second;
  return prefix;
}

Text PanelItemChanges::valueText(int value) { return numbers::formatInt(value); }

Text PanelItemChanges::valueText(float value) { return numbers::formatFloat(value); }

void PanelItemChanges::switchOff(TextView prefix) {
  changes_.push_back({Kind::kSwitchOff, Text(prefix), 0, Text()});
}

void PanelItemChanges::switchOffGroup(TextView word) { switchOff(groupPrefix(word)); }

void PanelItemChanges::set(TextView name, int state) {
  changes_.push_back({Kind::kSet, Text(name), state, Text()});
}

// Names a single item and leaves the rest of the group as it is, so switchOffGroup has to be
// recorded first when only one may be lit.
void PanelItemChanges::lightGroup(TextView word, TextView value) { light(groupPrefix(word) + Text(value)); }

// Both names are stored, and the choice is made when the list is applied. The same record can
// therefore light the named item on one panel and the fallback on another.
void PanelItemChanges::lightOr(TextView name, TextView fallback) {
  changes_.push_back({Kind::kLightOr, Text(name), 1, Text(fallback)});
}

void PanelItemChanges::setText(TextView name, TextView text) {
  changes_.push_back({Kind::kText, Text(name), 0, Text(text)});
}

void PanelItemChanges::setSecondText(TextView name, TextView text) {
  changes_.push_back({Kind::kSecondText, Text(name), 0, Text(text)});
}

template <typename Target>
void PanelItemChanges::applyWith(Target& target) const {
  for (const Change& change : changes_) {
    switch (change.kind) {
      case Kind::kSwitchOff:
        target.switchOff(change.name);
        break;
      case Kind::kSet:
        target.set(change.name, change.state);
        break;
      case Kind::kLightOr:
        // Only the first name is looked up; the fallback is passed on without a test.
        target.set(target.has(change.name) ? change.name : change.other, change.state);
        break;
      case Kind::kText:
        target.setText(change.name, change.other);
        break;
      case Kind::kSecondText:
        target.setSecondText(change.name, change.other);
        break;
    }
  }
}

void PanelItemChanges::applyTo(WindowPanel& panel) const {
  // The lock is held over the whole list, so a paint cannot fall between switching a group off and
  // lighting its new item.
  const auto hold = panel.lock();
  PanelTarget target{panel};
  applyWith(target);
}

void PanelItemChanges::applyTo(SettingsEntry& box) const {
  BoxTarget target{box};
  applyWith(target);
}

void PanelItemChanges::applyTo(PanelItemTable& table) const {
  TableTarget target{table};
  applyWith(target);
}

}  // namespace vexnor
