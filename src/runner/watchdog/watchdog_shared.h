#pragma once
// The state a watchdog shares with the process's watcher thread and with its
// own delivery thread. Everything below `label` is guarded by the watcher's
// mutex (watcher().mutex).

#include <Python.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runner/watchdog/watchdog.h"

namespace orlix::runner {

struct WatchdogShared {
  // Fixed at creation.
  PyInterpreterState* interpreter = nullptr;
  unsigned long bot_thread_id = 0;  // PyThreadState_SetAsyncExc's key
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
  std::condition_variable delivery_done;
  std::optional<std::thread> delivery_thread;  // started at the first overrun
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
[[noreturn]] void end_process_for_overrun(const WatchdogShared& shared);

}  // namespace orlix::runner
