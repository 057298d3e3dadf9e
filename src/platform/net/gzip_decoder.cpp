#include "platform/net/gzip_decoder.h"

#include <zlib.h>

#include <array>
#include <climits>

namespace vexnor {
namespace {

// windowBits for zlib: the largest window, gzip header only.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

}  // namespace

std::optional<std::string> GzipDecoder::gunzip(std::string_view bytes, std::size_t maxBytes) {
  if (bytes.empty() || bytes.size() > UINT_MAX) return std::nullopt;
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return std::nullopt;
  // zlib takes a non-const pointer but does not write through next_in.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  std::array<char, 16384> chunk{};
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = chunk.size() - stream.avail_out;
    if (out.size() + produced > maxBytes) {
      result = Z_MEM_ERROR;
      break;
    }
    out.append(chunk.data(), produced);
    // Out of input before the stream's end: a cut stream.
    if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0 && produced == 0)) break;
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace vexnor
