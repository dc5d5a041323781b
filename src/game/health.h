#pragma once
// Hit points: healing and damage. Damage that takes an entity to 0 hp or below
// destroys it at once.

#include <cstdint>

#include "game/game.h"

namespace orlix {

// Adds up to `amount` hp, never above max hp; records HpChange when anything
// was added.
void heal_entity(Game& game, std::uint32_t id, std::int32_t amount);

// Heals the building of `team` on the tile, then the builder bot of `team` on
// it, by up to 4 hp each.
void heal_at(Game& game, std::int32_t x, std::int32_t y, Team team);

// Whether the tile's building of `team`, or else its builder bot of `team`, is
// below max hp. False off the grid.
bool tile_has_damaged_ally(const Game& game, std::int32_t x, std::int32_t y, Team team);

// Takes `amount` hp (the full amount is recorded, however few were left) and
// destroys the entity at 0 hp or below: HpChange precedes Remove.
void damage_entity(Game& game, std::uint32_t id, std::int32_t amount);

// Damages the building on the tile, if the tile is on the grid and has one.
// A builder bot on the tile is never hit.
void damage_building_at(Game& game, std::int32_t x, std::int32_t y, std::int32_t amount);

}  // namespace orlix
