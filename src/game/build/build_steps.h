#pragma once
// The steps that the builds, the spawn and the marker placement share. Each
// operation runs every check first and changes the game only after the last
// one, so that a fault leaves the game as it was.

#include <cstdint>

#include "game/entity.h"
#include "game/game.h"

namespace orlix {

// The team of the builder (or any entity) behind `builder_id`.
Team builder_team(const Game& game, std::uint32_t builder_id);

// Faults when the team already holds kUnitCap units.
void check_unit_cap(const Game& game, Team team);

// Faults when the id that the next take_next_id hands out is in use (a
// counter that went back).
void check_upcoming_id(const Game& game);

// Takes the kind's price at the team's current cost scale, without asking
// whether the team can afford it.
void charge(Game& game, Team team, EntityKind kind);

// Faults when (x, y) is off the grid, or when its building is neither absent
// nor a marker (which the build destroys first).
void check_build_tile(const Game& game, std::int32_t x, std::int32_t y);

// Destroys a marker of either team on the tile; any other building stays.
void clear_marker_at(Game& game, std::int32_t x, std::int32_t y);

// The common block of a new entity of the kind: full hp from the cost table.
EntityCommon new_common(EntityKind kind, std::uint32_t id, Team team, Pos pos);

// A harvester whose ore is read from the ground under (x, y), which must be
// on the grid.
Harvester new_harvester(const Game& game, std::uint32_t id, Team team, std::int32_t x,
                        std::int32_t y);

// Faults unless `builder_id` names a builder bot.
void check_builder_bot(const Game& game, std::uint32_t builder_id);

// Puts a newly built entity on the game through Game::insert_entity, then
// gives the builder one more action cooldown. Records ActionCooldown, then
// EntitySnapshot. The caller has run check_builder_bot and the tile checks.
void place_building(Game& game, std::uint32_t builder_id, Entity entity);

}  // namespace orlix
