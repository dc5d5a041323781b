// A watchdog's delivery thread: makes SystemExit pending for the bot's thread
// state when the watcher asks. Doing so needs the GIL. The thread takes it
// with a thread state of its own in the main interpreter (one in the bot's
// interpreter would keep that interpreter from ending, and would outlive an
// interpreter that bot code destroyed), so its wait asks only the main
// interpreter's threads to let go; it first asks the bot's interpreter
// itself, where the guarded code runs. Holding the GIL it checks under the
// watcher's mutex that the watchdog is still armed and overdue: the host arms
// and disarms holding the GIL, so no disarm can slip in between that check
// and the delivery, and no SystemExit lands after disarm returns. It never
// waits for the GIL with the mutex held (the host takes the mutex while it
// holds the GIL).

#include "runner/watchdog/interpreter_lock.h"
#include "runner/watchdog/watchdog_shared.h"

namespace orlix::runner {

namespace {

void deliver_system_exit(WatchdogShared& shared) {
  PyThreadState* own = PyThreadState_New(PyInterpreterState_Main());
  if (own == nullptr) return;  // out of memory; the next request tries again
  orlix_ask_to_let_go(shared.interpreter, shared.interpreter_id);
  PyEval_AcquireThread(own);
  {
    std::lock_guard lock(watcher().mutex);
    if (!shared.shutdown && shared.soft_deadline && WatchdogClock::now() >= *shared.soft_deadline) {
      orlix_raise_exit_in(shared.bot_state, shared.interpreter, shared.interpreter_id);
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
  }
}

}  // namespace

void start_delivery_thread(const std::shared_ptr<WatchdogShared>& shared) {
  shared->delivery_thread.emplace(deliver_on_request, shared);
}

}  // namespace orlix::runner
