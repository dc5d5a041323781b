#pragma once
// Taking entities out of the game together with everything that refers to
// them: tiles, the unit order, the harvester list and the team's cost scale.

#include <cstdint>

#include "game/game.h"

namespace orlix {

// Removes an entity of any kind: builder bots through remove_builder_bot,
// every other kind through remove_building.
void destroy_entity(Game& game, std::uint32_t id);

void remove_building(Game& game, std::uint32_t id);
void remove_builder_bot(Game& game, std::uint32_t id);

}  // namespace orlix
