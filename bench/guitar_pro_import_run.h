// The Guitar Pro 6 import on the generated band score: the file is written here, then the import
// stage runs on it in a fresh process, so that neither the writing nor its memory is counted.
#pragma once

namespace vexnor::bench {

// The most bars a generated file holds: its score entry must fit one directory sector's list.
constexpr int kMostGuitarProBars = 500;

// False when the file could not be written or the stage failed.
bool runGeneratedGuitarProImport(int bars);

}  // namespace vexnor::bench
