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
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orlix::runner {

using WatchdogClock = std::chrono::steady_clock;
inline constexpr std::chrono::milliseconds kRedeliveryInterval{10};
inline constexpr double kHardSpanFactor = 50.0;
// The span of every stretch of bot code that the engine starts rather than
// the bot's turn: loading a bot (trial load, unit set-up), a failed set-up's
// clean-up, the collections every 200 rounds, ending an interpreter.
inline constexpr double kSetUpSpanSeconds = 5.0;
// How often the watcher looks at the interpreter lock while it knows bot interpreters.
inline constexpr std::chrono::milliseconds kLockWatchInterval{1};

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

// ---- The interpreter lock ----
//
// Python 3.12's sub-interpreters share one GIL, but a thread that waits for
// it asks only threads of its own interpreter to let go. A bot thread that
// took the GIL while the host thread was switching interpreters (or while
// another unit's bot slept) would never hand it back, and the host would
// wait for ever. While a match runs, the watcher therefore looks at the lock
// every kLockWatchInterval: a thread that holds it outside its own
// interpreter's stretch of bot code (while the host runs elsewhere) is asked
// to let go, as a waiter of its own interpreter would ask, and the host goes
// on. The watcher looks as long as it knows a bot interpreter (one left open
// with threads it could not stop stays known for good). A thread that keeps
// the lock through those requests (inside one long C
// call) is cut short at the hard deadline of what the host is waiting in, or
// after kHardSpanFactor x kSetUpSpanSeconds when nothing is armed: the
// process ends with the exit code of the team whose thread holds the lock.

// Where the host thread runs bot code now: `state` is the thread state it is
// about to make current (the main interpreter's between stretches). Threads
// of that interpreter may hold the lock; those of every other bot
// interpreter may not. Called with the GIL held, right before the switch.
void set_host_position(PyThreadState* state);

// The bot interpreters, for naming the team whose thread holds the lock.
// `host_state` is the thread state the runner made with the interpreter, and
// the calling thread is the host thread.
void watch_bot_interpreter(PyThreadState* host_state, int team, std::string label);
// After the interpreter has ended (an interpreter left open stays watched).
void forget_bot_interpreter(PyInterpreterState* interpreter, std::int64_t id);
// When Python shuts down: the watcher stops looking at the lock.
void forget_all_bot_interpreters();


}  // namespace orlix::runner
