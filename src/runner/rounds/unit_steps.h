#pragma once
// The two steps of a unit's part in a round: setting its interpreter up on its
// first turn, and playing one turn.

#include <cstdint>

#include "game_map/values.h"
#include "runner/rounds/match_context.h"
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

}  // namespace orlix::runner
