#pragma once
// Terms that the action checks share: reach by squared distance and the
// building that a tile names. The numbers themselves are the rules'
// (game/action_rules.h).

#include <cstdint>

#include "game/entity.h"
#include "game/fault.h"
#include "game/game.h"
#include "game_map/tile.h"
#include "game_map/values.h"

namespace orlix::bindings {

// Both positions are tested on the map separately; the distance itself is
// exact for any pair of coordinates.
inline bool within(Pos from, Pos to, std::int64_t reach_sq) { return distance_sq(from, to) <= reach_sq; }

// The tile at `pos`, or nullptr off the map.
inline const Tile* tile_on_map(const Game& game, Pos pos) {
  return game.game_map.in_bounds(pos) ? &game.tile_at(pos.x, pos.y) : nullptr;
}

// The building standing on the tile, or nullptr; a tile naming a missing
// entity is a broken index.
inline const Entity* building_on(const Game& game, const Tile& tile) {
  if (!tile.building) return nullptr;
  const Entity* building = game.get_entity(*tile.building);
  if (building == nullptr) fault("tile building id missing entity {}", *tile.building);
  return building;
}

}  // namespace orlix::bindings
