#pragma once
// The state a watchdog shares with the process's watcher thread and with its
// own delivery thread. Everything below `label` is guarded by the watcher's
// mutex (watcher().mutex).

#include <Python.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runner/watchdog/watchdog.h"

namespace orlix::runner {

struct WatchdogShared {
  // Fixed at creation. The interpreter and the thread state are keys only:
  // bot code of another interpreter may destroy them, so they are used
  // through the look-ups of interpreter_lock.h.
  PyInterpreterState* interpreter = nullptr;
  std::int64_t interpreter_id = -1;
  PyThreadState* bot_state = nullptr;  // where the guarded bot code runs
  int team = 0;
  std::string label;

  std::optional<WatchdogClock::time_point> soft_deadline;
  std::optional<WatchdogClock::time_point> hard_deadline;
  double hard_span_seconds = 0.0;
  bool shutdown = false;
  bool listed = false;  // in watcher().armed

  WatchdogClock::time_point next_delivery{};
  bool delivery_requested = false;
  bool delivering = false;  // the delivery thread is between request and done
  std::condition_variable delivery_wakeup;
  std::optional<std::thread> delivery_thread;  // started at the first overrun
};

// A bot interpreter as the watcher knows it, to name the team whose thread
// holds the interpreter lock.
struct WatchedInterpreter {
  PyInterpreterState* interpreter = nullptr;
  std::int64_t id = -1;
  int team = 0;
  std::string label;
};

// What the watcher learns of the interpreter lock
// (lock_watch.cpp). Guarded by the watcher's mutex.
struct LockWatchState {
  unsigned long host_thread_id = 0;
  PyInterpreterState* main_interpreter = nullptr;
  PyThreadState* host_state = nullptr;  // set_host_position; a key only
  PyInterpreterState* host_interpreter = nullptr;
  std::vector<WatchedInterpreter> interpreters;
  // The last reading, to tell one long holding from many short ones.
  int free_looks = 0;
  bool seen_foreign = false;
  const void* seen_holder = nullptr;
  unsigned long seen_switches = 0;
  WatchdogClock::time_point foreign_since{};
};

// One per process, started at the first arming and never ended: it waits for
// the nearest deadline of the armed watchdogs, asks a watchdog's delivery
// thread for SystemExit past the soft deadline and ends the process past the
// hard one. It never touches Python, so nothing a bot does (holding the GIL
// in a long C call) keeps it from the hard deadline.
struct Watcher {
  std::mutex mutex;
  std::condition_variable wakeup;
  std::vector<std::shared_ptr<WatchdogShared>> armed;
  LockWatchState lock;
  bool running = false;
  // When the watcher thread wakes up next at the latest (max: not before it
  // is notified); min while that is not known. An arming whose deadline comes
  // later needs no wake-up, and a disarming never does: the watcher finds out
  // when it wakes. So a turn that ends in time costs no thread switch.
  WatchdogClock::time_point wakes_by = WatchdogClock::time_point::min();

  // Starts the watcher thread once. Called with `mutex` held.
  void ensure_running();
  void list(const std::shared_ptr<WatchdogShared>& shared);
  void unlist(WatchdogShared& shared);
};

Watcher& watcher();

// Starts the delivery thread of `shared` (with the watcher's mutex held).
void start_delivery_thread(const std::shared_ptr<WatchdogShared>& shared);

// Writes the hard-deadline line, flushes standard output, ends the process.
// When a thread of another bot interpreter holds the interpreter lock, that
// bot's team is named and its exit code used.
[[noreturn]] void end_process_for_overrun(const WatchdogShared& shared);

// One look at the interpreter lock (lock_watch.cpp), with the watcher's
// mutex held: asks a thread that holds it out of place to let go, and ends
// the process when one keeps it too long with nothing armed.
void watch_the_lock(Watcher& w, WatchdogClock::time_point now);

// The bot interpreter whose thread (not the host thread, nor `guarded`, the
// thread state of the code a watchdog guards) holds the lock now, if any;
// with the watcher's mutex held.
std::optional<WatchedInterpreter> bot_thread_holding_the_lock(const Watcher& w, const PyThreadState* guarded);

}  // namespace orlix::runner
