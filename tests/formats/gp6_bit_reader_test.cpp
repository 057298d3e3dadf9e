#include <gtest/gtest.h>

#include "formats/gp6/bit_reader.h"

namespace vexnor {
namespace {

TEST(Gp6BitReader, ReadsMostSignificantBitFirstAndStopsAtTheEnd) {
  const std::vector<std::uint8_t> bytes = {0b1010'0000};
  BitReader reader(bytes);
  EXPECT_EQ(reader.readBit(), 1);
  EXPECT_EQ(reader.readBit(), 0);
  EXPECT_EQ(reader.readBit(), 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reader.readBit(), 0);
  EXPECT_TRUE(reader.isEnd());
  EXPECT_EQ(reader.readBit(), -1);
  EXPECT_EQ(reader.offset(), 1u);  // the position does not move past the end
}

TEST(Gp6BitReader, FieldsInBothBitOrders) {
  // Bits 110 then 100: 6 read most significant first, 1 read least significant first.
  const std::vector<std::uint8_t> bytes = {0b1101'0000};
  BitReader reader(bytes);
  EXPECT_EQ(reader.readBits(3), 6);
  EXPECT_EQ(reader.readBitsReversed(3), 1);
  EXPECT_EQ(reader.readBits(0), 0);
  EXPECT_EQ(reader.readBitsReversed(-4), 0);
}

TEST(Gp6BitReader, FieldsRunningOffTheEndAreNegative) {
  const std::vector<std::uint8_t> bytes = {0xFF};
  BitReader reader(bytes);
  reader.readBits(6);
  // Two real bits (11), then missing bits set everything from their place upward.
  EXPECT_EQ(reader.readBits(4), -1);
  BitReader reversed(bytes);
  reversed.readBits(7);
  // One real bit 1 at place 0, a missing bit from place 1 upward.
  EXPECT_EQ(reversed.readBitsReversed(3), -1);
  const std::vector<std::uint8_t> zero = {0x00};
  BitReader zeros(zero);
  zeros.readBits(7);
  EXPECT_EQ(zeros.readBitsReversed(2), -2);  // bit 0 real (0), bit 1 missing
}

TEST(Gp6BitReader, BytesPastTheEndAreAllOnes) {
  const std::vector<std::uint8_t> bytes = {0x12, 0x34};
  BitReader reader(bytes);
  reader.readBits(4);
  // The second byte has four real bits; a missing bit sets all bits above it too.
  EXPECT_EQ(reader.readBytes(2), (std::vector<std::uint8_t>{0x23, 0xFF}));
  EXPECT_EQ(reader.readBytes(1), (std::vector<std::uint8_t>{0xFF}));
}

}  // namespace
}  // namespace vexnor
