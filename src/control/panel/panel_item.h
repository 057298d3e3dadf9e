// One button or menu entry of the panel, the settings boxes, the menus and the overlay: its
// identity, its cell, its state and key binding, its colours and font, and how the last paint
// placed it. PanelItem::draw draws it into a drawing context.
#pragma once

#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

class GraphicsHub;

class PanelItem {
 public:
  static constexpr int kUnboundKeyCode = -9999;
  // The modifiers of an item whose action has no key binding.
  static constexpr int kUnboundModifiers = -999;

  // Draws the box, the state mark and the label fitted to the box. fillColour and textColour
  // are hexadecimal texts (the item's own win when ownColours is set); an empty or unset
  // colour is not drawn. fontText is the caller's font, fontSize the size set before fitting.
  void draw(GraphicsHub& hub, TextView fillColour, TextView textColour, float dpi, TextView fontText,
            float fontSize);
  // Whether the filter is empty or names this build ("*" + variant + "*").
  bool isAvailable() const;

  // The identity of every lookup, and the item's command word.
  Text name;
  // A group head's member names, each with a comma before and after it.
  Text groupText;
  // The label; empty shows the name.
  Text text;
  Text filterText;
  // A menu entry's group: the group key of the entry that opens it, or the menus' root key.
  Text group;
  // A menu entry's whole text when its label shows only the end of it.
  Text fullText;
  // Empty: a grid item; else the view (or box page) it belongs to.
  Text viewName;
  // The cell relative to the panel's content origin.
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  // 0 normal, 1 on; a menu entry in kUnavailableState is drawn faint and runs nothing.
  static constexpr int kUnavailableState = 2;
  int state = 0;
  int keyCode = kUnboundKeyCode;
  int modifiers = 0;
  Text textColour;
  Text fillColour;
  Text stateColour;
  Text fontText;
  // The window rectangle of the last paint.
  BoxValue bounds;
  bool visible = false;
  bool shown = false;
  bool pressed = false;
  bool firstInRow = false;
  bool ownHeight = false;
  bool ownColours = false;
  // Set by the paint that drew a menu entry; only such entries answer the pointer.
  bool hitTestable = false;

  // A group head lists members when its group text is longer than this.
  static constexpr std::size_t kGroupTextMinLength = 3;
  bool isGroupHead() const { return groupText.size() > kGroupTextMinLength; }
  // Whether the name, with a comma before and after it, occurs in the list.
  bool isListedIn(TextView memberList) const;
};

}  // namespace vexnor
