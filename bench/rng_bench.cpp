// Words per second of the match's random generator, next to std::mt19937
// measured in the same run.

#include <cstdio>
#include <random>

#include "bench_clock.h"
#include "game/rng.h"

int main() {
  constexpr std::int64_t kWords = 20'000'000;
  orlix::GameRng rng(12345);
  std::mt19937 twister(12345);

  const double game_rng = orlix::bench::seconds_per_call([&] { orlix::bench::keep(rng.next_u32()); }, kWords);
  const double baseline = orlix::bench::seconds_per_call([&] { orlix::bench::keep(twister()); }, kWords);

  std::printf("GameRng (ChaCha12) next_u32: %8.1f M words/s\n", 1e-6 / game_rng);
  std::printf("std::mt19937 (baseline):     %8.1f M words/s\n", 1e-6 / baseline);
  std::printf("ratio GameRng / mt19937:     %8.2f\n", baseline / game_rng);
  return 0;
}
