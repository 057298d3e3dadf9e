// The FreeType library instance and the one lock that every FreeType call of its faces
// takes: FreeType libraries and faces are not thread-safe, and the engine, the window and
// the overlay measure and draw text on different threads.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace vexnor {

class FreeTypeFace;

class FreeTypeLibrary : public std::enable_shared_from_this<FreeTypeLibrary> {
 public:
  static std::shared_ptr<FreeTypeLibrary> create();
  ~FreeTypeLibrary();
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

  // The face at `index` of a font file; none (with a diagnostic) when it cannot be loaded.
  std::shared_ptr<FreeTypeFace> openFace(const std::string& path, int index = 0);

  std::mutex& mutex() { return mutex_; }

 private:
  FreeTypeLibrary() = default;

  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::mutex mutex_;
};

}  // namespace vexnor
