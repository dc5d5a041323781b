/*
 * Plays one match from its settings to its counted result. The main interpreter is prepared first,
 * since the later steps import from it; then both bots are checked, the map is loaded and a
 * MatchContext is filled for the round loop. The context carries the game, the bot sources and the
 * main thread state through the rounds. Unit interpreters are ended whether the rounds finish or
 * throw, and only after a normal finish are the replay written and the result built from the final
 * game state.
 */
#include "runner/match/run_match.h"

#include <algorithm>
#include <optional>
#include <string>

#include "bindings/controller/controller_module.h"
#include "bindings/controller/turn_owner.h"
#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "embedded/preimport_script.h"
#include "game/match_result.h"
#include "map_loader/map_reader.h"
#include "replay/replay_writer.h"
#include "runner/bots/bot_sources.h"
#include "runner/bots/sys_path.h"
#include "runner/bots/trial_load.h"
#include "runner/bots/validation.h"
#include "runner/output/engine_output.h"
#include "runner/python/calls.h"
#include "runner/python/py_outcome.h"
#include "runner/python/python_text.h"
#include "runner/rounds/round_loop.h"
#include "runner/rounds/turn_time.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;

namespace {

[[noreturn]] void raise_os_error(const std::string& text) { bindings::raise_error(PyExc_OSError, text); }

// Steps 1 to 5: the main interpreter's import path, the Controller class on
// the orlix package, its type cache and the standard modules.
void prepare_main_interpreter(const MatchConfig& config) {
  value_or_raise(setup_sys_path(config.engine_root));
  PyOutcome<PyRef> module = capture_py_error(bindings::controller_module);
  if (!module) fault("failed to wrap pymodule: " + error_text(std::move(module.error())));
  PyRef controller_class = checked(PyObject_GetAttrString(module->get(), "Controller"));
  PyRef orlix = import_module("orlix");
  // Done before the bots are checked, so that the orlix module already carries the class when
  // later code looks it up there, as run_match does.
  checked_status(PyObject_SetAttrString(orlix.get(), "Controller", controller_class.get()));
  bindings::insert_type_cache(bindings::build_type_cache()).reset();
  value_or_raise(run_script_in_main(PREIMPORT_SCRIPT));
}

std::optional<std::string> failure_text(PyOutcome<void> outcome) {
  if (outcome) return std::nullopt;
  return error_text(std::move(outcome.error()));
}

// Steps 6 to 8: both bots read, team A's first (deciphered when the match
// asks for it and carries both keys), validated, then trial-loaded, always
// both, before deciding. Returns the deciphered sources, which the units
// import from; nothing on the plain path.
std::optional<MemorySources> check_bots(const MatchConfig& config) {
  // The flag alone is not enough: without keys the match takes the plain path, and so do keys
  // without the flag.
  const bool deciphered = config.encrypted_sources && config.source_keys.has_value();
  MemorySources sources;
  if (deciphered) {
    sources[0] = read_bot_sources_encrypted(config.player_a, (*config.source_keys)[0]);
    sources[1] = read_bot_sources_encrypted(config.player_b, (*config.source_keys)[1]);
  } else {
    sources[0] = read_bot_sources(config.player_a);
    sources[1] = read_bot_sources(config.player_b);
  }
  PyOutcome<void> valid_a = validate_bot_sources(sources[0]);
  PyOutcome<void> valid_b = validate_bot_sources(sources[1]);
  // Both outcomes are computed before this call, so two bad bots are reported together with code
  // 12 instead of only the first with 10.
  exit_if_bots_failed("validation", failure_text(std::move(valid_a)), failure_text(std::move(valid_b)));
  std::optional<MemorySources> memory_sources;
  // Moved only after validation has read the sources. On the plain path the optional stays empty,
  // which tells the trial loads and the units that there is nothing to import from memory.
  if (deciphered) memory_sources = std::move(sources);
  PyThreadState* main_state = PyThreadState_Get();
  const std::optional<std::string> load_a =
      trial_load_bot(main_state, config.engine_root, memory_sources, config.player_a, 0);
  const std::optional<std::string> load_b =
      trial_load_bot(main_state, config.engine_root, memory_sources, config.player_b, 1);
  exit_if_bots_failed("to load", load_a, load_b);
  return memory_sources;
}

Game load_game(const MatchConfig& config) {
  auto map = load_map(config.map_path);
  if (!map) raise_os_error("failed to load map " + config.map_path + ": " + map.error().text);
  Game game = new_game(map->tiles, map->cores, config.seed, config.strip_replay);
  if (config.reverse_unit_order) game.reverse_unit_order();
  return game;
}

// A core is counted as a building whatever is_unit says of it. A team A side with one core, two
// other units and three further buildings gives a_units 2 and a_buildings 4.
void count_entities(const Game& game, MatchResult& result) {
  for (const auto& [id, entity] : game.entities()) {
    const EntityKind kind = entity_kind(entity);
    const bool unit = kind != EntityKind::Core && is_unit(kind);
    const bool team_a = entity_common(entity).team == Team::A;
    (team_a ? (unit ? result.a_units : result.a_buildings) : (unit ? result.b_units : result.b_buildings)) += 1;
  }
}

MatchResult finish(MatchContext& context, const MatchConfig& config) {
  auto game = context.game.write();
  const GameResult outcome = game_result(*game);
  const std::optional<std::string> resign_for_replay = game->resign_message;
  // The value 2 stands for no winner, matching the default in MatchResult; the replay and the
  // result get the same number.
  const std::uint8_t winner = outcome.winner ? static_cast<std::uint8_t>(team_index(*outcome.winner)) : 2;
  // The replay is written before the result is built, so a failed write raises OSError and the
  // caller gets no result.
  if (auto written = write_replay(game->recorder, config.replay, ReplayOutcome{winner, resign_for_replay, outcome.win_condition});
      !written) {
    raise_replay_write_error(config.replay, written.error().text);
  }
  MatchResult result;
  result.resign_message = game->resign_message;
  result.win_condition = outcome.win_condition;
  count_entities(*game, result);
  result.turns = game->round;
  const TeamResources& a = game->team_resources(Team::A);
  const TeamResources& b = game->team_resources(Team::B);
  result.a_titanium = a.titanium;
  result.a_axionite = a.axionite;
  result.a_titanium_collected = a.titanium_collected;
  result.a_axionite_collected = a.axionite_collected;
  result.b_titanium = b.titanium;
  result.b_axionite = b.axionite;
  result.b_titanium_collected = b.titanium_collected;
  result.b_axionite_collected = b.axionite_collected;
  result.winner = winner;
  return result;
}

}  // namespace

