#include "game/rng.h"

#include <gtest/gtest.h>

#include <vector>

namespace orlix {
namespace {

// ChaCha20 block function test vector of RFC 8439, section 2.3.2.
TEST(ChaChaBlock, TwentyRoundsReproduceTheRfc8439BlockVector) {
  const ChaChaState input{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574,
                          0x03020100, 0x07060504, 0x0b0a0908, 0x0f0e0d0c,
                          0x13121110, 0x17161514, 0x1b1a1918, 0x1f1e1d1c,
                          0x00000001, 0x09000000, 0x4a000000, 0x00000000};
  const ChaChaState expected{0xe4e7f110, 0x15593bd1, 0x1fdd0f50, 0xc47120a3,
                             0xc7f4d1c7, 0x0368c033, 0x9aaa2204, 0x4e6cd4c3,
                             0x466482d2, 0x09aa9f07, 0x05d7c214, 0xa2028bd9,
                             0xd19c12b5, 0xb94e16de, 0xe883d0cb, 0x4e3c50a2};
  EXPECT_EQ(chacha_block(input, 20), expected);
}

std::vector<std::uint32_t> words(GameRng& rng, int count) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(rng.next_u32());
  return out;
}

// The stream is the 12-round keystream of blocks 0, 1, 2, ... under the key
// expanded from the seed, with a zero nonce.
TEST(GameRng, StreamIsTheTwelveRoundKeystreamInBlockOrder) {
  const std::uint64_t seed = 42;
  const auto key = key_from_seed(seed);
  GameRng rng(seed);
  const auto drawn = words(rng, 16 * 6);  // crosses into the second batch of four blocks
  for (std::uint64_t block = 0; block < 6; ++block) {
    ChaChaState input{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
    for (int i = 0; i < 8; ++i) input[4 + i] = key[i];
    input[12] = static_cast<std::uint32_t>(block);
    input[13] = static_cast<std::uint32_t>(block >> 32);
    const ChaChaState output = chacha_block(input, 12);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(drawn[block * 16 + i], output[i]) << "block " << block << " word " << i;
    }
  }
}

// Known answers computed apart from this code, from the PCG32 expansion and
// the 12-round block: the other tests compare the stream only with this code's
// own key expansion, so an error there would not show.
TEST(GameRng, SeedOneGivesTheKnownKeyAndFirstWords) {
  EXPECT_EQ(key_from_seed(1), (std::array<std::uint32_t, 8>{0x721dd8ea, 0x4e10265d, 0xf83b9c89,
                                                            0x2e78ce42, 0xda03d3ba, 0xc2d29799,
                                                            0xac560212, 0x1bfb6673}));
  EXPECT_EQ(key_from_seed(~std::uint64_t{0})[0], 0xe392472fu);  // the rotation by state >> 59

  GameRng rng(1);
  const auto drawn = words(rng, 66);
  const struct {
    std::size_t index;
    std::uint32_t word;
  } known[] = {
      {0, 0xd3301861}, {1, 0xf9681a64}, {2, 0xcc0d694a}, {3, 0xb0f4d125},
      {16, 0x1cb3b3a6}, {17, 0x85353f1c},  // block 1
      {64, 0x06cc05a3}, {65, 0xf4c4c9f5},  // block 4, the first of the second batch
  };
  for (const auto& k : known) EXPECT_EQ(drawn[k.index], k.word) << "word " << k.index;
}

TEST(GameRng, EqualSeedsGiveEqualStreamsAndSeedsOneAndTwoDiffer) {
  GameRng a(1), b(1), c(2);
  const auto from_a = words(a, 200);
  EXPECT_EQ(from_a, words(b, 200));
  EXPECT_NE(from_a, words(c, 200));
  EXPECT_NE(key_from_seed(1), key_from_seed(2));
}

TEST(GameRng, NextU64TakesLowWordFirstAndCrossesTheBatchBoundary) {
  GameRng reference(7);
  const auto stream = words(reference, 130);

  GameRng rng(7);
  EXPECT_EQ(rng.next_u64(), (std::uint64_t{stream[1]} << 32) | stream[0]);
  for (int i = 2; i < 63; ++i) rng.next_u32();
  // 63 words of the first batch are used: the last is the low half, the first
  // word of the next batch the high half.
  EXPECT_EQ(rng.next_u64(), (std::uint64_t{stream[64]} << 32) | stream[63]);
  EXPECT_EQ(rng.next_u32(), stream[65]);
}

TEST(GameRng, NextFractionUsesTheTop53BitsOfNextU64) {
  GameRng reference(9), rng(9);
  for (int i = 0; i < 100; ++i) {
    const std::uint64_t v = reference.next_u64();
    const double fraction = rng.next_fraction();
    EXPECT_EQ(fraction, static_cast<double>(v >> 11) / 9007199254740992.0);
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
  }
}

}  // namespace
}  // namespace orlix
