#include "runner/rounds/turn_time.h"

#include <gtest/gtest.h>

namespace orlix::runner {
namespace {

TEST(TurnTime, BudgetOfOneSecond) {
  const RoundTimes times = round_times(1000);
  EXPECT_EQ(times.cap_ns, 50'000'000u);
  EXPECT_EQ(times.turn_ns, 1'000'000'000u);
  const std::uint64_t allowed = allowed_ns(times.cap_ns, times.turn_ns);
  EXPECT_EQ(allowed, 1'050'000'000u);
  EXPECT_NEAR(watchdog_span_s(allowed), 1.1025, 1e-12);
  EXPECT_EQ(bank_after_turn(times.cap_ns, allowed), times.cap_ns);
}

TEST(TurnTime, NoBudgetIsAllZero) {
  const RoundTimes times = round_times(0);
  EXPECT_EQ(times.cap_ns, 0u);
  EXPECT_EQ(times.turn_ns, 0u);
  EXPECT_EQ(allowed_ns(0, 0), 0u);
  EXPECT_EQ(watchdog_span_s(0), 0.0);
}

// Budgets whose products do not fit 64 bits saturate instead of wrapping to
// a small budget, and the watchdog span stays one that a clock can hold.
TEST(TurnTime, HugeBudgetsSaturate) {
  struct Case {
    std::uint64_t timeout_ms;
    std::uint64_t cap_ns;
    std::uint64_t turn_ns;
  };
  const Case cases[] = {
      {kU64Max / 1'000'000 + 1, (kU64Max / 1'000'000 + 1) * 50'000, kU64Max},
      {kU64Max / 50'000 + 1, kU64Max, kU64Max},
      {kU64Max, kU64Max, kU64Max},
  };
  for (const Case& c : cases) {
    const RoundTimes times = round_times(c.timeout_ms);
    EXPECT_EQ(times.cap_ns, c.cap_ns) << c.timeout_ms;
    EXPECT_EQ(times.turn_ns, c.turn_ns) << c.timeout_ms;
    const std::uint64_t allowed = allowed_ns(times.cap_ns, times.turn_ns);
    EXPECT_EQ(allowed, kU64Max);
    EXPECT_EQ(watchdog_span_s(allowed), kMaxWatchdogSpanS);
    EXPECT_EQ(bank_after_turn(times.cap_ns, allowed), times.cap_ns);
  }
  // Just below the edge nothing saturates.
  const std::uint64_t edge = kU64Max / 1'000'000;
  EXPECT_EQ(round_times(edge).turn_ns, edge * 1'000'000);
}

}  // namespace
}  // namespace orlix::runner
