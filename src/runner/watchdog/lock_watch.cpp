// The watcher's look at the interpreter lock while a match runs (see
// "The interpreter lock" in watchdog.h), and what the host tells it: where it
// runs and which interpreters hold bot code.

#include <algorithm>
#include <string>
#include <system_error>

#include "game/fault.h"
#include "runner/output/engine_output.h"
#include "runner/output/process_exit.h"
#include "runner/watchdog/interpreter_lock.h"
#include "runner/watchdog/watchdog_shared.h"

namespace orlix::runner {

namespace {

// How long a bot thread may keep the lock, out of place, with nothing armed.
const auto kForeignHoldLimit =
    std::chrono::duration_cast<WatchdogClock::duration>(std::chrono::duration<double>(kSetUpSpanSeconds * kHardSpanFactor));

// Looks at a free lock, with no hand-over, after which a thread waiting to
// hand it over is woken.
constexpr int kStuckHandoverLooks = 20;

const WatchedInterpreter* watched(const LockWatchState& lock, const OrlixThreadPlace& place) {
  auto found = std::find_if(lock.interpreters.begin(), lock.interpreters.end(), [&](const WatchedInterpreter& entry) {
    return entry.interpreter == place.interpreter && entry.id == place.interpreter_id;
  });
  return found == lock.interpreters.end() ? nullptr : &*found;
}

// The place of the lock's holder when that is a thread other than the host
// thread, outside the main interpreter.
std::optional<OrlixThreadPlace> bot_thread_place(const LockWatchState& lock, const OrlixLockReading& reading) {
  if (!reading.locked || reading.holder == lock.host_state) return std::nullopt;
  OrlixThreadPlace place{};
  if (!orlix_find_thread(reading.holder, &place)) return std::nullopt;
  if (place.thread_id == lock.host_thread_id || place.interpreter == lock.main_interpreter) return std::nullopt;
  return place;
}

[[noreturn]] void end_process_for_foreign_hold(const WatchedInterpreter* holder) {
  const int team = holder != nullptr ? holder->team : 0;
  const std::string who = holder != nullptr ? holder->label : "a bot interpreter";
  const int code = team_exit_code(team);
  write_stderr("[engine] " + who +
               ": a thread of its bot held the interpreter lock outside its turn and would not let go; "
               "ending the process with exit code " +
               std::to_string(code) + "\n");
  end_engine_process(code);
}

}  // namespace

void watch_the_lock(Watcher& w, WatchdogClock::time_point now) {
  LockWatchState& lock = w.lock;
  if (orlix_python_shutting_down()) {
    lock.interpreters.clear();  // nothing more to watch, and nothing to look with
    return;
  }
  const OrlixLockReading reading = orlix_read_lock();
  if (!reading.locked) {
    // Free for a while with no hand-over: a thread that let go on request
    // may be waiting for a taker that will not come.
    if (lock.free_looks > 0 && reading.switches == lock.seen_switches) {
      if (++lock.free_looks == kStuckHandoverLooks) orlix_wake_lock_handover();
    } else {
      lock.free_looks = 1;
    }
    lock.seen_foreign = false;
    lock.seen_switches = reading.switches;
    return;
  }
  lock.free_looks = 0;
  const std::optional<OrlixThreadPlace> place = bot_thread_place(lock, reading);
  if (!place || place->interpreter == lock.host_interpreter) {
    lock.seen_foreign = false;
    return;
  }
  if (!lock.seen_foreign || reading.holder != lock.seen_holder || reading.switches != lock.seen_switches) {
    // Seen for the first time: one interval more, in which a thread asked to
    // stop at the end of its turn meets its SystemExit.
    lock.seen_foreign = true;
    lock.seen_holder = reading.holder;
    lock.seen_switches = reading.switches;
    lock.foreign_since = now;
    return;
  }
  orlix_ask_to_let_go(place->interpreter, place->interpreter_id);
  // An armed watchdog's hard deadline cuts this short first, naming the holder.
  if (w.armed.empty() && now - lock.foreign_since >= kForeignHoldLimit) end_process_for_foreign_hold(watched(lock, *place));
}

std::optional<WatchedInterpreter> bot_thread_holding_the_lock(const Watcher& w, const PyThreadState* guarded) {
  const OrlixLockReading reading = orlix_read_lock();
  if (reading.holder == guarded) return std::nullopt;
  const std::optional<OrlixThreadPlace> place = bot_thread_place(w.lock, reading);
  if (!place) return std::nullopt;
  const WatchedInterpreter* holder = watched(w.lock, *place);
  if (holder == nullptr) return std::nullopt;
  return *holder;
}

void set_host_position(PyThreadState* state) {
  Watcher& w = watcher();
  std::lock_guard lock(w.mutex);
  w.lock.host_state = state;
  w.lock.host_interpreter = state != nullptr ? state->interp : nullptr;
  // A request to let go that the watcher made while no thread of this
  // interpreter waited would make the host hand the lock to nobody. The
  // watcher never asks the main interpreter, whose own waiters' requests
  // stay.
  if (state != nullptr && state->interp != PyInterpreterState_Main()) orlix_withdraw_let_go(state->interp);
}

void watch_bot_interpreter(PyThreadState* host_state, int team, std::string label) {
  Watcher& w = watcher();
  PyInterpreterState* interpreter = PyThreadState_GetInterpreter(host_state);
  const std::int64_t id = PyInterpreterState_GetID(interpreter);
  {
    std::lock_guard lock(w.mutex);
    w.lock.host_thread_id = PyThread_get_thread_ident();
    w.lock.main_interpreter = PyInterpreterState_Main();
    w.lock.interpreters.push_back({interpreter, id, team, std::move(label)});
    try {
      w.ensure_running();
    } catch (const std::system_error& error) {
      fault(std::string("watchdog: cannot start the watcher thread: ") + error.what());
    }
  }
  w.wakeup.notify_one();
}

void forget_all_bot_interpreters() {
  Watcher& w = watcher();
  std::lock_guard lock(w.mutex);
  w.lock.interpreters.clear();
}

void forget_bot_interpreter(PyInterpreterState* interpreter, std::int64_t id) {
  Watcher& w = watcher();
  std::lock_guard lock(w.mutex);
  std::erase_if(w.lock.interpreters, [&](const WatchedInterpreter& entry) {
    return entry.interpreter == interpreter && entry.id == id;
  });
}

}  // namespace orlix::runner
