// A round trip of a document text, as the engine's writer produces it: the
// text is saved to a file, opened by the document loader into a second engine
// and written again; the two texts must be equal.
#pragma once

#include <memory>

#include "engine/document_loader.h"
#include "engine/score_engine.h"
#include "foundation/text.h"
#include "foundation/text_file_util.h"
#include "model/document_settings.h"
#include "support/test_folder.h"

namespace vexnor::test_support {

class DocumentReloader {
 public:
  DocumentReloader(CommonUtil& state, const FontRegistry& fonts, const WorkerClock& clock)
      : state_(state),
        settings_(state),
        engine_(std::make_unique<ScoreEngine>(state, settings_, fonts, ScoreEngine::Links{}, clock)) {}

  // The text the second engine writes after loading the document; empty when
  // the document could not be saved or was refused.
  Text reloaded(TextView document) {
    const Text path = fromUtf8(folder_.file("document.xml"));
    if (!TextFileUtil::writeTextFile(document, path)) return Text();
    DocumentLoader loader(state_);
    if (loader.load(*engine_, path, 0, -1, -1) != DocumentLoader::kLoaded) return Text();
    return engine_->serialiseState();
  }

 private:
  CommonUtil& state_;
  DocumentSettings settings_;
  std::unique_ptr<ScoreEngine> engine_;
  TestFolder folder_{"vexnor-reload"};
};

}  // namespace vexnor::test_support
