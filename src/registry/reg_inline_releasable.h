// A release action that may run on whichever thread drains the reaper's queue;
// a drain defers every other action to the reaper's own thread.
#pragma once

#include "registry/reg_releasable.h"

namespace vexnor {

class RegInlineReleasable : public RegReleasable {};

}  // namespace vexnor
