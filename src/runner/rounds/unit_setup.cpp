#include <string>

#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "game/removal.h"
#include "game/text_form.h"
#include "runner/bots/bot_loading.h"
#include "runner/bots/sys_path.h"
#include "runner/interpreters/bot_interpreter.h"
#include "runner/interpreters/bot_threads.h"
#include "runner/interpreters/interpreter_visit.h"
#include "runner/output/engine_output.h"
#include "runner/python/calls.h"
#include "runner/python/py_outcome.h"
#include "runner/python/python_text.h"
#include "runner/rounds/controller_class_reset.h"
#include "runner/rounds/unit_steps.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;

namespace {

// A new sub-interpreter, current on return, in up to three attempts with a
// collection of the main interpreter between them.
PyThreadState* new_unit_interpreter(MatchContext& context, Team team, const std::string& label) {
  for (int attempt = 1;; ++attempt) {
    if (PyThreadState* state = try_new_bot_interpreter(static_cast<int>(team_index(team)), label)) return state;
    return_to_main(context.main_thread_state);
    if (attempt == 3) {
      write_stderr(
          "[engine] Py_NewInterpreterFromConfig failed after 3 attempts \xe2\x80\x94 ending game (engine "
          "fault, not bot fault)\n");
      bindings::raise_error(PyExc_RuntimeError, "Py_NewInterpreterFromConfig failed: engine resource exhaustion");
    }
    write_stderr("[engine] Py_NewInterpreterFromConfig failed (attempt " + std::to_string(attempt) +
                 "), running GC and retrying\n");
    PyObject* result = PyObject_CallMethod(context.gc_module.get(), "collect", nullptr);
    Py_XDECREF(result);
    PyErr_Clear();
  }
}

// The steps inside the new interpreter, in order; the first failure throws.
void prepare(MatchContext& context, UnitInterpreter& unit, Team team) {
  PyRef gc = import_module("gc");
  call_method(gc.get(), "disable");
  value_or_raise(setup_sys_path(context.engine_root));
  PyRef orlix = import_module("orlix");
  checked_status(PyObject_SetAttrString(orlix.get(), "Controller", context.controller_class.get()));
  reset_controller_class(context.controller_class.get());
  bindings::insert_type_cache(bindings::build_type_cache()).reset();
  unit.none_code = compile_none();
  // What the engine has made here so far (the standard modules and the orlix
  // package) lives as long as the interpreter: kept out of the collections
  // every 200 rounds, which then walk only the bot's own objects.
  call_method(gc.get(), "freeze");
  const std::string& entry = team == Team::A ? context.player_a : context.player_b;
  PyRef player_class =
      value_or_raise(load_player_class(context.memory_sources, entry, static_cast<int>(team_index(team))));
  value_or_raise(lock_down_if_in_memory(context.memory_sources));
  unit.player = checked(PyObject_CallNoArgs(player_class.get()));
}

}  // namespace

bool set_up_unit_interpreter(MatchContext& context, std::uint32_t id, Team team) {
  const std::string label = "unit " + std::to_string(id);
  UnitInterpreter unit;
  unit.thread_state = new_unit_interpreter(context, team, label);
  unit.interpreter = PyThreadState_GetInterpreter(unit.thread_state);
  unit.interpreter_id = PyInterpreterState_GetID(unit.interpreter);
  unit.watchdog = std::make_unique<Watchdog>(unit.thread_state, static_cast<int>(team_index(team)), label);
  std::string failure;
  {
    InterpreterVisit visit = InterpreterVisit::of_current(unit.thread_state, context.main_thread_state);
    const unsigned long handovers = lock_handovers();
    watchdog_arm(*unit.watchdog, kSetUpSpanSeconds);
    // The text is made here: the error is this interpreter's.
    if (auto prepared = capture_py_error([&] { prepare(context, unit, team); }); !prepared) {
      failure = error_text(std::move(prepared.error()));
    }
    let_bot_threads_settle(unit.thread_state, handovers);
    ask_bot_threads_to_stop(unit.thread_state);
  }
  watchdog_disarm(*unit.watchdog);
  if (failure.empty()) {
    context.interpreters.emplace(id, std::move(unit));
    return true;
  }
  write_stderr("[runner] unit " + std::to_string(id) + " failed to init: " + failure + "\n");
  end_bot_interpreter(unit.thread_state, unit.interpreter, unit.interpreter_id, context.main_thread_state,
                      *unit.watchdog, label, [&] {
                        drain_pending_exceptions(100);  // a SystemExit delivered just before the disarm
                        unit.player.reset();
                        unit.none_code.reset();
                        bindings::remove_type_cache().reset();
                      });
  reset_controller_class(context.controller_class.get());
  destroy_if_present(context.game, id);
  return false;
}

void destroy_if_present(const GameHandle& game, std::uint32_t id) {
  auto borrow = game.write();
  if (borrow->get_entity(id) != nullptr) destroy_entity(*borrow, id);
}

}  // namespace orlix::runner
