// The settings of one document that are not part of the score grid, stored
// as one line of thirty positional fields inside the document text: the
// document's id, its scale percentage, the rows shown, the application
// state's name groups in text form and the numbers that layout, engine,
// controller and importers read and set.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;

class DocumentSettings {
 public:
  static constexpr int kFieldCount = 30;

  explicit DocumentSettings(CommonUtil& appState);

  // The line: every position's value followed by the field separator. Rebuilds
  // nameGroupText from the application state's table first.
  Text toText();

  // Reads a line written by toText (or an older, shorter one): missing and
  // unreadable positions take their parse defaults, and the name-group text
  // is handed to the application state's table. A sizeOverride above 0
  // replaces the scale percentage, one below 0 scales it by -sizeOverride %.
  void parse(int sizeOverride, bool flag, TextView line);

  // Makes these the application state's document settings and publishes their scale.
  void attach();
  // A new scale percentage, published to the application state when these are its settings.
  void setScalePercent(int percent);

  // The first names of the shown rows that rowName knows (by id), joined by
  // '+'. rowName gives the name of the first row with that id.
  Text listedItemText(const std::function<std::optional<Text>(std::int64_t id)>& rowName) const;

  // ---- Switches of the line measuring, by the positions that hold them ----
  // 0 shows every row, 1 hides rows that are blank on a line, 2 hides rows whose cells all
  // hold content code 1.
  int rowHidingMode() const { return value2; }
  // Vertical extents of the note parts evened out: 1 over each line, 2 within each bar.
  int partAlignmentMode() const { return value26; }
  // Not 0: a group's spacing may be negative and pull the group up.
  bool negativeSpacing() const { return value11 != 0; }
  // Not 0: the first line keeps the group spacing of its first shown row.
  bool keepFirstSpacing() const { return value23 != 0; }
  // 1: every line shows the short row labels.
  int labelMode() const { return value28; }

  // ---- Values of the layout pass ----
  // An integer (bars per line on A4 portrait), or a list of paper key=count entries.
  TextView barsPerLineText() const { return paramList; }
  // How much of a line automatic breaking fills before it spreads the bars over more.
  int lineFillPercent() const { return value8; }
  // Scales the height of the page's content box.
  int heightPercent() const { return layoutPercent; }
  // The int field at a position of the settings line; 0 for a position that holds text (or
  // the 64-bit id) or lies outside the line.
  int intAt(int position) const;
  // Header blocks are measured by their fonts instead of their stored heights.
  bool measuresHeaderFonts() const { return layoutMode21 == 1; }
  // A mostly empty last line is stretched like the others.
  bool justifyLastLine() const { return value15 != 0; }

  int value0 = 0;
  // A list-parameter text set by the engine's settings command.
  Text paramList;
  int value2 = 0;
  // Scale percentage of row fonts and line widths; never negative after parse.
  int scalePercent = -1;
  Text nameGroupText;
  int value5 = 70;
  int value6 = -1;
  // Names the document's autosave files.
  std::int64_t documentId = 1000;
  int value8 = 75;
  // Percentages the page layout and the page painter divide by 100.
  int layoutPercent = 100;
  int pagePercent = 60;
  int value11 = 0;
  // Not 0: the bar layout applies its minimum density step.
  int spacingValue = 0;
  int value13 = 0;
  int value14 = 5;
  int value15 = 0;
  int value20 = 1;
  // 1 switches the page layout's placement of header blocks.
  int layoutMode21 = 0;
  int value22 = 0;
  int value23 = 0;
  int value24 = 0;
  // Row ids in id-list form; fewer than four characters shows every row.
  Text shownRows;
  // The row groups a bar insertion or deletion shifts cells of: head row ids
  // between list separators; set from five characters on. Not part of the
  // line: the list text at position 1 is the layout's, and a value stored
  // there must not switch bar insertion into shifting.
  Text shiftGroups;
  int value26 = 0;
  int value28 = 0;

  CommonUtil& appState;
};

}  // namespace vexnor