// The test for both comes first, because each exit ends the process and a single-side test would
// hide the other failure. With `what` as "to load" and only b set, the line starts "Bot B failed
// to load: " and the code is 11.
void exit_if_bots_failed(std::string_view what, const std::optional<std::string>& a,
                         const std::optional<std::string>& b) {
  const std::string failed = "failed " + std::string(what);
  if (a && b) exit_with_line("Both bots " + failed + ": A=" + *a + ", B=" + *b + "\n", 12);
  if (a) exit_with_line("Bot A " + failed + ": " + *a + "\n", 10);
  if (b) exit_with_line("Bot B " + failed + ": " + *b + "\n", 11);
}

void seed_python_random(PyObject* random_module, std::uint64_t seed) {
  PyRef value = checked(PyLong_FromUnsignedLongLong(seed));
  PyRef method = checked(PyObject_GetAttrString(random_module, "seed"));
  checked(PyObject_CallOneArg(method.get(), value.get()));
}

void raise_replay_write_error(const std::string& replay, const std::string& error) {
  raise_os_error("failed to write replay " + replay + ": " + error);
}

MatchResult run_match(const MatchConfig& config) {
  prepare_main_interpreter(config);
  std::optional<MemorySources> memory_sources = check_bots(config);
  Game game = load_game(config);
  // Seeds the main interpreter's random module after the trial loads, with the same seed that the
  // game got.
  seed_python_random(import_module("random").get(), config.seed);

  MatchContext context;
  context.controller_class = checked(PyObject_GetAttrString(import_module("orlix").get(), "Controller"));
  context.gc_module = import_module("gc");
  // gc.freeze moves the objects tracked so far out of the collector's reach, so later collections
  // in this interpreter skip them.
  call_method(context.gc_module.get(), "freeze");
  context.game = GameHandle(std::move(game));
  context.player_a = config.player_a;
  context.player_b = config.player_b;
  context.engine_root = config.engine_root;
  context.memory_sources = std::move(memory_sources);
  context.main_thread_state = PyThreadState_Get();
  context.turn_timeout_ms = config.turn_timeout_ms;
  // Seconds to nanoseconds: the default 550 becomes 550,000,000,000. The multiplication saturates,
  // so a huge setting stays huge and does not wrap to a short time.
  context.max_time_ns = saturating_mul(config.max_time_s, 1'000'000'000);

  bindings::enforce_unit_turns();
  try {
    run_rounds(context);
  } catch (...) {
    // The Python error is taken off the thread state while the interpreters end, since Python code
    // may run there, and is put back before the rethrow because a PyErrSet stands for a pending
    // error. For a C++ exception without one, `pending` is null and restoring it leaves no error
    // set.
    PyObject* pending = PyErr_GetRaisedException();
    end_all_unit_interpreters(context);
    PyErr_SetRaisedException(pending);
    throw;
  }
  end_all_unit_interpreters(context);
  return finish(context, config);
}

}  // namespace orlix::runner
