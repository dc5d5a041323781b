#include "runner/interpreters/bot_threads.h"

namespace orlix::runner {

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
