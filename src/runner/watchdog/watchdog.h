#pragma once
// The guard of the bot code that runs in one interpreter: armed with a span
// right before the runner hands control to bot code, disarmed right after,
// shut down before the interpreter ends.
//
// Past the soft deadline (arming moment + span) while still armed, the bot's
// thread state gets SystemExit raised asynchronously, again every
// kRedeliveryInterval until the watchdog is disarmed (a `with` block whose
// __exit__ returns true can swallow one). Past the hard deadline (arming
// moment + 50 x span; bot code stuck in one long C-level call, where no
// asynchronous exception lands) the process writes one "[engine]" line to
// standard error, flushes its standard output and ends with the team's exit
// code, 10 for team A and 11 for team B.
//
// Caller, for every operation here: the host thread, holding the GIL (any
// interpreter's thread state may be current). Bot code runs only on that
// thread, so at most one watchdog is armed at any moment.

#include <Python.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace orlix::runner {

using WatchdogClock = std::chrono::steady_clock;
inline constexpr std::chrono::milliseconds kRedeliveryInterval{10};
inline constexpr double kHardSpanFactor = 50.0;

struct WatchdogShared;

class Watchdog {
 public:
  // `bot_state`: the thread state in which the guarded bot code runs (the
  // unit's or the trial load's). `team`: 0 for A, 1 for B, for the exit
  // code. `label` names the bot in the hard-deadline line ("unit 12",
  // "bot A (trial load)"). A new watchdog is disarmed.
  Watchdog(PyThreadState* bot_state, int team, std::string label);
  Watchdog(Watchdog&&) noexcept;
  Watchdog& operator=(Watchdog&&) noexcept;
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  // Shuts down a watchdog that the runner did not shut down.
  ~Watchdog();

 private:
  friend struct WatchdogAccess;
  std::shared_ptr<WatchdogShared> shared_;
};

// Sets the soft deadline `span_seconds` and the hard deadline 50 x that from
// now, replacing earlier ones. A span that is negative, not a number or too
// large for the clock is an internal fault (InternalFault).
void watchdog_arm(Watchdog& watchdog, double span_seconds);
// Clears both deadlines. No SystemExit is delivered after this returns; one
// delivered before may still be pending for the bot's thread state and
// surfaces in the next evaluation in that interpreter (drain it with
// drain_pending_exceptions before the runner goes on).
void watchdog_disarm(Watchdog& watchdog);
// Disarms for good and ends the watchdog's delivery thread, if it has one.
// May release the GIL for a moment (while a delivery in flight finishes).
// Must run before the interpreter ends; afterwards the watchdog is only
// dropped.
void watchdog_shutdown(Watchdog& watchdog);

// What the watchdog holds now, for tests.
struct WatchdogState {
  std::optional<WatchdogClock::time_point> soft_deadline;
  std::optional<WatchdogClock::time_point> hard_deadline;
  bool shutdown = false;
  bool has_delivery_thread = false;
};
WatchdogState watchdog_state(const Watchdog& watchdog);

// The process exit code of a team's bot failure: 10 for A, 11 for B.
constexpr int team_exit_code(int team) { return team == 0 ? 10 : 11; }

}  // namespace orlix::runner
