#include <optional>
#include <string>

#include "bindings/controller/controller.h"
#include "bindings/controller/turn_owner.h"
#include "bindings/py_convert/py_error.h"
#include "runner/interpreters/bot_threads.h"
#include "runner/interpreters/interpreter_visit.h"
#include "runner/output/engine_output.h"
#include "runner/python/calls.h"
#include "runner/python/py_outcome.h"
#include "runner/python/python_text.h"
#include "runner/rounds/controller_class_reset.h"
#include "runner/rounds/turn_values.h"
#include "runner/rounds/unit_steps.h"

namespace orlix::runner {

using bindings::checked_status;
using bindings::PyErrSet;

namespace {

// What the bot printed: the buffer's value as UTF-8 (what UTF-8 cannot carry,
// lone surrogates, escaped with backslashes); empty when getvalue() fails or
// returns something else.
std::string captured_text(PyObject* buffer) {
  PyRef value = PyRef::steal(PyObject_CallMethod(buffer, "getvalue", nullptr));
  if (!value || !PyUnicode_Check(value.get())) {
    PyErr_Clear();
    return {};
  }
  PyRef bytes = PyRef::steal(PyUnicode_AsEncodedString(value.get(), "utf-8", "backslashreplace"));
  if (!bytes) {
    PyErr_Clear();
    return {};
  }
  return {PyBytes_AS_STRING(bytes.get()), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.get()))};
}

// The turn's buffer as sys.stdout, and the turn's Controller.
struct TurnObjects {
  PyRef buffer;
  PyRef controller;
};
TurnObjects prepare_turn(MatchContext& context, std::uint32_t id) {
  TurnObjects objects;
  objects.buffer = call_method(import_module("io").get(), "StringIO");
  checked_status(PyObject_SetAttrString(import_module("sys").get(), "stdout", objects.buffer.get()));
  objects.controller = bindings::create_controller(context.game.clone(), id);
  return objects;
}

// Prints what `run` raised with its traceback to the interpreter's standard
// error, through the bot's sys.excepthook when it has one, as PyErr_PrintEx
// does; but a hook that raises SystemExit (sys.exit, or the soft deadline
// that stops a hook which loops) does not end the host process, as it would
// there: the hook's error and the original exception are printed instead.
void print_bot_exception(PyObject* exception) {
  PyObject* hook = PySys_GetObject("excepthook");  // borrowed
  if (hook != nullptr && hook != Py_None) {
    PyObject* traceback = PyException_GetTraceback(exception);  // new reference or null
    PyRef called = PyRef::steal(PyObject_CallFunctionObjArgs(hook, Py_TYPE(exception), exception,
                                                             traceback != nullptr ? traceback : Py_None, nullptr));
    Py_XDECREF(traceback);
    if (called) return;
    PyRef hook_error = PyRef::steal(PyErr_GetRaisedException());
    PySys_WriteStderr("Error in sys.excepthook:\n");
    PyErr_DisplayException(hook_error.get());
    PySys_WriteStderr("\nOriginal exception was:\n");
  }
  PyErr_DisplayException(exception);
  PyErr_Clear();
}

// How a turn went inside the unit's interpreter, as the round loop records
// it once the main interpreter is current again.
struct TurnEnd {
  std::optional<std::string> setup_failure;  // the error's text
  std::optional<std::string> interrupt;      // a KeyboardInterrupt's text
  bool destroy = false;
  bool exit_flag = false;
  std::string output;
};

