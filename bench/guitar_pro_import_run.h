// The Guitar Pro 6 import on the generated band score: the file is written here, then the import
// stage runs on it in a fresh process, so that neither the writing nor its memory is counted.
#pragma once

#include <string>

namespace vexnor::bench {

// The most bars a generated file holds: its score entry must fit one directory sector's list.
constexpr int kMostGuitarProBars = 500;

// The stage keeps its PDF at pdfPath when that is not empty. False when the file could not be
// written or the stage failed.
bool runGeneratedGuitarProImport(int bars, const std::string& pdfPath);

}  // namespace vexnor::bench
