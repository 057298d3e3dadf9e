// Events entered at the anchor's cell: as a list or as input records,
// running on into the next bars as cells fill up; as a rhythm text, one
// character per event; and as characters entered into the selected event.
// Each entry point is one undo.
#pragma once

#include <string>
#include <vector>

#include "engine/listed_event.h"
#include "engine/selection_path.h"
#include "foundation/text.h"

namespace vexnor {

class ElementOps;
class LayoutNode;
class ScoreEngine;
struct ScoreDocument;

class EventEntryEdit {
 public:
  EventEntryEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // The caller holds the model lock.
  void insertEventList(TextView list);
  bool enterInputRecords(TextView text);
  void enterRhythm(TextView rhythm, TextView fontName, TextView fontSize);
  void enterEventChars(TextView text);

 private:
  // The events entered at the anchor's cell in order after its event, or
  // (without keepOrder) each in front of the one before; false when none
  // went in.
  bool insertListedEvents(const std::vector<ListedEvent>& events, bool keepOrder);
  // One listed event, moving on to the next bar (appended when there is
  // none) when it does not fit a full cell.
  void enterListed(const ListedEvent& listed, bool keepOrder);
  // True when the event went into the current bar.
  bool addListed(const ListedEvent& listed);
  // One bars-changed record of the bar as it is now.
  void recordBar(int index);

  // The events a rhythm entered into its bar.
  struct RhythmRun {
    // The index after the last new event.
    int event = 0;
    LayoutNode* firstTriplet = nullptr;
    int tripletCount = 0;
    LayoutNode* last = nullptr;
  };
  RhythmRun addRhythmEvents(ElementOps& bar, const SelectionPath& path, const std::u32string& chars,
                            TextView partText, int headCount);
  // The run's last event ends its beam group; two triplets or more get a bracket.
  static void closeRhythm(const RhythmRun& run);
  // On the last new event, or on the next bar when the rhythm filled this one.
  void selectAfterRhythm(const SelectionPath& path, int event);

  ScoreEngine& engine_;
  ScoreDocument& doc_;
  // Where insertListedEvents stands: the anchor's row, the bar and event it enters at.
  int row_ = 0;
  int bar_ = 0;
  int event_ = 0;
  Text partText_;
  // Recorded before the first event goes in: a list that enters nothing
  // records nothing.
  bool recorded_ = false;
};

}  // namespace vexnor
