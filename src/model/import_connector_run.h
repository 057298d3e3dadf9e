// After an import, a head row's bars are walked in order to join the head row
// to the row that carries content under it (one of the three rows below). A
// run is a stretch of bars with content: its first bar gets a column between
// the first events of the head cell and the content cell, and the bar after
// its end a column between the last events of the run's last cells.
//
// The document root makes one walk per head row and hands it every bar.
#pragma once

#include <memory>
#include <span>

namespace vexnor {

class ElementRecord;

class ImportConnectorRun {
 public:
  // A bar's cells, one per row of the row list.
  using CellList = std::span<const std::unique_ptr<ElementRecord>>;
  // Rows under the head row that may carry its content.
  static constexpr int kContentRowReach = 3;

  explicit ImportConnectorRun(int headRow) : headRow_(headRow) {}

  // The next bar of the walk. Refreshes the empty flags of the cells below
  // the head row; the farthest one that is not empty is the bar's content.
  void addBar(CellList cells);

 private:
  int headRow_;
  bool firstBar_ = true;
  bool inRun_ = false;
  ElementRecord* lastHead_ = nullptr;
  ElementRecord* lastContent_ = nullptr;
};

}  // namespace vexnor
