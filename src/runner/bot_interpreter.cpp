#include "runner/bot_interpreter.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runner/engine_output.h"
#include "runner/interpreter_config.h"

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

// Asks the other threads to stop until none is left or `wait_ms` is over;
// returns the ids that remain. Only threads not in `asked` are waited for:
// one that did not stop when asked before is blocked outside bytecode and
// would only cost the wait again. The GIL is let go between the checks, with
// `self` current: a thread of another interpreter that holds the shared GIL
// is asked to give it back only through its own interpreter.
std::vector<unsigned long> stop_other_threads(PyThreadState* self, std::vector<unsigned long>& asked,
                                              int wait_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    std::vector<unsigned long> ids = other_threads(self);
    bool all_asked = true;
    for (unsigned long id : ids) {
      PyThreadState_SetAsyncExc(id, PyExc_SystemExit);
      if (std::find(asked.begin(), asked.end(), id) == asked.end()) all_asked = false;
    }
    if (ids.empty() || all_asked || std::chrono::steady_clock::now() >= deadline) {
      asked = ids;
      return ids;
    }
    Py_BEGIN_ALLOW_THREADS
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Py_END_ALLOW_THREADS
  }
}

// Interpreters left open because threads of the bot would not stop. They are
// deleted when the process's Python shuts down: the main interpreter's state
// dict holds a capsule whose destructor runs while the main interpreter is
// cleared, after the runtime has begun to finalize. From then on a thread of
// theirs that wakes up exits as soon as it asks for the GIL, without
// touching its deleted thread state, just like the main interpreter's own
// daemon threads; their objects are not cleared. Without this, finalizing
// the main interpreter with a sub-interpreter left aborts the process.
std::vector<PyInterpreterState*>& left_open() {
  static std::vector<PyInterpreterState*> interpreters;
  return interpreters;
}

void delete_left_open(PyObject*) {
  for (PyInterpreterState* interpreter : left_open()) PyInterpreterState_Delete(interpreter);
  left_open().clear();
}

// With the main interpreter current.
void keep_until_shutdown(PyInterpreterState* interpreter) {
  if (left_open().empty()) {
    PyObject* dict = PyInterpreterState_GetDict(PyInterpreterState_Main());
    PyObject* capsule = PyCapsule_New(&left_open(), "orlix_engine.left_open_interpreters", delete_left_open);
    if (dict == nullptr || capsule == nullptr ||
        PyDict_SetItemString(dict, "orlix_engine.left_open_interpreters", capsule) < 0) {
      PyErr_Clear();
    }
    Py_XDECREF(capsule);
  }
  left_open().push_back(interpreter);
}

}  // namespace

PyThreadState* try_new_bot_interpreter() {
  const PyInterpreterConfig config = bot_interpreter_config();
  PyThreadState* state = nullptr;
  const PyStatus status = Py_NewInterpreterFromConfig(&state, &config);
  if (PyStatus_IsError(status) || state == nullptr) return nullptr;
  return state;
}

void stop_bot_threads(PyThreadState* state, std::vector<unsigned long>& asked) {
  if (PyInterpreterState_ThreadHead(state->interp) == state && PyThreadState_Next(state) == nullptr) return;
  PyObject* pending = PyErr_GetRaisedException();
  stop_other_threads(state, asked, kTurnThreadStopWaitMs);
  PyErr_SetRaisedException(pending);
}

bool end_bot_interpreter(PyThreadState* state, PyThreadState* main_state, std::string_view owner) {
  PyThreadState_Swap(state);
  std::vector<unsigned long> asked;
  const std::size_t remaining = stop_other_threads(state, asked, kThreadStopWaitMs).size();
  if (remaining != 0) {
    PyErr_Clear();
    PyThreadState_Swap(main_state);
    keep_until_shutdown(state->interp);
    write_stderr("[engine] " + std::string(owner) + ": " + std::to_string(remaining) +
                 " thread(s) of the bot still running; its interpreter is left open\n");
    return false;
  }
  Py_EndInterpreter(state);
  PyThreadState_Swap(main_state);
  return true;
}

}  // namespace orlix::runner
