/*
 * Turns a 64-bit seed into a reproducible stream of words. The seed is expanded once into a key;
 * whenever the batch is used up, refill runs the next four counter values through the block
 * function. Every wider draw goes through next_u32 and shares its read position, so a change in
 * how many words one draw takes shifts all draws after it.
 */
#include "game/rng.h"

#include <bit>

namespace orlix {
namespace {

// "expand 32-byte k"
constexpr std::array<std::uint32_t, 4> kChaChaConstants{0x61707865, 0x3320646e, 0x79622d32,
                                                        0x6b206574};

inline void quarter_round(ChaChaState& s, int a, int b, int c, int d) {
  s[a] += s[b]; s[d] ^= s[a]; s[d] = std::rotl(s[d], 16);
  s[c] += s[d]; s[b] ^= s[c]; s[b] = std::rotl(s[b], 12);
  s[a] += s[b]; s[d] ^= s[a]; s[d] = std::rotl(s[d], 8);
  s[c] += s[d]; s[b] ^= s[c]; s[b] = std::rotl(s[b], 7);
}

}  // namespace

ChaChaState chacha_block(const ChaChaState& input, int rounds) {
  ChaChaState s = input;
  for (int i = 0; i < rounds; i += 2) {
    quarter_round(s, 0, 4, 8, 12);
    quarter_round(s, 1, 5, 9, 13);
    quarter_round(s, 2, 6, 10, 14);
    quarter_round(s, 3, 7, 11, 15);
    // The four calls above mix the columns of the 4 by 4 state, these four its diagonals. One pass
    // is two rounds, so 12 rounds take six passes.
    quarter_round(s, 0, 5, 10, 15);
    quarter_round(s, 1, 6, 11, 12);
    quarter_round(s, 2, 7, 8, 13);
    quarter_round(s, 3, 4, 9, 14);
  }
  // The mixing alone can be undone step by step; adding the input is what makes the block one-way.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] += input[i];
  return s;
}

std::array<std::uint32_t, 8> key_from_seed(std::uint64_t seed) {
  constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
  constexpr std::uint64_t kIncrement = 11634580027462260723ULL;
  std::array<std::uint32_t, 8> key{};
  std::uint64_t state = seed;
  for (auto& word : key) {
    state = state * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((state >> 18) ^ state) >> 27);
    // The top five bits give a rotation of 0 to 31.
    const auto rotation = static_cast<int>(state >> 59);
    word = std::rotr(xorshifted, rotation);
  }
  return key;
}

GameRng::GameRng(std::uint64_t seed) : key_(key_from_seed(seed)) {}

void GameRng::refill() {
  ChaChaState input{};
  for (std::size_t i = 0; i < 4; ++i) input[i] = kChaChaConstants[i];
  for (std::size_t i = 0; i < 8; ++i) input[4 + i] = key_[i];
  // Words 14 and 15 are the nonce, always zero.
  for (std::size_t block = 0; block < kBlocksPerBatch; ++block) {
    input[12] = static_cast<std::uint32_t>(block_counter_);
    input[13] = static_cast<std::uint32_t>(block_counter_ >> 32);
    const ChaChaState output = chacha_block(input, 12);
    for (std::size_t i = 0; i < 16; ++i) batch_[block * 16 + i] = output[i];
    ++block_counter_;
  }
  next_word_ = 0;
}

std::uint32_t GameRng::next_u32() {
  if (next_word_ >= kBatchWords) refill();
  return batch_[next_word_++];
}

std::uint64_t GameRng::next_u64() {
  // Two statements fix which word is drawn first; inside one expression the order of the two calls
  // would be unspecified.
  const std::uint64_t low = next_u32();
  const std::uint64_t high = next_u32();
  return (high << 32) | low;
}

double GameRng::next_fraction() {
  constexpr double kScale = 1.0 / 9007199254740992.0;  // 2^-53
  // The 53 bits kept fit a double exactly, so the largest result is 1 - 2^-53 and nothing rounds
  // up to 1.
  return static_cast<double>(next_u64() >> 11) * kScale;
}

}  // namespace orlix
