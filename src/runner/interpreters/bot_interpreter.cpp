#include "runner/interpreters/bot_interpreter.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runner/interpreters/interpreter_config.h"
#include "runner/interpreters/interpreter_visit.h"
#include "runner/output/engine_output.h"
#include "runner/watchdog/interpreter_lock.h"

namespace orlix::runner {

namespace {

// The thread ids of the interpreter's thread states other than `self`.
std::vector<unsigned long> other_threads(PyThreadState* self) {
  std::vector<unsigned long> ids;
  for (PyThreadState* state = PyInterpreterState_ThreadHead(self->interp); state != nullptr;
       state = PyThreadState_Next(state)) {
    if (state != self) ids.push_back(state->thread_id);
  }
  return ids;
}

// Asks the other threads to stop, again and again, until none is left or
// `wait_ms` is over; returns how many remain. The GIL is let go between the
// checks, with `self` current, so that those threads can run to their end.
std::size_t stop_other_threads(PyThreadState* self, int wait_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    const std::vector<unsigned long> ids = other_threads(self);
    for (unsigned long id : ids) PyThreadState_SetAsyncExc(id, PyExc_SystemExit);
    if (ids.empty() || std::chrono::steady_clock::now() >= deadline) return ids.size();
    Py_BEGIN_ALLOW_THREADS
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Py_END_ALLOW_THREADS
  }
}

// Interpreters left open because threads of the bot would not stop. They are
// taken out of the runtime's list when the process's Python shuts down: the
// main interpreter's state dict holds a capsule whose destructor runs while
// the main interpreter is cleared, after the runtime has begun to finalize.
// From then on a thread of theirs that asks for the GIL exits, like the main
// interpreter's own daemon threads; their memory is never freed, because such
// a thread may still be waiting for the GIL with its thread state. Without
// this, finalizing the main interpreter with a sub-interpreter left aborts
// the process.
struct LeftOpen {
  PyInterpreterState* interpreter;
  std::int64_t id;
};
std::vector<LeftOpen>& left_open() {
  static std::vector<LeftOpen> interpreters;
  return interpreters;
}

void unlink_left_open(PyObject*) {
  forget_all_bot_interpreters();
  for (const LeftOpen& left : left_open()) orlix_unlink_interpreter(left.interpreter, left.id);
  left_open().clear();
}

// With the main interpreter current.
void keep_until_shutdown(PyInterpreterState* interpreter, std::int64_t id) {
  if (left_open().empty()) {
    PyObject* dict = PyInterpreterState_GetDict(PyInterpreterState_Main());
    PyObject* capsule = PyCapsule_New(&left_open(), "orlix_engine.left_open_interpreters", unlink_left_open);
    if (dict == nullptr || capsule == nullptr ||
        PyDict_SetItemString(dict, "orlix_engine.left_open_interpreters", capsule) < 0) {
      PyErr_Clear();
    }
    Py_XDECREF(capsule);
  }
  left_open().push_back({interpreter, id});
}

}  // namespace

PyThreadState* try_new_bot_interpreter(int team, std::string_view label) {
  const PyInterpreterConfig config = bot_interpreter_config();
  PyThreadState* state = nullptr;
  const PyStatus status = Py_NewInterpreterFromConfig(&state, &config);
  if (PyStatus_IsError(status) || state == nullptr) return nullptr;
  watch_bot_interpreter(state, team, std::string(label));
  return state;
}

bool end_bot_interpreter(PyThreadState* state, PyInterpreterState* interpreter, std::int64_t id,
                         PyThreadState* main_state, Watchdog& watchdog, std::string_view owner,
                         const std::function<void()>& release) {
  watchdog_arm(watchdog, kSetUpSpanSeconds);
  std::size_t remaining = 0;
  {
    InterpreterVisit visit(state, main_state);
    release();
    remaining = stop_other_threads(state, kThreadStopWaitMs);
    if (remaining == 0) {
      Py_EndInterpreter(state);
    } else {
      PyErr_Clear();
    }
  }
  watchdog_disarm(watchdog);
  watchdog_shutdown(watchdog);
  if (remaining == 0) {
    forget_bot_interpreter(interpreter, id);
    return true;
  }
  keep_until_shutdown(interpreter, id);
  write_stderr("[engine] " + std::string(owner) + ": " + std::to_string(remaining) +
               " thread(s) of the bot still running; its interpreter is left open\n");
  return false;
}

}  // namespace orlix::runner
