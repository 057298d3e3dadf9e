// The bytes of a PDF file: numbered objects, streams (deflated or plain), the
// cross-reference table and the trailer. Objects may be written in any order once their
// numbers are reserved; the bytes go to the file in large pieces as they are made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexnor {

class AtomicFileWriter;

class PdfObjectWriter {
 public:
  // Writes the header for PDF `version` ("1.5").
  PdfObjectWriter(AtomicFileWriter& file, std::string_view version);
  ~PdfObjectWriter();
  PdfObjectWriter(const PdfObjectWriter&) = delete;
  PdfObjectWriter& operator=(const PdfObjectWriter&) = delete;

  // A new object number, for references before the object is written.
  int reserve();
  // Starts object `number` and returns the buffer its body is appended to; end() closes it.
  std::string& begin(int number);
  void end();
  // A whole stream object: `dictionary` holds the entries besides /Length and /Filter.
  void writeStream(int number, std::string_view dictionary, std::string_view data, bool compress);

  // The cross-reference table and the trailer; false when any write failed.
  bool finish(int catalog, int info);

  // "n 0 R".
  static void appendReference(std::string& out, int number);
  // A text string: UTF-16BE with its byte-order mark, as a hex string.
  static void appendTextString(std::string& out, std::u16string_view text);
  // A name: characters outside the regular ones written as #xx.
  static void appendName(std::string& out, std::string_view name);

 private:
  void flushIfLarge();
  bool flush();

  AtomicFileWriter& file_;
  std::string buffer_;
  std::string compressed_;
  unsigned long long flushedBytes_ = 0;
  std::vector<unsigned long long> offsets_{0};  // by object number; 0 is the free head
  void* compressor_ = nullptr;                  // libdeflate_compressor, made on first use
  bool failed_ = false;
};

}  // namespace vexnor
