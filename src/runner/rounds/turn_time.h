#pragma once
// The time values of a turn, in nanoseconds. Products and sums saturate at
// the largest 64-bit value, so a budget too large to multiply out means "no
// limit that can be reached" instead of a wrapped, tiny one.

#include <cstdint>
#include <limits>

namespace orlix::runner {

inline constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

constexpr std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > kU64Max / a) return kU64Max;
  return a * b;
}
constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > kU64Max - a ? kU64Max : a + b;
}

// The two per-round values of a budget of `turn_timeout_ms` milliseconds: the
// bank cap (5 % of it) and the turn itself.
struct RoundTimes {
  std::uint64_t cap_ns = 0;
  std::uint64_t turn_ns = 0;
};
constexpr RoundTimes round_times(std::uint64_t turn_timeout_ms) {
  return {saturating_mul(turn_timeout_ms, 50'000), saturating_mul(turn_timeout_ms, 1'000'000)};
}

// What a turn may take: the unit's bank plus the turn.
constexpr std::uint64_t allowed_ns(std::uint64_t bank_ns, std::uint64_t turn_ns) {
  return saturating_add(bank_ns, turn_ns);
}
// The bank after a turn.
constexpr std::uint64_t bank_after_turn(std::uint64_t cap_ns, std::uint64_t allowed) {
  return allowed < cap_ns ? allowed : cap_ns;
}

// The longest watchdog span handed out, about 116 days: fifty times it (the
// hard deadline) still fits a nanosecond clock, so the largest budgets arm a
// deadline that is never reached instead of one that overflows.
inline constexpr double kMaxWatchdogSpanS = 1.0e7;

// The watchdog span of a turn in seconds: 5 % over what the turn may take.
constexpr double watchdog_span_s(std::uint64_t allowed) {
  const double span = static_cast<double>(allowed) / 1'000'000'000.0 * 1.05;
  return span < kMaxWatchdogSpanS ? span : kMaxWatchdogSpanS;
}

}  // namespace orlix::runner
