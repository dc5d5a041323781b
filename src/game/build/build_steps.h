#pragma once
// The steps that the builds, the spawn and the marker placement share, in the
// order a build takes them.

#include <cstdint>

#include "game/entity.h"
#include "game/game.h"

namespace orlix {

// The team of the builder (or any entity) behind `builder_id`.
Team builder_team(const Game& game, std::uint32_t builder_id);

// Faults when the team already holds kUnitCap units.
void check_unit_cap(const Game& game, Team team);

// Takes the kind's price at the team's current cost scale, without asking
// whether the team can afford it.
void charge(Game& game, Team team, EntityKind kind);

// Destroys a marker of either team on the tile; any other building stays.
void clear_marker_at(Game& game, std::int32_t x, std::int32_t y);

// The common block of a new entity of the kind: full hp from the cost table.
EntityCommon new_common(EntityKind kind, std::uint32_t id, Team team, Pos pos);

// A harvester whose ore is read from the ground under (x, y).
Harvester new_harvester(Game& game, std::uint32_t id, Team team, std::int32_t x, std::int32_t y);

// Puts a newly built entity on the game: its tile, the cost scale, the entity
// table, the unit order or harvester list, then one more action cooldown for
// the builder. Records ActionCooldown, then EntitySnapshot. All checks come
// before the first change.
void place_building(Game& game, std::uint32_t builder_id, Entity entity);

}  // namespace orlix
