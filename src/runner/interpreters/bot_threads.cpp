#include "runner/interpreters/bot_threads.h"

#include <chrono>
#include <thread>

#include "runner/watchdog/interpreter_lock.h"

namespace orlix::runner {

namespace {

// Short waits with the lock let go, while other threads take it in between.
constexpr int kSettleWaits = 20;
constexpr std::chrono::microseconds kSettleWait{100};

bool has_other_threads(PyThreadState* self) {
  return PyInterpreterState_ThreadHead(self->interp) != self || PyThreadState_Next(self) != nullptr;
}

}  // namespace

unsigned long lock_handovers() { return orlix_read_lock().switches; }

void let_bot_threads_settle(PyThreadState* self, unsigned long handovers_at_start) {
  if (!has_other_threads(self) || lock_handovers() == handovers_at_start) return;
  for (int wait = 0; wait < kSettleWaits; ++wait) {
    const unsigned long before = lock_handovers();
    Py_BEGIN_ALLOW_THREADS
    std::this_thread::sleep_for(kSettleWait);
    Py_END_ALLOW_THREADS
    if (lock_handovers() - before <= 1) return;  // only this thread took it back
  }
}

void ask_bot_threads_to_stop(PyThreadState* self) {
  for (PyThreadState* state = PyInterpreterState_ThreadHead(self->interp); state != nullptr;
       state = PyThreadState_Next(state)) {
    if (state == self || state->async_exc != nullptr) continue;
    PyThreadState_SetAsyncExc(state->thread_id, PyExc_SystemExit);
  }
}

void withdraw_stop_requests(PyThreadState* self) {
  for (PyThreadState* state = PyInterpreterState_ThreadHead(self->interp); state != nullptr;
       state = PyThreadState_Next(state)) {
    // Still pending: the thread ran no Python code since it was asked.
    if (state != self && state->async_exc == PyExc_SystemExit) PyThreadState_SetAsyncExc(state->thread_id, nullptr);
  }
}

}  // namespace orlix::runner
