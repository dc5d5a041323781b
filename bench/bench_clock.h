#pragma once
// Timing helpers shared by the benchmark programs.

#include <chrono>
#include <cstdint>

namespace orlix::bench {

// Seconds per call of `body`, the best of `repeats` runs of `calls` calls.
template <typename Body>
double seconds_per_call(Body&& body, std::int64_t calls, int repeats = 5) {
  double best = 1e300;
  for (int r = 0; r < repeats; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < calls; ++i) body();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / static_cast<double>(calls));
  }
  return best;
}

// Keeps a value alive so that the optimiser cannot drop the work behind it.
template <typename T>
inline void keep(const T& value) {
  asm volatile("" : : "r,m"(value) : "memory");
}

}  // namespace orlix::bench
