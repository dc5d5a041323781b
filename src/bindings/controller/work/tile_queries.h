#pragma once
// Queries about one tile the own unit can see: its ground, whether it is
// empty, the ids on it, whether the own team's builder bots may enter it, and
// the vision test itself.

#include <cstdint>
#include <optional>

#include "bindings/controller/work/own_unit.h"
#include "game/game.h"
#include "game/rule_failure.h"
#include "game_map/values.h"

namespace orlix::bindings {

// The four readers refuse an unseen position ("Position out of vision range")
// and then one off the map ("Position out of bounds"), after the vision
// rule's own failures.
RuleResult<Environment> get_tile_env(const Game& game, OwnUnit unit, Pos pos);
// No building and no WALL ground; a builder bot on the tile does not matter,
// a marker does.
RuleResult<bool> is_tile_empty(const Game& game, OwnUnit unit, Pos pos);
RuleResult<std::optional<std::uint32_t>> get_tile_building_id(const Game& game, OwnUnit unit, Pos pos);
RuleResult<std::optional<std::uint32_t>> get_tile_builder_bot_id(const Game& game, OwnUnit unit, Pos pos);

// Whether a builder bot of the own unit's team could step onto the tile,
// whatever kind the own unit is; false off the map.
RuleResult<bool> is_tile_passable(const Game& game, OwnUnit unit, Pos pos);

// The vision rule alone: no bounds test.
RuleResult<bool> is_in_vision(const Game& game, OwnUnit unit, Pos pos);

}  // namespace orlix::bindings
