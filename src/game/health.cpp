#include "game/health.h"

#include <algorithm>
#include <limits>

#include "game/fault.h"
#include "game/removal.h"

namespace orlix {

namespace {

constexpr std::int32_t clamp_to_i32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Whether the entity behind `id` belongs to `team` and is below max hp; a
// missing id is not a damaged ally.
bool damaged_ally(const Game& game, std::optional<std::uint32_t> id, Team team) {
  const Entity* entity = id ? game.get_entity(*id) : nullptr;
  if (entity == nullptr) return false;
  const EntityCommon& common = entity_common(*entity);
  return common.team == team && common.hp < common.max_hp;
}

}  // namespace

void heal_entity(Game& game, std::uint32_t id, std::int32_t amount) {
  Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown entity id");
  EntityCommon& common = entity_common(*entity);
  // Widened: hp may sit below 0 only transiently, but the gap must not wrap.
  const std::int64_t missing = std::int64_t{common.max_hp} - common.hp;
  const std::int32_t added = clamp_to_i32(std::min<std::int64_t>(amount, missing));
  if (added < 1) return;
  common.hp += added;
  game.recorder.append(event::HpChange{.id = id, .delta = added});
}

void heal_at(Game& game, std::int32_t x, std::int32_t y, Team team) {
  if (!game.game_map.in_bounds(x, y)) fault("assertion failed: self.game_map.in_bounds(pos)");
  // Collected before healing so that the order is fixed: building, then bot.
  const std::vector<std::uint32_t> allies = game.tile_ids_matching(
      game.game_map.at({x, y}), [&](std::uint32_t id) { return game.entity_on_team(id, team); });
  for (std::uint32_t id : allies) heal_entity(game, id, 4);
}

bool tile_has_damaged_ally(const Game& game, std::int32_t x, std::int32_t y, Team team) {
  if (!game.game_map.in_bounds(x, y)) return false;
  const Tile& tile = game.game_map.at({x, y});
  return damaged_ally(game, tile.building, team) || damaged_ally(game, tile.builder_bot, team);
}

void damage_entity(Game& game, std::uint32_t id, std::int32_t amount) {
  Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown entity id {}", id);
  EntityCommon& common = entity_common(*entity);
  // Clamped rather than wrapped, so a huge hit can never leave a survivor.
  common.hp = clamp_to_i32(std::int64_t{common.hp} - amount);
  game.recorder.append(event::HpChange{.id = id, .delta = clamp_to_i32(-std::int64_t{amount})});
  if (common.hp <= 0) destroy_entity(game, id);
}

void damage_building_at(Game& game, std::int32_t x, std::int32_t y, std::int32_t amount) {
  if (!game.game_map.in_bounds(x, y)) return;
  const std::optional<std::uint32_t> building = game.game_map.at({x, y}).building;
  if (building) damage_entity(game, *building, amount);
}

}  // namespace orlix
