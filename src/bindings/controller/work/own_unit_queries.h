#pragma once
// Queries that read the own unit alone: its cooldowns, its ammunition, the
// tiles it can attack, a gunner's current target and its team's unit count.
// No vision test; a unit that is gone is "Unknown id", except for the unit
// count, where it is "Unit is not a unit" as for a building.

#include <cstdint>
#include <optional>
#include <vector>

#include "bindings/controller/work/own_unit.h"
#include "game/game.h"
#include "game/rule_failure.h"
#include "game_map/values.h"

namespace orlix::bindings {

RuleResult<std::int32_t> get_action_cooldown(const Game& game, OwnUnit unit);
RuleResult<std::int32_t> get_move_cooldown(const Game& game, OwnUnit unit);
// None when the turret holds no ammunition (a launcher never does).
RuleResult<std::optional<ResourceType>> get_ammo_type(const Game& game, OwnUnit unit);
RuleResult<std::int32_t> get_ammo_amount(const Game& game, OwnUnit unit);
RuleResult<std::vector<Pos>> get_attackable_tiles(const Game& game, OwnUnit unit);
// None when something blocks the gunner's line of fire first or its ray holds
// nothing to hit.
RuleResult<std::optional<Pos>> get_gunner_target(const Game& game, OwnUnit unit);
// Cores, builder bots and turrets of the own unit's team.
RuleResult<std::int32_t> get_unit_count(const Game& game, OwnUnit unit);

}  // namespace orlix::bindings
