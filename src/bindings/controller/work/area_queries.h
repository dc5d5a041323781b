#pragma once
// Lists of what lies around the own unit, within its vision radius or a
// smaller squared distance the bot names, and the two turret-geometry
// queries that need no unit at all.

#include <cstdint>
#include <optional>
#include <vector>

#include "bindings/controller/work/own_unit.h"
#include "game/game.h"
#include "game/rule_failure.h"
#include "game/turret/turret_geometry.h"
#include "game_map/values.h"

namespace orlix::bindings {

using OptionalDistSq = std::optional<std::int32_t>;

// ---- The scan the lists share ----

// The on-map positions within squared distance d of the unit (d is its vision
// radius when none is given), north to south and each row west to east. A d
// above the radius is "dist_sq exceeds vision radius"; a negative d gives
// none, 0 the unit's own position alone.
RuleResult<std::vector<Pos>> nearby_positions(const Game& game, OwnUnit unit, OptionalDistSq dist_sq);
// The ids on those positions in scan order, each tile's building before its
// builder bot, each id once (a core at the first of its tiles met).
RuleResult<std::vector<std::uint32_t>> nearby_entity_ids(const Game& game, OwnUnit unit, OptionalDistSq dist_sq);
// Keeps, in order, the ids whose entity exists and is a unit.
void filter_unit_ids(const Game& game, std::vector<std::uint32_t>& ids);

// ---- The area lists ----
RuleResult<std::vector<Pos>> get_nearby_tiles(const Game& game, OwnUnit unit, OptionalDistSq dist_sq);
RuleResult<std::vector<std::uint32_t>> get_nearby_entities(const Game& game, OwnUnit unit, OptionalDistSq dist_sq);
// Everything but builder bots: cores, turrets and markers included.
RuleResult<std::vector<std::uint32_t>> get_nearby_buildings(const Game& game, OwnUnit unit, OptionalDistSq dist_sq);
// Builder bots, cores and turrets.
RuleResult<std::vector<std::uint32_t>> get_nearby_units(const Game& game, OwnUnit unit, OptionalDistSq dist_sq);

// ---- Turret geometry for any place, whoever asks ----
// No unit, vision, team, cooldown or ammunition is looked at (so a Controller
// whose unit is gone still answers); a position off
// the map gives an empty list or false.
std::vector<Pos> get_attackable_tiles_from(const Game& game, Pos position, Direction direction,
                                           TurretType turret_type);
bool can_fire_from(const Game& game, Pos position, Direction direction, TurretType turret_type, Pos target);

}  // namespace orlix::bindings
