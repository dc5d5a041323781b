/*
 * Sets a marker's value for a team. A marker of that team already on the tile is overwritten in
 * place, while an empty tile gets a new entity. Both paths end by recording a snapshot of the
 * marker, and neither charges the team.
 */
#include "game/build/build.h"
#include "game/build/build_steps.h"
#include "game/fault.h"

namespace orlix {

void set_marker(Game& game, Team team, std::int32_t x, std::int32_t y, std::uint32_t value) {
  if (!game.game_map.in_bounds(x, y)) fault("marker position out of bounds: {}", Pos{x, y});
  const Tile& tile = game.game_map.at({x, y});

  if (tile.building) {
    const std::uint32_t id = *tile.building;
    Entity* building = game.get_entity(id);
    if (building == nullptr) fault("tile building id missing entity {}", id);
    Marker* marker = std::get_if<Marker>(building);
    if (marker == nullptr || marker->common.team != team) {
      fault("marker placed on enemy marker or non-marker building id {}", id);
    }
    marker->value = value;  // a rewrite keeps the id and consumes none
    game.recorder.append(event::EntitySnapshot{.entity = *building, .id = id});
    return;
  }

  // Runs before take_next_id, so that a fault here leaves no id spent and no marker inserted.
  check_upcoming_id(game);
  const std::uint32_t id = game.take_next_id();
  const Entity& marker = game.insert_entity(
      Marker{.common = new_common(EntityKind::Marker, id, team, {x, y}), .value = value});
  game.recorder.append(event::EntitySnapshot{.entity = marker, .id = id});
}

}  // namespace orlix
