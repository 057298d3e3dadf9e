/*
 * Runs gunzip over a table of whole, cut, oversized and foreign inputs and checks that it returns
 * the full text or nothing, never a part of it.
 */
#include "platform/net/gzip_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace vexnor {
namespace {

// gzip of "hello\n".
const std::string kHelloGzip(
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xcb\x48\xcd\xc9\xc9\xe7\x02\x00\x20\x30\x3a\x36"
    "\x06\x00\x00\x00",
    26);

// The cap counts unpacked bytes: the text has 6, so a cap of 6 passes and 5 fails. A gzip stream
// ends with 8 bytes of checksum and length, so the first 20 of 26 bytes hold the packed data but
// no complete checksum.
TEST(GzipDecoderTest, UnpacksOnlyWholeStreamsWithinTheCap) {
  const struct {
    std::string bytes;
    std::size_t cap;
    bool unpacks;
  } cases[] = {
      {kHelloGzip, 100, true},
      {kHelloGzip, 6, true},
      {kHelloGzip, 5, false},                  // more than the cap
      {kHelloGzip.substr(0, 20), 100, false},  // cut short
      {"hello\n", 100, false},                 // not gzip
      {"", 100, false},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> out = GzipDecoder::gunzip(c.bytes, c.cap);
    EXPECT_EQ(out.has_value(), c.unpacks) << c.bytes.size() << " " << c.cap;
    if (out) {
      EXPECT_EQ(*out, "hello\n");
    }
  }
}

}  // namespace
}  // namespace vexnor
