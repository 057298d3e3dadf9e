// The item states and texts one panel refresh gives, gathered while the score is held and
// applied to the panel afterwards in one step: the score's lock is never held while a panel's
// lock is waited for, and no paint sees half a refresh.
//
// Items are named by the command they send. A group's items share the command word and the
// row's argument separator as prefix, and the item of value v is the prefix followed by v's
// text, so the item lit for a value is the one whose press sets it.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace vexnor {

class PanelItemTable;
class SettingsEntry;
class WindowPanel;

class PanelItemChanges {
 public:
  // The prefix of a command word's group: the word and its argument separator; the word alone
  // for a word the dispatcher does not know.
  static Text groupPrefix(TextView word);
  // Value texts: an int in decimal, a float as the shortest text that reads back.
  static Text valueText(int value);
  static Text valueText(float value);

  // State 0 on every item whose name begins with the prefix.
  void switchOff(TextView prefix);
  // switchOff of a command word's group.
  void switchOffGroup(TextView word);
  void set(TextView name, int state);
  void light(TextView name) { set(name, 1); }
  // Lights the group item of the value.
  void lightGroup(TextView word, TextView value);
  void lightGroup(TextView word, int value) { lightGroup(word, valueText(value)); }
  // Lights the name when the target has an item of it, else the fallback.
  void lightOr(TextView name, TextView fallback);
  void setText(TextView name, TextView text);
  // The second text: what an item carries besides its label (a row item's row id).
  void setSecondText(TextView name, TextView text);

  bool empty() const { return changes_.empty(); }
  std::size_t size() const { return changes_.size(); }
  void clear() { changes_.clear(); }

  void applyTo(WindowPanel& panel) const;
  void applyTo(SettingsEntry& box) const;
  void applyTo(PanelItemTable& table) const;

 private:
  enum class Kind { kSwitchOff, kSet, kLightOr, kText, kSecondText };
  struct Change {
    Kind kind;
    Text name;
    int state = 0;
    // The fallback of kLightOr, the text of kText and kSecondText.
    Text other;
  };
  template <typename Target>
  void applyWith(Target& target) const;

  std::vector<Change> changes_;
};

}  // namespace vexnor
