/*
 * Sets and clears the soft and hard deadlines of a Watchdog and ends it. The state lives in a
 * WatchdogShared that the watcher and delivery threads also use, guarded by the watcher's mutex.
 * Arming publishes both deadlines and wakes the watcher if it would sleep too long, disarming
 * clears them, and shutdown is final: it also joins the delivery thread, and arming afterwards is
 * a fault.
 */
#include "runner/watchdog/watchdog.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

#include "game/fault.h"
#include "runner/watchdog/watchdog_shared.h"

namespace orlix::runner {

namespace {

[[noreturn]] void span_fault(const char* what, double span) {
  char text[96];
  std::snprintf(text, sizeof text, "watchdog span %s: %g", what, span);
  fault(std::string(text));
}

WatchdogClock::duration span_duration(double seconds) {
  return std::chrono::duration_cast<WatchdogClock::duration>(std::chrono::duration<double>(seconds));
}

// Both spans as clock durations, checked to fit.
std::pair<WatchdogClock::duration, WatchdogClock::duration> checked_spans(double span) {
  // Tested first because comparisons with NaN are false, so the negative check would let it
  // through.
  if (std::isnan(span)) span_fault("is not a number", span);
  if (span < 0.0) span_fault("is negative", span);
  const double hard_seconds = span * kHardSpanFactor;
  const double limit = std::chrono::duration<double>(WatchdogClock::duration::max()).count();
  // Checked before the cast, since converting a double that does not fit an integer clock count is
  // undefined. Infinity also ends here.
  if (!(hard_seconds < limit)) span_fault("is too large", span);
  return {span_duration(span), span_duration(hard_seconds)};
}

WatchdogClock::time_point checked_deadline(WatchdogClock::time_point now, WatchdogClock::duration span,
                                           double seconds) {
  // Subtracting from the maximum avoids overflowing the sum under test: with a maximum of 100, a
  // span of 30 and now at 80, 80 > 70 faults without computing 110.
  if (now.time_since_epoch() > WatchdogClock::duration::max() - span) {
    span_fault("gives a deadline beyond the clock's range", seconds);
  }
  return now + span;
}

// Disarms with the watcher's mutex held.
void clear_deadlines(WatchdogShared& shared) {
  shared.soft_deadline.reset();
  shared.hard_deadline.reset();
  // Cancels a request not yet picked up. A delivery already under way checks soft_deadline again
  // and finds it empty.
  shared.delivery_requested = false;
  watcher().unlist(shared);
}

}  // namespace

// The free functions below reach shared_ through this. A moved-from Watchdog holds null there, so
// it must not be passed to them.
struct WatchdogAccess {
  static WatchdogShared& shared(const Watchdog& watchdog) { return *watchdog.shared_; }
  static const std::shared_ptr<WatchdogShared>& handle(const Watchdog& watchdog) { return watchdog.shared_; }
};

Watchdog::Watchdog(PyThreadState* bot_state, int team, std::string label)
    : shared_(std::make_shared<WatchdogShared>()) {
  shared_->interpreter = PyThreadState_GetInterpreter(bot_state);
  // The id is kept beside the pointer because a later interpreter may get the same address, but
  // never the same id.
  shared_->interpreter_id = PyInterpreterState_GetID(shared_->interpreter);
  shared_->bot_state = bot_state;
  shared_->team = team;
  shared_->label = std::move(label);
}

Watchdog::Watchdog(Watchdog&&) noexcept = default;

Watchdog& Watchdog::operator=(Watchdog&& other) noexcept {
  if (this != &other) {
    // The old state is shut down, and its thread joined, before the handle is replaced; the
    // self-check keeps an object from shutting itself down.
    if (shared_) watchdog_shutdown(*this);
    shared_ = std::move(other.shared_);
  }
  return *this;
}

Watchdog::~Watchdog() {
  if (shared_) watchdog_shutdown(*this);
}

void watchdog_arm(Watchdog& watchdog, double span_seconds) {
  // Spans and deadlines are worked out before the lock is taken, so a bad span faults with any
  // earlier deadlines untouched.
  const auto [soft_span, hard_span] = checked_spans(span_seconds);
  const auto now = WatchdogClock::now();
  const auto soft = checked_deadline(now, soft_span, span_seconds);
  const auto hard = checked_deadline(now, hard_span, span_seconds);

  Watcher& w = watcher();
  {
    std::lock_guard lock(w.mutex);
    WatchdogShared& shared = WatchdogAccess::shared(watchdog);
    if (shared.shutdown) fault("watchdog armed after shutdown");
    try {
      w.ensure_running();
    } catch (const std::system_error& error) {
      fault(std::string("watchdog: cannot start the watcher thread: ") + error.what());
    }
    shared.soft_deadline = soft;
    shared.hard_deadline = hard;
    shared.hard_span_seconds = span_seconds * kHardSpanFactor;
    shared.next_delivery = soft;
    shared.delivery_requested = false;
    w.list(WatchdogAccess::handle(watchdog));
    // If the watcher wakes by second 2, a deadline at 5 needs no notification, but one at 1 does.
    if (soft >= w.wakes_by) return;  // the watcher wakes before this deadline anyway
  }
  w.wakeup.notify_one();
}

// Call this holding the GIL. The delivery thread checks the deadline and makes SystemExit pending
// under both the GIL and the mutex, so none arrives once this has returned.
void watchdog_disarm(Watchdog& watchdog) {
  Watcher& w = watcher();
  {
    std::lock_guard lock(w.mutex);
    clear_deadlines(WatchdogAccess::shared(watchdog));
  }
  // No wake-up: the watcher, when it next wakes, finds nothing due here.
}

void watchdog_shutdown(Watchdog& watchdog) {
  Watcher& w = watcher();
  WatchdogShared& shared = WatchdogAccess::shared(watchdog);
  std::optional<std::thread> delivery_thread;
  bool delivering = false;
  {
    std::lock_guard lock(w.mutex);
    clear_deadlines(shared);
    shared.shutdown = true;
    shared.delivery_wakeup.notify_one();
    // Moving the thread out under the mutex makes a repeated shutdown harmless: the destructor's
    // call after an explicit one finds no thread and returns early.
    delivery_thread.swap(shared.delivery_thread);
    delivering = shared.delivering;
  }
  w.wakeup.notify_one();
  if (!delivery_thread) return;
  // A delivery in flight waits for the GIL, or holds it briefly and only
  // checks the (now cleared) deadlines: let it have the GIL to finish.
  PyThreadState* current = _PyThreadState_UncheckedGet();
  if (delivering && current != nullptr) {
    // Joining with the GIL held would deadlock, as the delivery may be waiting for it.
    PyThreadState* saved = PyEval_SaveThread();
    delivery_thread->join();
    PyEval_RestoreThread(saved);
  } else {
    // Without a delivery in flight, the thread sees the shutdown flag and returns without needing
    // the GIL.
    delivery_thread->join();
  }
}

WatchdogState watchdog_state(const Watchdog& watchdog) {
  std::lock_guard lock(watcher().mutex);
  const WatchdogShared& shared = WatchdogAccess::shared(watchdog);
  return {shared.soft_deadline, shared.hard_deadline, shared.shutdown, shared.delivery_thread.has_value()};
}

}  // namespace orlix::runner