// Everything of the turn that runs in the unit's interpreter, which is current
// from the first step to the last: bot code may run in any of them (the
// bot's own `run`, and its trace functions, finalizers, `__str__` and hooks
// in the steps around it), so the turn's deadline, when it has one, covers
// them all. Every object of that interpreter is released here.
TurnEnd play_inside(MatchContext& context, std::uint32_t id, UnitInterpreter& unit) {
  TurnEnd end;
  InterpreterVisit visit(unit.thread_state, context.main_thread_state);
  const unsigned long handovers = lock_handovers();
  withdraw_stop_requests(unit.thread_state);
  PyRef player = unit.player;
  drain_pending_exceptions(unit.none_code.get(), 100);

  PyOutcome<TurnObjects> prepared = capture_py_error([&] { return prepare_turn(context, id); });
  if (!prepared) {
    end.setup_failure = error_text(std::move(prepared.error()));
    player.reset();
    let_bot_threads_settle(unit.thread_state, handovers);
    ask_bot_threads_to_stop(unit.thread_state);
    return end;
  }
  TurnObjects objects = std::move(*prepared);

  reset_controller_class(context.controller_class.get());
  bindings::begin_unit_turn(id);
  PyRef result = PyRef::steal(PyObject_CallMethod(player.get(), "run", "O", objects.controller.get()));
  bindings::end_unit_turn();
  PyRef raised = result ? PyRef() : PyRef::steal(PyErr_GetRaisedException());
  result.reset();
  end.exit_flag = drain_pending_exceptions(unit.none_code.get(), 100);

  if (raised) {
    if (PyErr_GivenExceptionMatches(raised.get(), PyExc_KeyboardInterrupt)) {
      std::string text;
      if (!bindings::try_str(raised.get(), text)) text.clear();
      end.interrupt = std::move(text);
    } else if (PyErr_GivenExceptionMatches(raised.get(), PyExc_SystemExit)) {
      end.exit_flag = true;
    } else {
      print_bot_exception(raised.get());
      end.destroy = true;
    }
  }
  if (!end.interrupt) end.output = captured_text(objects.buffer.get());
  objects = {};
  raised.reset();
  player.reset();
  let_bot_threads_settle(unit.thread_state, handovers);
  ask_bot_threads_to_stop(unit.thread_state);
  return end;
}

// A KeyboardInterrupt of the main interpreter that carries the text of the
// bot's one (which belonged to the unit's interpreter).
[[noreturn]] void raise_interrupt_in_main(const std::string& text) {
  if (text.empty()) {
    PyErr_SetNone(PyExc_KeyboardInterrupt);
  } else {
    PyErr_SetString(PyExc_KeyboardInterrupt, text.c_str());
  }
  throw PyErrSet{};
}

}  // namespace

void play_turn(MatchContext& context, std::uint32_t id, UnitInterpreter& unit, const RoundTimes& times) {
  const std::uint64_t bank = context.time_banks.try_emplace(id, times.cap_ns).first->second;
  const std::uint64_t allowed = allowed_ns(bank, times.turn_ns);
  const bool budgeted = context.turn_timeout_ms != 0;

  // With a budget the turn is guarded from the switch into the unit's
  // interpreter to the switch back; without one it is not limited.
  turn_values().turn_start_stamp = 0;
  turn_values().turn_budget_ns = budgeted ? allowed : 0;
  if (budgeted) watchdog_arm(*unit.watchdog, watchdog_span_s(allowed));
  TurnEnd end = play_inside(context, id, unit);
  watchdog_disarm(*unit.watchdog);

  if (end.setup_failure) {
    write_stderr("[runner] unit " + std::to_string(id) + " turn setup failed: " + *end.setup_failure + "\n");
    destroy_if_present(context.game, id);
    return;
  }
  if (end.interrupt) raise_interrupt_in_main(*end.interrupt);
  if (end.destroy) destroy_if_present(context.game, id);
  {
    auto game = context.game.write();
    const bool interrupted =
        budgeted && end.exit_flag && game->get_entity(id) != nullptr && !game->resigned_team.has_value();
    game->recorder.append(event::TurnRecord{std::move(end.output), id, 0, interrupted});
  }
  context.time_banks[id] = bank_after_turn(times.cap_ns, allowed);
}

}  // namespace orlix::runner
