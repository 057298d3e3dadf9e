// A remembered box and the index of what it belongs to: the page painter keeps the box of
// a page's page-number block in one, the engine uses one as a scratch box for pointer hits.
#pragma once

#include "model/box_value.h"

namespace vexnor {

struct BoxHolder {
  BoxHolder() { box.reset(); }

  BoxValue box;
  int id = 0;
};

}  // namespace vexnor
