/*
 * Owns the FreeType instance and opens faces from it. Each face gets a shared pointer back to the
 * library, so the instance is shut down only after its last face is gone.
 */
#include "platform/graphics/freetype_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "foundation/diagnostics.h"
#include "platform/graphics/freetype_face.h"

namespace vexnor {

struct FreeTypeLibrary::Handle {
  FT_Library library = nullptr;
};

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::create() {
  // The constructor is private, so make_shared cannot reach it; shared ownership is what lets
  // openFace call shared_from_this.
  std::shared_ptr<FreeTypeLibrary> library(new FreeTypeLibrary());
  library->handle_ = std::make_unique<Handle>();
  if (FT_Init_FreeType(&library->handle_->library) != 0) {
    diagnostics::report("FreeType could not be initialised; no font files can be loaded");
    // A null library makes openFace return none and the destructor skip the shutdown.
    library->handle_->library = nullptr;
  }
  return library;
}

FreeTypeLibrary::~FreeTypeLibrary() {
  if (handle_ && handle_->library) FT_Done_FreeType(handle_->library);
}

std::shared_ptr<FreeTypeFace> FreeTypeLibrary::openFace(const std::string& path, int index) {
  FT_Face face = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (!handle_->library) return nullptr;
    const FT_Error error = FT_New_Face(handle_->library, path.c_str(), index, &face);
    if (error != 0) {
      diagnostics::report("font file could not be loaded (FreeType error " + std::to_string(error) +
                          "): " + path);
      return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
      // No FreeTypeFace owns the handle yet, so it is freed here, still under the lock.
      FT_Done_Face(face);
      diagnostics::report("font file holds no outline font: " + path);
      return nullptr;
    }
  }
  // Must follow the locked block: the FreeTypeFace constructor takes the same mutex and would
  // deadlock inside it.
  return std::make_shared<FreeTypeFace>(shared_from_this(), face, path, index);
}

}  // namespace vexnor
