/*
 * Writes a generated Guitar Pro file to a temporary folder and runs the benchmark's import stage
 * on it in a process of its own, so the memory used to generate the file is not part of what that
 * process measures. The two share only the arguments and the file, and the folder is removed
 * whether or not the run succeeded.
 */
#include "guitar_pro_import_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_stages.h"
#include "self_process.h"
#include "synth_guitar_pro.h"

namespace vexnor::bench {

bool runGeneratedGuitarProImport(int bars, const std::string& pdfPath) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexnor-gp6-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "vexnor_bench: no temporary folder for the Guitar Pro file\n");
    return false;
  }
  const std::filesystem::path folder(pattern);
  const std::filesystem::path path = folder / ("synth-" + std::to_string(bars) + ".gpx");
  const std::string scoreXml = synthGuitarProScoreXml(bars);
  const std::vector<std::uint8_t> file = synthGuitarProFile(scoreXml);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  // Tested after the close, because the last buffered bytes are written only then; a full disk
  // could go unnoticed before it.
  bool ok = static_cast<bool>(out);
  if (ok) {
    std::printf("Guitar Pro file: %d bars, %d tracks, score document %.1f KB, file %.1f KB\n", bars,
                kSynthGuitarProTracks, static_cast<double>(scoreXml.size()) / 1024.0,
                static_cast<double>(file.size()) / 1024.0);
    // Output to a pipe or a file is buffered, so without this the new process's lines could appear
    // ahead of this one.
    std::fflush(stdout);
    std::vector<std::string> arguments{std::to_string(bars), path.string(),
                                       std::string(kStageFlag) + kImportStage};
    if (!pdfPath.empty()) arguments.push_back(std::string(kPdfFlag) + pdfPath);
    ok = runSelf(arguments);
  } else {
    std::fprintf(stderr, "vexnor_bench: the Guitar Pro file of %d bars was not written\n", bars);
  }
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return ok;
}

}  // namespace vexnor::bench
