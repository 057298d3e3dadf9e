// Bars whose row 0 holds plain quarter events ("1"), measured again: the
// score the threaded engine tests work on.
#pragma once

#include "engine/score_document.h"
#include "model/element_ops.h"

namespace vexnor::test_support {

inline void fillRowZero(ScoreDocument& doc, int bars, int eventsPerBar) {
  for (int bar = 0; bar < bars; ++bar) {
    ElementOps& target = *doc.root.getPart(bar);
    for (int i = 0; i < eventsPerBar; ++i)
      target.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"1", Text(), doc.rows);
    target.layout(doc.rows);
  }
}

}  // namespace vexnor::test_support
