#include "runner/bot_interpreter.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runner/engine_output.h"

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

// Asks the other threads to stop until none is left or the wait is over;
// returns how many remain. The GIL is let go between the checks so that they
// can run.
std::size_t stop_other_threads(PyThreadState* self) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kThreadStopWaitMs);
  for (;;) {
    const std::vector<unsigned long> ids = other_threads(self);
    if (ids.empty() || std::chrono::steady_clock::now() >= deadline) return ids.size();
    for (unsigned long id : ids) PyThreadState_SetAsyncExc(id, PyExc_SystemExit);
    Py_BEGIN_ALLOW_THREADS
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Py_END_ALLOW_THREADS
  }
}

}  // namespace

PyInterpreterConfig bot_interpreter_config() {
  PyInterpreterConfig config{};
  config.use_main_obmalloc = 1;
  config.allow_fork = 0;
  config.allow_exec = 0;
  config.allow_threads = 1;
  config.allow_daemon_threads = 1;
  config.check_multi_interp_extensions = 0;
  config.gil = PyInterpreterConfig_SHARED_GIL;
  return config;
}

PyThreadState* try_new_bot_interpreter() {
  const PyInterpreterConfig config = bot_interpreter_config();
  PyThreadState* state = nullptr;
  const PyStatus status = Py_NewInterpreterFromConfig(&state, &config);
  if (PyStatus_IsError(status) || state == nullptr) return nullptr;
  return state;
}

bool end_bot_interpreter(PyThreadState* state, PyThreadState* main_state, std::string_view owner) {
  PyThreadState_Swap(state);
  const std::size_t remaining = stop_other_threads(state);
  if (remaining != 0) {
    PyErr_Clear();
    PyThreadState_Swap(main_state);
    write_stderr("[engine] " + std::string(owner) + ": " + std::to_string(remaining) +
                 " thread(s) of the bot still running; its interpreter is left open\n");
    return false;
  }
  Py_EndInterpreter(state);
  PyThreadState_Swap(main_state);
  return true;
}

}  // namespace orlix::runner
