#include "runner/rounds/round_loop.h"

#include <string>

#include "bindings/controller/turn_owner.h"
#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "game/distribute/distribute.h"
#include "game/end_of_round.h"
#include "game/fault.h"
#include "game/match_result.h"
#include "runner/interpreters/bot_interpreter.h"
#include "runner/interpreters/bot_threads.h"
#include "runner/interpreters/interpreter_visit.h"
#include "runner/output/engine_output.h"
#include "runner/python/calls.h"
#include "runner/python/py_outcome.h"
#include "runner/rounds/controller_class_reset.h"
#include "runner/rounds/unit_steps.h"
#include "runner/watchdog/interpreter_lock.h"

namespace orlix::runner {

using bindings::PyErrSet;

namespace {

bool both_teams_have_a_core(const Game& game) { return teams_with_core(game).size() == 2; }

void pay_and_record(Game& game) {
  distribute_resources(game);
  end_round_cooldowns(game);
  pay_round_income(game);
  game.recorder.append(event::RoundStats{game.all_team_resources()});
  game.round += 1;
}

// The unit's interpreter was destroyed by other bot code (_xxsubinterpreters
// reaches every interpreter): its thread state and objects went with it, so
// nothing of it is touched, its objects are let go unreleased (releasing them
// from another interpreter could run its bot's code there), and the unit is
// lost.
void forget_vanished_interpreter(MatchContext& context, std::uint32_t id) {
  auto node = context.interpreters.extract(id);
  UnitInterpreter& unit = node.mapped();
  write_stderr("[engine] unit " + std::to_string(id) +
               ": its interpreter was destroyed by bot code; the unit is lost\n");
  static_cast<void>(unit.player.release());
  static_cast<void>(unit.none_code.release());
  watchdog_shutdown(*unit.watchdog);
  forget_bot_interpreter(unit.interpreter, unit.interpreter_id);
  context.time_banks.erase(id);
  destroy_if_present(context.game, id);
}

// Forgets every unit interpreter that bot code destroyed.
void forget_vanished_interpreters(MatchContext& context) {
  std::vector<std::uint32_t> vanished;
  for (const auto& [id, unit] : context.interpreters) {
    if (!orlix_interpreter_alive(unit.interpreter, unit.interpreter_id)) vanished.push_back(id);
  }
  for (const std::uint32_t id : vanished) forget_vanished_interpreter(context, id);
}

bool interpreter_alive(const UnitInterpreter& unit) {
  return orlix_interpreter_alive(unit.interpreter, unit.interpreter_id) != 0;
}

// Every 200 rounds each unit interpreter collects its garbage once, under
// the set-up span (its finalizers and gc.callbacks are bot code); a failure
// there is the bot's business and is dropped.
void collect_unit_garbage(MatchContext& context) {
  forget_vanished_interpreters(context);
  for (auto& [id, unit] : context.interpreters) {
    watchdog_arm(*unit.watchdog, kSetUpSpanSeconds);
    {
      InterpreterVisit visit(unit.thread_state, context.main_thread_state);
      static_cast<void>(capture_py_error([] { call_method(import_module("gc").get(), "collect"); }));
      ask_bot_threads_to_stop(unit.thread_state);
    }
    watchdog_disarm(*unit.watchdog);
  }
}

void close_round(MatchContext& context, std::int32_t round) {
  pay_and_record(*context.game.write());
  call_method(context.gc_module.get(), "collect");
  if (round % 200 == 199) collect_unit_garbage(context);
  forget_vanished_interpreters(context);
  // The ids first: ending an interpreter runs its bot's exit code, which
  // must not find the game borrowed.
  const std::vector<std::uint32_t> dead = collect_dead_unit_ids(context.interpreters, *context.game.read());
  end_unit_interpreters(context, dead);
  if (PyErr_CheckSignals() < 0) throw PyErrSet{};
  if (round % 100 == 0) write_stdout("Completed turn " + std::to_string(round) + "\n");
}

void play_round(MatchContext& context, std::int32_t round) {
  context.game.write()->recorder.new_turn();
  const RoundTimes times = round_times(context.turn_timeout_ms);
  const std::vector<std::uint32_t> order = context.game.read()->unit_order();
  for (const std::uint32_t id : order) {
    std::optional<Team> team;
    {
      auto game = context.game.read();
      if (const Entity* entity = game->get_entity(id)) team = entity_common(*entity).team;
    }
    if (!team) continue;
    auto unit = context.interpreters.find(id);
    if (unit != context.interpreters.end() && !interpreter_alive(unit->second)) {
      forget_vanished_interpreters(context);
      continue;
    }
    if (unit == context.interpreters.end()) {
      if (!set_up_unit_interpreter(context, id, *team)) continue;
      unit = context.interpreters.find(id);
    }
    play_turn(context, id, unit->second, times);
  }
  close_round(context, round);
}

// Enables the main collector on the way out of a failed loop, keeping the
// error that ended it.
void enable_collector_keeping_error(MatchContext& context) {
  PyObject* pending = PyErr_GetRaisedException();
  PyObject* result = PyObject_CallMethod(context.gc_module.get(), "enable", nullptr);
  Py_XDECREF(result);
  PyErr_Clear();
  PyErr_SetRaisedException(pending);
}

}  // namespace

void run_rounds(MatchContext& context) {
  call_method(context.gc_module.get(), "disable");
  try {
    for (std::int32_t round = 0; round < kRoundLimit; ++round) {
      play_round(context, round);
      if (!both_teams_have_a_core(*context.game.read())) break;
    }
  } catch (...) {
    bindings::end_unit_turn();
    enable_collector_keeping_error(context);
    throw;
  }
  call_method(context.gc_module.get(), "enable");
}

std::vector<std::uint32_t> collect_dead_unit_ids(const std::map<std::uint32_t, UnitInterpreter>& interpreters,
                                                 const Game& game) {
  std::vector<std::uint32_t> dead;
  for (const auto& [id, unit] : interpreters) {
    if (game.get_entity(id) == nullptr) dead.push_back(id);
  }
  return dead;
}

void end_unit_interpreters(MatchContext& context, const std::vector<std::uint32_t>& ids) {
  for (const std::uint32_t id : ids) {
    auto found = context.interpreters.find(id);
    if (found == context.interpreters.end()) fault("no interpreter to end for unit {}", id);
    if (!interpreter_alive(found->second)) {
      forget_vanished_interpreter(context, id);
      continue;
    }
    auto node = context.interpreters.extract(found);
    context.time_banks.erase(id);
    UnitInterpreter& unit = node.mapped();
    end_bot_interpreter(unit.thread_state, unit.interpreter, unit.interpreter_id, context.main_thread_state,
                        *unit.watchdog, "unit " + std::to_string(id), [&] {
                          unit.player.reset();
                          unit.none_code.reset();
                          bindings::remove_type_cache().reset();
                        });
    reset_controller_class(context.controller_class.get());
  }
}

void end_all_unit_interpreters(MatchContext& context) {
  std::vector<std::uint32_t> ids;
  for (const auto& [id, unit] : context.interpreters) ids.push_back(id);
  end_unit_interpreters(context, ids);
}

}  // namespace orlix::runner
