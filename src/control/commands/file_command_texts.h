// Fixed texts of the file, export, import, web-service and quit commands, each spelled once.
#pragma once

#include "control/panel/panel_texts.h"
#include "engine/engine_texts.h"
#include "foundation/foundation_texts.h"

namespace vexnor::texts {

// The scratch document of the user data folder, opened and saved by the scratch commands.
inline constexpr char16_t kScratchFileName[] = u"scratch.vxa";
// The layout shown once a document list has opened a document.
inline constexpr const char16_t* kMainLayoutName = kResetLayoutName;
// The desktop's opener, given the data folder as its one argument.
inline constexpr char16_t kFolderOpener[] = u"xdg-open";

// Shown while the online store takes or drops a document.
inline constexpr char16_t kUploadStatus[] = u"Updating the online store\u2026";
// The help pages, under the web service's base address, of the five help commands.
inline constexpr const char16_t* kHelpPages[] = {u"help/start", u"help/keys", u"help/printing",
                                                 u"help/account", u"help/about"};

// The printer box (its definition file holds one item per printer index, each named by the
// print command and the index) and the separator of the printer list.
inline constexpr const char16_t* kPrinterBoxName = kPrinterListBoxName;
inline constexpr char16_t kPrinterItemSeparator[] = u"-";
// The box of what goes with a print (page orientation, the printer list, a PDF instead), shown
// by the print command. Not a prefix of the printer box's name, which is found by prefix.
inline constexpr const char16_t* kPrintOptionsBoxName = kPrintingBoxName;

// Refusals the user sees on the overlay.
inline constexpr char16_t kBadDocumentNameStatus[] =
    u"A document name must not be empty nor hold '/', '..' or control characters.";

// The file extension offered by the export and import dialogs for each kind (kinds in upper case).
struct KindExtension {
  const char16_t* kind;
  const char16_t* extension;
};
inline constexpr KindExtension kExportExtensions[] = {
    {kPdfKind, u"pdf"},       {kImageKinds[0], u"png"}, {kImageKinds[1], u"jpg"}, {kImageKinds[2], u"jpeg"},
    {kImageKinds[3], u"bmp"}, {kMidiKind, u"mid"},      {kSvgKind, u"svg"},       {kEmfKind, u"emf"},
};
inline constexpr KindExtension kImportExtensions[] = {
    {kScoreXmlKind, u"xml"},
    {kGuitarProKind, u"gpx"},
    {kTextNotationKind, u"txt"},
};

}  // namespace vexnor::texts
