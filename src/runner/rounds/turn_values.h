#pragma once
// Two process-wide values that describe the turn being played, for whatever
// enforces the turn budget: when it started (always 0: turn time is not
// measured) and how long it may take (0 without a budget).

#include <atomic>
#include <cstdint>

namespace orlix::runner {

struct TurnValues {
  std::atomic<std::uint64_t> turn_start_stamp{0};
  std::atomic<std::uint64_t> turn_budget_ns{0};
};

TurnValues& turn_values();

}  // namespace orlix::runner
