// Reads one document file into the score engine: checks that it is a document
// of this program and not of a newer version, empties the engine's document,
// applies the root element's settings and hands every record element to its
// reader, index entries, text blocks, rows and bars in this order, with the
// root's one forward cursor (a section that stands before one read earlier is
// not found).
//
// The whole document is read: one too large to be held in memory (its file's
// size, or its rows times its bars) is refused rather than read in part.
//
// Every check that can refuse the file runs before the engine's document is
// emptied, so a refused file leaves the open score as it was; once emptied,
// nothing refuses. The load holds the engine's model lock from the emptying
// to the end; the file is read and checked before the lock is taken.
#pragma once

#include <optional>
#include <string>

#include "foundation/text.h"
#include "model/document_body_text.h"
#include "model/xml_root_element.h"

namespace vexnor {

class CommonUtil;
class ScoreEngine;

class DocumentLoader {
 public:
  // What load returns.
  static constexpr int kLoaded = 0;
  static constexpr int kNotDocument = 1;
  static constexpr int kNewerVersion = 2;
  static constexpr int kMissingFile = 3;

  // Why a file was refused; finer than the codes, for the user's status text.
  enum class Reason {
    kNone,
    kMissingFile,
    kTooShort,
    kWrongStart,
    kEmptyWrapped,
    kUnreadableVersion,
    kNewerVersion,
    kNoBar,
    kTooLarge,
    // The root element is never closed: the file was cut short.
    kIncomplete,
  };
  static int codeOf(Reason reason);

  explicit DocumentLoader(CommonUtil& appState);

  // 0 loaded, 1 no document (too short, a wrong start, empty once unwrapped,
  // a version that is no number, no bar the walk reaches, too large, or cut
  // short before the root's end tag), 2 written by a
  // newer version, 3 no file at the path. Only 0 changes the engine. The
  // settings flag goes to the engine's settings step; an override of 1 or
  // more replaces the document's page width or height.
  int load(ScoreEngine& engine, TextView path, int settingsFlag, int widthOverride, int heightOverride);
  // The same for a document text in memory, as reading a file gives it (LF
  // line ends, no byte order mark; 3 never comes): a step that makes a
  // document hands it over without writing it out and reading it back.
  int loadText(ScoreEngine& engine, Text text, int settingsFlag, int widthOverride, int heightOverride);
  // The same for the text as UTF-8 bytes, as a file holds it: each part of the
  // document is decoded only as it is read.
  int loadText(ScoreEngine& engine, std::string utf8, int settingsFlag, int widthOverride,
               int heightOverride);
  Reason reason() const { return reason_; }
  // Whether the load got as far as emptying the engine's document.
  bool emptiedEngine() const { return emptied_; }

  // What load would refuse the file at the path for, checking its start and
  // version only; changes nothing.
  static Reason checkFile(TextView path);

  // The version attribute of the document being loaded; every record reader
  // decodes by it.
  Text version;

 private:
  // The file read and checked up to its version; the root holds the text.
  struct Opened {
    Reason reason = Reason::kNone;
    std::optional<XmlRootElement> root;
  };
  // The head is read up to the root's start tag, enough to check the file
  // (a wrapped document is read whole); a load reads the whole file.
  enum class Extent { kHead, kWhole };
  static Opened open(TextView path, Text& version, Extent extent);
  // The text checked up to its version, however it was read; a whole text
  // also for the root's end tag.
  static Opened openText(Text text, Text& version, Extent extent = Extent::kWhole);
  // The same for a whole text of UTF-8 bytes; a wrapped one is unwrapped as program text.
  static Opened openUtf8Text(std::string bytes, Text& version);
  // The checks of the root's version and end, the same however the text is held.
  static Opened openRoot(std::optional<XmlRootElement> root, bool closed, Text& version);
  // The walk from the root's cursor past the blocks and rows: whether it
  // reaches a bar and whether the grid fits; the cursor comes back.
  static Reason checkBody(XmlRootElement& root);
  int loadOpened(ScoreEngine& engine, Opened opened, int settingsFlag, int widthOverride, int heightOverride);
  void fill(ScoreEngine& engine, XmlRootElement& root, std::optional<XmlNode>& indexSection, int settingsFlag,
            int widthOverride, int heightOverride);

  CommonUtil& appState_;
  Reason reason_ = Reason::kNone;
  bool emptied_ = false;
};

}  // namespace vexnor
