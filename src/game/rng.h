#pragma once
// The match's only source of randomness: a ChaCha stream with 12 rounds keyed
// by a PCG32 expansion of the 64-bit seed. The same seed and the same sequence
// of draws give the same match, so the word order below is part of the rules.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orlix {

using ChaChaState = std::array<std::uint32_t, 16>;

// One ChaCha block: `rounds` rounds (an even number) over `input`, then the
// input added word by word.
ChaChaState chacha_block(const ChaChaState& input, int rounds);

// The eight key words made from a seed by eight steps of a PCG32 generator.
std::array<std::uint32_t, 8> key_from_seed(std::uint64_t seed);

class GameRng {
 public:
  // ---- Construction ----
  explicit GameRng(std::uint64_t seed);

  // ---- Draws (words are consumed strictly in order) ----
  std::uint32_t next_u32();
  // The next two words, the first as the low half; across a batch boundary the
  // last word of one batch is the low half and the first of the next the high.
  std::uint64_t next_u64();
  // (next_u64 >> 11) * 2^-53: a double in [0, 1) with 53 random bits.
  double next_fraction();

 private:
  static constexpr std::size_t kBlocksPerBatch = 4;
  static constexpr std::size_t kBatchWords = 16 * kBlocksPerBatch;

  void refill();

  std::array<std::uint32_t, 8> key_;
  std::uint64_t block_counter_ = 0;  // of the next block to produce
  std::array<std::uint32_t, kBatchWords> batch_{};
  std::size_t next_word_ = kBatchWords;  // the first draw produces the first batch
};

}  // namespace orlix
