// What the engine's import step needs of an importer: a file's path in, how
// the import went out. Importers of documents in other formats implement it;
// tests fake it.
//
// An importer checks its input before it changes anything: a file it refuses
// leaves the score as it was. The score XML importer hands its result over as
// the text of a document of ours, which the engine then opens from memory; the
// others build into the engine's score through its own operations, starting
// with ScoreEngine::applyDocumentSettings.
#pragma once

#include <optional>
#include <string>

#include "foundation/text.h"

namespace vexnor {

class ScoreImporter {
 public:
  enum class Status {
    kImported,
    // Refused before anything changed.
    kRefused,
    // Failed after the score was emptied.
    kFailed,
  };
  // The kinds the import message names.
  enum class Kind { kScoreXml, kTextNotation, kGuitarPro };

  virtual ~ScoreImporter() = default;
  virtual Status importFile(TextView path) = 0;
  // Why the last import was refused or failed, for the status line; empty
  // for the general import-failure text.
  virtual Text failureText() const { return Text(); }
  // What a user should know about the last import that succeeded (what it
  // left out); empty when there is nothing to say.
  virtual Text outcomeText() const { return Text(); }
  // The document text the last import made, handed over once as UTF-8 bytes (as
  // a file holds it); none from an importer that builds into the engine's score.
  virtual std::optional<std::string> takeDocumentText() { return std::nullopt; }
};

}  // namespace vexnor
