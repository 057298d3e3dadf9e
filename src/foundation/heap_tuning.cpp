#include "foundation/heap_tuning.h"

#include <malloc.h>

namespace vexnor {

void tuneHeapForDocuments() {
  // A replaced document frees millions of small blocks. Kept in the heap's
  // fast lists, they are only merged at the next large request, which is the
  // next open reading its file: the merging of the old score then lands in
  // the middle of opening the new one. Without fast lists a block is merged
  // as it is freed, in the idle turn that frees the replaced score; the
  // per-thread caches still serve the small blocks freed and taken again
  // during one operation.
  mallopt(M_MXFAST, 0);
}

}  // namespace vexnor
