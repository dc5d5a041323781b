#pragma once

#include <cstdint>

#include "game/game.h"

namespace orlix {

// Moves a builder bot onto (x, y), which the caller has found passable and in
// reach, and sets its move cooldown to 1. Records Move, then MoveCooldown.
void move_builder_bot(Game& game, std::uint32_t id, std::int32_t x, std::int32_t y);

}  // namespace orlix
