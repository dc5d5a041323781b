#pragma once
// Entering a bot interpreter and leaving it again: the one place where the
// runner changes the current thread state. In Python 3.12 each switch lets go
// of the shared GIL and takes it again, so each one first tells the watchdog
// where the host thread is about to run (set_host_position): threads of that
// interpreter may then hold the GIL, threads of every other bot interpreter
// are asked to give it back (watchdog.h, "The interpreter lock").

#include <Python.h>

namespace orlix::runner {

class InterpreterVisit {
 public:
  // Makes `bot_state` current; the main interpreter's `main_state` is made
  // current again when the visit ends.
  InterpreterVisit(PyThreadState* bot_state, PyThreadState* main_state);
  // For `bot_state` already current (an interpreter just made).
  static InterpreterVisit of_current(PyThreadState* bot_state, PyThreadState* main_state);
  InterpreterVisit(InterpreterVisit&& other) noexcept;
  InterpreterVisit(const InterpreterVisit&) = delete;
  InterpreterVisit& operator=(const InterpreterVisit&) = delete;
  InterpreterVisit& operator=(InterpreterVisit&&) = delete;
  ~InterpreterVisit() { leave(); }

  // Makes the main thread state current now; from no thread state too (after
  // the bot interpreter was ended inside the visit). Later calls do nothing.
  void leave();

 private:
  InterpreterVisit(PyThreadState* main_state) : main_state_(main_state) {}
  PyThreadState* main_state_ = nullptr;  // null once left
};

// Makes the main thread state current from wherever the host is (a failed
// interpreter creation, which restores what was current before, leaves the
// host where it was).
void return_to_main(PyThreadState* main_state);

}  // namespace orlix::runner
