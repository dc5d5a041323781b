#pragma once
// The clock step and the income at the end of every round.

#include <cstdint>

#include "game/game.h"

namespace orlix {

// Counts every unit's action and move cooldown and every harvester's cooldown
// down by one (never below 0) and clears every unit's marker flag, so that each
// unit may place a marker again next round. Records no event.
void end_round_cooldowns(Game& game);

// Income: after every fourth round (the round counter, not yet advanced, is 3
// modulo 4) each team gets kIncomeTitanium titanium, in wrapping 32-bit
// arithmetic; the collected totals stay as they are. Records no event.
inline constexpr std::int32_t kIncomeInterval = 4;
inline constexpr std::int32_t kIncomeTitanium = 10;
void pay_round_income(Game& game);

}  // namespace orlix
