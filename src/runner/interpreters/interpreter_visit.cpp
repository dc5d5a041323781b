/*
 * Switches the host between thread states, reporting the new position to the watchdog before each
 * swap. A non-null main_state_ means that the return is still owed, so moving a visit or leaving
 * it early cannot switch back twice.
 */
#include "runner/interpreters/interpreter_visit.h"

#include <utility>

#include "runner/watchdog/watchdog.h"

namespace orlix::runner {

InterpreterVisit::InterpreterVisit(PyThreadState* bot_state, PyThreadState* main_state) : main_state_(main_state) {
  set_host_position(bot_state);
  PyThreadState_Swap(bot_state);
}

InterpreterVisit InterpreterVisit::of_current(PyThreadState* bot_state, PyThreadState* main_state) {
  set_host_position(bot_state);
  return InterpreterVisit(main_state);
}

InterpreterVisit::InterpreterVisit(InterpreterVisit&& other) noexcept
    : main_state_(std::exchange(other.main_state_, nullptr)) {}

void InterpreterVisit::leave() {
  if (main_state_ == nullptr) return;
  return_to_main(std::exchange(main_state_, nullptr));
}

void return_to_main(PyThreadState* main_state) {
  set_host_position(main_state);
  // The unchecked getter is needed because no thread state may be current here, where
  // PyThreadState_Get would abort.
  if (_PyThreadState_UncheckedGet() != main_state) PyThreadState_Swap(main_state);
}

}  // namespace orlix::runner
