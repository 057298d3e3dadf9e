// Which importer reads a file. The kind the caller names (from the file's
// extension or the dialog's filter) is only a hint: where the file's first
// bytes plainly say what it is, they decide, so that a Guitar Pro container
// or a score XML file named otherwise still reaches its importer, and a
// compressed score XML file reaches the score XML importer, which refuses it
// as such.
#pragma once

#include <string_view>

#include "engine/score_importer.h"
#include "foundation/text.h"

namespace vexnor {

// The kind the file's start shows, or the named kind where it shows none.
ScoreImporter::Kind importKindOfContent(std::string_view start, ScoreImporter::Kind named);
// The same for the file at the path; the named kind when it cannot be read.
ScoreImporter::Kind importKindOf(TextView path, ScoreImporter::Kind named);

}  // namespace vexnor
