// Fixed texts of the vector file surfaces (PDF, SVG, EMF), each spelled once.
#pragma once

namespace vexnor::texts {

// The PDF document information's creator, and the EMF header's description.
inline constexpr char16_t kVectorCreator[] = u"Vexnor";
// The outline title of a PDF page opened without one: this text and the page number.
inline constexpr char16_t kPdfUntitledPage[] = u"Page ";
// Warnings of the PDF page state machine, each followed by the page number.
inline constexpr char kPdfPageAlreadyOpen[] = "PDF: a page is already open, page ";
inline constexpr char kPdfNoPageOpen[] = "PDF: no page is open to close, page ";
// The PDF document information's producer, followed by the program version.
inline constexpr char16_t kPdfProducer[] = u"Vexnor PDF writer ";
// Reported when a font cannot be embedded in a PDF (its glyphs then show in a reader's font).
inline constexpr char kPdfFontNotEmbedded[] = "PDF: the font could not be embedded: ";
// Reported when a finished vector file cannot be written.
inline constexpr char kVectorFileNotWritten[] = "Vector output: the file could not be written: ";

}  // namespace vexnor::texts
