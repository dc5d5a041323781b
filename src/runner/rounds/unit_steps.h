#pragma once
// The two steps of a unit's part in a round: setting its interpreter up on its
// first turn, and playing one turn.

#include <Python.h>

#include <cstdint>
#include <string_view>

#include "bindings/py_ref.h"
#include "game_map/values.h"
#include "runner/rounds/match_context.h"
#include "runner/python/py_outcome.h"
#include "runner/rounds/turn_time.h"

namespace orlix::runner {

// Creates and prepares the unit's interpreter and stores it in
// `context.interpreters`. False when the unit could not be set up: the line
// "[runner] unit {} failed to init: {}" is written and the unit destroyed.
// Throws RuntimeError (PyErrSet) when no interpreter can be created at all.
bool set_up_unit_interpreter(MatchContext& context, std::uint32_t id, Team team);

// Plays one turn of a unit whose interpreter is open. Throws PyErrSet with
// KeyboardInterrupt set (in the main interpreter) when the bot raised it.
void play_turn(MatchContext& context, std::uint32_t id, UnitInterpreter& unit, const RoundTimes& times);

// Destroys the unit if it is still in the game.
void destroy_if_present(const GameHandle& game, std::uint32_t id);

// Small calls on the current interpreter. Throw PyErrSet.
bindings::PyRef import_module(const char* name);
bindings::PyRef call_method(PyObject* object, const char* name);

// The value of an outcome, or its error raised (PyErrSet).
template <typename T>
T value_or_raise(PyOutcome<T> outcome) {
  if (!outcome) std::move(outcome.error()).raise();
  if constexpr (!std::is_void_v<T>) return std::move(*outcome);
}

}  // namespace orlix::runner
