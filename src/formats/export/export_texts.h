// Fixed texts of print and export, each spelled once.
#pragma once

namespace vexnor::texts {

// Where a file name's extension starts, and what separates folders in a path.
inline constexpr char16_t kExtensionSeparator = u'.';
inline constexpr char16_t kPathSeparator = u'/';
// In the name of the folder that holds the pages of a multi-page export, these become
// kFolderNameReplacement.
inline constexpr char16_t kFolderNameReplaced[] = u". ";
inline constexpr char16_t kFolderNameReplacement = u'_';
inline constexpr char16_t kSvgExtension[] = u".svg";
inline constexpr char16_t kEmfExtension[] = u".emf";
// Outline titles of the PDF pages after the first: this text and the page number.
inline constexpr char16_t kPdfPageTitlePrefix[] = u"Page ";
// The option flag that makes image export four times as fine.
inline constexpr char16_t kHighResolutionOption[] = u"hires";
// A print job is named this, kJobNameJoin and the document's first text field.
inline constexpr char16_t kPrintJobName[] = u"Vexnor";
inline constexpr char16_t kJobNameJoin[] = u"-";
// Ends every printer name in the printer list.
inline constexpr char16_t kPrinterListSeparator[] = u"\n";

}  // namespace vexnor::texts
