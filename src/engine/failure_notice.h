// A failure's notice on the render overlay: the item text that gives it a button taking it
// down. The text is also an entry of the item text, one without a label and so no button:
// the overlay shows a notice the same as the one on screen only once, and a different one
// always.
#pragma once

#include "foundation/text.h"

namespace vexnor {

Text failureNoticeItems(TextView text);

// "START NAME SEPARATOR REASON END" for a file that could not be written: the path's file name
// alone keeps the line short.
Text fileFailureNotice(TextView start, TextView path, TextView separator, TextView reason, TextView end);

}  // namespace vexnor
