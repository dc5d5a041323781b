/*
 * Answers queries about one tile after testing that the own unit sees it. The plain readers share
 * read_seen_tile, which runs the vision test, then fetches the tile, then applies the caller's
 * lambda, and the first failure ends the chain. Passability makes the same two steps itself,
 * because it treats a position off the map differently.
 */
#include "bindings/controller/work/tile_queries.h"

#include <type_traits>

#include "bindings/controller/work/vision.h"
#include "game/fault.h"

namespace orlix::bindings {

namespace {

// The vision test that the tile queries share.
RuleResult<void> require_seen(OwnUnit unit, Pos pos) {
  // Two failures are kept apart: the viewer has no vision at all, or it has and the position is
  // too far.
  const RuleResult<bool> seen = unit_can_see(unit, pos);
  if (!seen) return std::unexpected(seen.error());
  if (!*seen) return rule_failure("Position out of vision range");
  return {};
}

// Reads the seen tile at `pos`; `read` takes the Tile.
template <typename Read>
RuleResult<std::invoke_result_t<Read, const Tile&>> read_seen_tile(const Game& game, OwnUnit unit, Pos pos,
                                                                   Read read) {
  if (RuleResult<void> seen = require_seen(unit, pos); !seen) return std::unexpected(seen.error());
  // Vision has no bounds test, so this lookup must catch positions off the map: a unit at (0, 0)
  // sees (-1, 0) at squared distance 1, yet no tile is there.
  const RuleResult<const Tile*> tile = game.tile_ref(pos.x, pos.y);
  if (!tile) return std::unexpected(tile.error());
  return read(**tile);
}

}  // namespace

RuleResult<Environment> get_tile_env(const Game& game, OwnUnit unit, Pos pos) {
  return read_seen_tile(game, unit, pos, [](const Tile& tile) { return tile.env; });
}

RuleResult<bool> is_tile_empty(const Game& game, OwnUnit unit, Pos pos) {
  return read_seen_tile(game, unit, pos,
                        [](const Tile& tile) { return !tile.building && tile.env != Environment::Wall; });
}

RuleResult<std::optional<std::uint32_t>> get_tile_building_id(const Game& game, OwnUnit unit, Pos pos) {
  return read_seen_tile(game, unit, pos, [](const Tile& tile) { return tile.building; });
}

RuleResult<std::optional<std::uint32_t>> get_tile_builder_bot_id(const Game& game, OwnUnit unit, Pos pos) {
  return read_seen_tile(game, unit, pos, [](const Tile& tile) { return tile.builder_bot; });
}

RuleResult<bool> is_tile_passable(const Game& game, OwnUnit unit, Pos pos) {
  if (RuleResult<void> seen = require_seen(unit, pos); !seen) return std::unexpected(seen.error());
  // The vision rule has just found the unit.
  if (unit.entity == nullptr) fault("unknown unit");
  const Team team = entity_common(*unit.entity).team;
  const RuleResult<const Tile*> tile = game.tile_ref(pos.x, pos.y);
  // A position that is seen but off the map is an ordinary "no" here, not a failure as in
  // read_seen_tile.
  if (!tile) return false;
  return game.tile_is_passable(**tile, team);
}

RuleResult<bool> is_in_vision(const Game&, OwnUnit unit, Pos pos) { return unit_can_see(unit, pos); }

}  // namespace orlix::bindings
