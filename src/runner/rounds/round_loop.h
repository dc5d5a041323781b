#pragma once
// The rounds of a match, each unit in a sub-interpreter of its own, and the
// ending of those interpreters.

#include <cstdint>
#include <map>
#include <vector>

#include "game/game.h"
#include "runner/rounds/match_context.h"

namespace orlix::runner {

// Plays the rounds; entered and left with the main thread state current. An
// error that ends the match early is thrown (PyErrSet, InternalFault) after
// the main collector has been enabled again.
void run_rounds(MatchContext& context);

// Ends the interpreters of `ids`, in order.
void end_unit_interpreters(MatchContext& context, const std::vector<std::uint32_t>& ids);
// Ends every open unit interpreter, in id order.
void end_all_unit_interpreters(MatchContext& context);
// The ids with an interpreter whose unit is no longer in the game, in id order.
std::vector<std::uint32_t> collect_dead_unit_ids(const std::map<std::uint32_t, UnitInterpreter>& interpreters,
                                                 const Game& game);

}  // namespace orlix::runner
