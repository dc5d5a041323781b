#pragma once
// The clock step at the end of every round.

#include "game/game.h"

namespace orlix {

// Counts every unit's action and move cooldown and every harvester's cooldown
// down by one (never below 0) and clears every unit's marker flag, so that each
// unit may place a marker again next round. Records no event.
void end_round_cooldowns(Game& game);

}  // namespace orlix
