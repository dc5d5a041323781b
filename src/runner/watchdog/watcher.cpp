// The process's watcher thread.
//
// One watcher per process rather than one per watchdog: the runner runs one
// bot at a time, so at most one watchdog is armed at any moment and one
// thread serves them all; the number of threads stays the same however many
// unit interpreters are open (a match keeps up to a hundred), and arming
// starts no thread. Delivering SystemExit needs the GIL, which a bot in a
// long C call may hold for ever, so the watcher hands each delivery to the
// watchdog's own delivery thread (delivery.cpp) and stays free to end the
// process at the hard deadline. That thread is per watchdog so that a
// delivery stuck waiting for the GIL in one bot's long C call does not hold
// up the delivery into the next. While it knows bot interpreters the watcher
// also looks at the interpreter lock every kLockWatchInterval (lock_watch.cpp).

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>

#include "runner/output/engine_output.h"
#include "runner/output/process_exit.h"
#include "runner/watchdog/interpreter_lock.h"
#include "runner/watchdog/watchdog_shared.h"

namespace orlix::runner {

namespace {

void request_delivery(const std::shared_ptr<WatchdogShared>& shared) {
  if (shared->delivering) {
    // The last delivery still waits for the GIL: ask the guarded
    // interpreter again to let go of it.
    orlix_ask_to_let_go(shared->interpreter, shared->interpreter_id);
    return;
  }
  if (!shared->delivery_thread) {
    try {
      start_delivery_thread(shared);
    } catch (const std::system_error&) {
      return;  // no thread to be had now; the next interval tries again
    }
  }
  shared->delivery_requested = true;
  shared->delivery_wakeup.notify_one();
}

void watch() {
  Watcher& w = watcher();
  std::unique_lock lock(w.mutex);
  for (;;) {
    const auto now = WatchdogClock::now();
    std::optional<WatchdogClock::time_point> wake;
    for (const auto& shared : w.armed) {
      if (now >= *shared->hard_deadline) end_process_for_overrun(*shared);
      if (now >= shared->next_delivery) {
        request_delivery(shared);
        shared->next_delivery = now + kRedeliveryInterval;
      }
      const auto next = std::min(shared->next_delivery, *shared->hard_deadline);
      wake = wake ? std::min(*wake, next) : next;
    }
    if (!w.lock.interpreters.empty()) {
      watch_the_lock(w, now);
      const auto next_look = now + kLockWatchInterval;
      wake = wake ? std::min(*wake, next_look) : next_look;
    }
    w.wakes_by = wake ? *wake : WatchdogClock::time_point::max();
    if (wake) {
      w.wakeup.wait_until(lock, *wake);
    } else {
      w.wakeup.wait(lock);
    }
    w.wakes_by = WatchdogClock::time_point::min();
  }
}

}  // namespace

Watcher& watcher() {
  // Never destroyed: the watcher thread may still wait on it at process exit.
  static Watcher* const instance = new Watcher;
  return *instance;
}

void Watcher::ensure_running() {
  if (running) return;
  std::thread(watch).detach();
  running = true;
}

void Watcher::list(const std::shared_ptr<WatchdogShared>& shared) {
  if (shared->listed) return;
  armed.push_back(shared);
  shared->listed = true;
}

void Watcher::unlist(WatchdogShared& shared) {
  if (!shared.listed) return;
  std::erase_if(armed, [&](const auto& entry) { return entry.get() == &shared; });
  shared.listed = false;
}

void end_process_for_overrun(const WatchdogShared& shared) {
  char span[32];
  std::snprintf(span, sizeof span, "%g", shared.hard_span_seconds);
  // The host may be stuck only waiting for the lock that another bot's
  // thread keeps: that bot is the one to blame.
  if (const std::optional<WatchedInterpreter> holder = bot_thread_holding_the_lock(watcher(), shared.bot_state)) {
    const int code = team_exit_code(holder->team);
    write_stderr("[engine] " + holder->label + ": a thread of its bot held the interpreter lock while " +
                 shared.label + " passed its hard deadline (" + span +
                 " s after arming); ending the process with exit code " + std::to_string(code) + "\n");
    end_engine_process(code);
  }
  const int code = team_exit_code(shared.team);
  write_stderr("[engine] " + shared.label + " passed its hard deadline (" + span +
               " s after arming) and is stuck; ending the process with exit code " + std::to_string(code) + "\n");
  end_engine_process(code);
}

}  // namespace orlix::runner
