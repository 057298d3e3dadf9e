/*
 * Collects PDF objects in a memory buffer and hands it to the file about a megabyte at a time. An
 * object's number comes from reserve(); its bytes follow through begin(), appends and end(), or
 * through one writeStream() call, and finish() comes last. The parts meet in offsets_: begin()
 * notes where an object starts, and finish() turns those positions into the cross-reference table.
 * Positions count from the start of the file, so flushedBytes_ has to grow by what a flush drops
 * from the buffer.
 */
#include "platform/graphics/pdf_object_writer.h"

#include <libdeflate.h>

#include <cstdio>

#include "foundation/atomic_file_writer.h"
#include "platform/graphics/pdf_numbers.h"

namespace vexnor {
namespace {

// The buffer goes to the file once it holds this much.
constexpr std::size_t kFlushBytes = 1 << 20;
// The fast levels make page content about a tenth larger than the default one in half the time.
constexpr int kDeflateLevel = 2;

}  // namespace

PdfObjectWriter::PdfObjectWriter(AtomicFileWriter& file, std::string_view version) : file_(file) {
  // The extra quarter leaves room for the object that carries the buffer past the flush size
  // before end() empties it.
  buffer_.reserve(kFlushBytes + (kFlushBytes >> 2));
  buffer_ += "%PDF-";
  buffer_ += version;
  // A comment of bytes above 127 marks the file as binary for transfer programs.
  buffer_ += "\n%\xE2\xE3\xCF\xD3\n";
}

PdfObjectWriter::~PdfObjectWriter() {
  if (compressor_) libdeflate_free_compressor(static_cast<libdeflate_compressor*>(compressor_));
}

int PdfObjectWriter::reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size() - 1);
}

std::string& PdfObjectWriter::begin(int number) {
  if (number > 0 && static_cast<std::size_t>(number) < offsets_.size()) {
    // With 1,048,600 bytes flushed and 50 in the buffer, the object starts at byte 1,048,650.
    offsets_[static_cast<std::size_t>(number)] = flushedBytes_ + buffer_.size();
  }
  pdf::appendInt(buffer_, number);
  buffer_ += " 0 obj\n";
  return buffer_;
}

void PdfObjectWriter::end() {
  buffer_ += "\nendobj\n";
  flushIfLarge();
}

void PdfObjectWriter::writeStream(int number, std::string_view dictionary, std::string_view data,
                                  bool compress) {
  std::string_view body = data;
  if (compress && !data.empty()) {
    if (!compressor_) compressor_ = libdeflate_alloc_compressor(kDeflateLevel);
    auto* compressor = static_cast<libdeflate_compressor*>(compressor_);
    if (compressor) {
      compressed_.resize(libdeflate_zlib_compress_bound(compressor, data.size()));
      const std::size_t size = libdeflate_zlib_compress(compressor, data.data(), data.size(),
                                                        compressed_.data(), compressed_.size());
      // Zero means the result did not fit. The plain bytes go out instead, and /Filter has to be
      // left off with them.
      if (size > 0) {
        body = std::string_view(compressed_.data(), size);
      } else {
        compress = false;
      }
    } else {
      compress = false;
    }
  } else {
    compress = false;
  }
  // The body is settled before the object opens, so /Length is known when the dictionary is
  // written. Uncompressed, `body` still views the caller's data, which must not lie in buffer_:
  // appending may move it.
  std::string& out = begin(number);
  out += "<<";
  out += dictionary;
  out += "/Length ";
  pdf::appendInt(out, static_cast<long long>(body.size()));
  if (compress) out += "/Filter/FlateDecode";
  out += ">>\nstream\n";
  out += body;
  out += "\nendstream";
  end();
}

bool PdfObjectWriter::finish(int catalog, int info) {
  // Taken before the keyword is appended, since startxref must give the position of "xref" itself.
  const unsigned long long xref = flushedBytes_ + buffer_.size();
  buffer_ += "xref\n0 ";
  pdf::appendInt(buffer_, static_cast<long long>(offsets_.size()));
  buffer_ += "\n0000000000 65535 f \n";
  char entry[24];
  for (std::size_t i = 1; i < offsets_.size(); ++i) {
    // PDF fixes an entry at 20 bytes, line end included: offset 1234 gives "0000001234 00000 n "
    // and a newline.
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", offsets_[i]);
    buffer_ += entry;
  }
  buffer_ += "trailer\n<</Size ";
  pdf::appendInt(buffer_, static_cast<long long>(offsets_.size()));
  buffer_ += "/Root ";
  appendReference(buffer_, catalog);
  buffer_ += "/Info ";
  appendReference(buffer_, info);
  buffer_ += ">>\nstartxref\n";
  pdf::appendInt(buffer_, static_cast<long long>(xref));
  buffer_ += "\n%%EOF\n";
  return flush() && !failed_;
}

void PdfObjectWriter::flushIfLarge() {
  if (buffer_.size() >= kFlushBytes) flush();
}

bool PdfObjectWriter::flush() {
  if (!failed_ && !file_.write(buffer_)) failed_ = true;
  // Counted and cleared after a failure too, so later objects do not pile up in memory; failed_
  // stays set for finish().
  flushedBytes_ += buffer_.size();
  buffer_.clear();
  return !failed_;
}

void PdfObjectWriter::appendReference(std::string& out, int number) {
  pdf::appendInt(out, number);
  out += " 0 R";
}

void PdfObjectWriter::appendTextString(std::string& out, std::u16string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "<FEFF";
  // Surrogate pairs go out as their two units; U+20AC gives 20AC.
  for (char16_t unit : text) {
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
  }
  out += '>';
}

void PdfObjectWriter::appendName(std::string& out, std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '/';
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool regular =
        byte > 32 && byte < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos;
    if (regular) {
      out += c;
    } else {
      // Escaped byte by byte: "A B" becomes /A#20B, and a two-byte UTF-8 letter becomes two
      // escapes.
      out += '#';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

}  // namespace vexnor
