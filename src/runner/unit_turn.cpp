/*
 * Plays one unit's turn: it makes the unit's interpreter current, calls the player's run with a
 * new Controller, then returns to the main thread state to record the output and update the time
 * bank. Objects of the unit's interpreter are released before each switch back, and the game is
 * changed by the runner only after it. A failed setup or an exception from run costs the unit its
 * life, a SystemExit only marks the turn as interrupted, and a KeyboardInterrupt is raised again
 * in the main interpreter.
 */
#include <string>

#include "bindings/controller/controller.h"
#include "bindings/controller/turn_owner.h"
#include "bindings/py_convert/py_error.h"
#include "runner/bot_interpreter.h"
#include "runner/controller_class_reset.h"
#include "runner/engine_output.h"
#include "runner/python_text.h"
#include "runner/turn_values.h"
#include "runner/unit_steps.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;
using bindings::PyErrSet;

namespace {

// What the bot printed: the buffer's value as UTF-8 (what UTF-8 cannot carry,
// lone surrogates, escaped with backslashes); empty when getvalue() fails or
// returns something else.
std::string captured_text(PyObject* buffer) {
  PyRef value = PyRef::steal(PyObject_CallMethod(buffer, "getvalue", nullptr));
  if (!value || !PyUnicode_Check(value.get())) {
    // Cleared because the caller goes on with other Python work, which must not start with an
    // error set.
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

// A KeyboardInterrupt of the main interpreter that carries the text of the
// bot's one: the bot's exception belongs to an interpreter that is about to
// end.
[[noreturn]] void raise_interrupt_in_main(const std::string& text, PyThreadState* main_state) {
  // The switch comes first because PyErr_SetNone and PyErr_SetString set the error on the current
  // thread state.
  PyThreadState_Swap(main_state);
  if (text.empty()) {
    PyErr_SetNone(PyExc_KeyboardInterrupt);
  } else {
    PyErr_SetString(PyExc_KeyboardInterrupt, text.c_str());
  }
  throw PyErrSet{};
}

}  // namespace

void play_turn(MatchContext& context, std::uint32_t id, UnitInterpreter& unit, const RoundTimes& times) {
  // try_emplace starts a unit at the cap on its first turn and keeps the stored balance later:
  // with cap_ns 5000 and a stored 1200, bank is 1200.
  const std::uint64_t bank = context.time_banks.try_emplace(id, times.cap_ns).first->second;
  const std::uint64_t allowed = allowed_ns(bank, times.turn_ns);
  const double span = watchdog_span_s(allowed);

  PyThreadState_Swap(unit.thread_state);
  // The turn's own reference. The exits below reset it before the main thread state becomes
  // current, since it must be dropped in the interpreter that owns the object.
  PyRef player = unit.player;
  drain_pending_exceptions(unit.none_code.get(), 100);

  TurnObjects objects;
  std::string failure;
  try {
    objects = prepare_turn(context, id);
  } catch (const PyErrSet&) {
    PyRef error = PyRef::steal(PyErr_GetRaisedException());
    failure = bindings::exception_text(error.get());
  } catch (const std::exception& fault) {  // an internal fault, such as a class that cannot be made
    failure = std::string("EngineFault: ") + fault.what();
  }
  if (!failure.empty()) {
    objects = {};
    player.reset();
    PyThreadState_Swap(context.main_thread_state);
    write_stderr("[runner] unit " + std::to_string(id) + " turn setup failed: " + failure + "\n");
    destroy_if_present(context.game, id);
    return;
  }

  turn_values().turn_start_stamp = 0;
  // A turn_timeout_ms of 0 means no time limit: the budget is 0, the watchdog stays unarmed and
  // the turn is not recorded as interrupted.
  turn_values().turn_budget_ns = context.turn_timeout_ms != 0 ? allowed : 0;
  // Armed after the setup, so the span covers the class reset and run, but not the making of the
  // buffer and Controller.
  if (context.turn_timeout_ms != 0) watchdog_arm(*unit.watchdog, span);
  reset_controller_class(context.controller_class.get());

  bindings::begin_unit_turn(id);
  PyRef result = PyRef::steal(PyObject_CallMethod(player.get(), "run", "O", objects.controller.get()));
  bindings::end_unit_turn();
  watchdog_disarm(*unit.watchdog);
  // Takes the error out of the thread state, so the draining and thread stopping below run with
  // none set.
  PyRef raised = result ? PyRef() : PyRef::steal(PyErr_GetRaisedException());
  result.reset();
  // This runs after the disarm, when the watchdog can add no further SystemExit. The result seeds
  // exit_flag, which is also set below when run itself ended with SystemExit.
  bool exit_flag = drain_pending_exceptions(unit.none_code.get(), 100);
  stop_bot_threads(unit.thread_state, unit.unstopped_threads);

  bool destroy = false;
  if (raised) {
    if (PyErr_GivenExceptionMatches(raised.get(), PyExc_KeyboardInterrupt)) {
      std::string text;
      // The text is read while the bot's interpreter is still current. This path throws, so it
      // writes no turn record and leaves the bank as it was.
      if (!bindings::try_str(raised.get(), text)) text.clear();
      raised.reset();
      objects = {};
      player.reset();
      raise_interrupt_in_main(text, context.main_thread_state);
    }
    if (PyErr_GivenExceptionMatches(raised.get(), PyExc_SystemExit)) {
      exit_flag = true;
    } else {
      PyErr_SetRaisedException(raised.release());
      // SystemExit has to be sorted out before this point, because PyErr_PrintEx would end the
      // process on it.
      PyErr_PrintEx(0);
      destroy = true;
    }
  }
  std::string output = captured_text(objects.buffer.get());
  objects = {};
  raised.reset();
  player.reset();
  PyThreadState_Swap(context.main_thread_state);

  if (destroy) destroy_if_present(context.game, id);
  {
    auto game = context.game.write();
    // The destroy above comes first, so a unit lost to its own exception is looked up here after
    // its removal.
    const bool interrupted = context.turn_timeout_ms != 0 && exit_flag && game->get_entity(id) != nullptr &&
                             !game->resigned_team.has_value();
    game->recorder.append(event::TurnRecord{std::move(output), id, 0, interrupted});
  }
  context.time_banks[id] = bank_after_turn(times.cap_ns, allowed);
}

}  // namespace orlix::runner
