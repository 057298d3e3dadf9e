// Events read before during a load, kept for the next event whose element is the same text.
#pragma once

#include "model/layout_node.h"
#include "model/repeated_element_memo.h"

namespace vexnor {

using EventReadMemo = RepeatedElementMemo<LayoutNode>;

}  // namespace vexnor
