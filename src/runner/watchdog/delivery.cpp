// A watchdog's delivery thread: raises SystemExit in the bot's thread state
// when the watcher asks. PyThreadState_SetAsyncExc finds its target among the
// thread states of the current interpreter, so the thread makes a thread state
// of the bot's interpreter of its own for each delivery and takes the GIL with
// it. It checks under the watcher's mutex, holding the GIL, that the watchdog
// is still armed and overdue: the host arms and disarms holding the GIL, so no
// disarm can slip in between that check and the delivery, and no SystemExit
// lands after disarm returns. It never waits for the GIL with the mutex held
// (the host takes the mutex while it holds the GIL).

#include "runner/watchdog/watchdog_shared.h"

namespace orlix::runner {

namespace {

void deliver_system_exit(WatchdogShared& shared) {
  PyThreadState* own = PyThreadState_New(shared.interpreter);
  if (own == nullptr) return;  // out of memory; the next request tries again
  PyEval_AcquireThread(own);
  {
    std::lock_guard lock(watcher().mutex);
    if (!shared.shutdown && shared.soft_deadline && WatchdogClock::now() >= *shared.soft_deadline) {
      PyThreadState_SetAsyncExc(shared.bot_thread_id, PyExc_SystemExit);
    }
  }
  PyThreadState_Clear(own);
  PyThreadState_DeleteCurrent();  // releases the GIL
}

void deliver_on_request(std::shared_ptr<WatchdogShared> shared) {
  std::unique_lock lock(watcher().mutex);
  for (;;) {
    shared->delivery_wakeup.wait(lock, [&] { return shared->delivery_requested || shared->shutdown; });
    if (shared->shutdown) return;
    shared->delivery_requested = false;
    shared->delivering = true;
    lock.unlock();
    deliver_system_exit(*shared);
    lock.lock();
    shared->delivering = false;
    shared->delivery_done.notify_all();
  }
}

}  // namespace

void start_delivery_thread(const std::shared_ptr<WatchdogShared>& shared) {
  shared->delivery_thread.emplace(deliver_on_request, shared);
}

}  // namespace orlix::runner
