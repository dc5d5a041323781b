#include "game/build/build_steps.h"

#include "game/build/cost_table.h"
#include "game/fault.h"
#include "game/removal.h"

namespace orlix {

Team builder_team(const Game& game, std::uint32_t builder_id) {
  const Entity* builder = game.get_entity(builder_id);
  if (builder == nullptr) fault("unknown builder bot");
  return entity_common(*builder).team;
}

void check_unit_cap(const Game& game, Team team) {
  if (game.unit_count(team) >= kUnitCap) fault("team {} is at the unit cap", team);
}

void charge(Game& game, Team team, EntityKind kind) {
  TeamResources& resources = game.team_resources(team);
  const Price price = price_of(kind, resources.cost_scale);
  resources.titanium -= price.titanium;
  resources.axionite -= price.axionite;
}

void clear_marker_at(Game& game, std::int32_t x, std::int32_t y) {
  const Tile& tile = game.tile_at(x, y);
  if (!tile.building) return;
  const Entity* building = game.get_entity(*tile.building);
  if (building != nullptr && entity_kind(*building) == EntityKind::Marker) {
    destroy_entity(game, *tile.building);
  }
}

EntityCommon new_common(EntityKind kind, std::uint32_t id, Team team, Pos pos) {
  const std::int32_t hp = cost_of(kind).hp;
  return {.id = id, .x = pos.x, .y = pos.y, .hp = hp, .max_hp = hp, .team = team};
}

Harvester new_harvester(Game& game, std::uint32_t id, Team team, std::int32_t x, std::int32_t y) {
  const Environment ground = game.tile_at(x, y).env;
  ResourceType ore;
  switch (ground) {
    case Environment::OreTitanium: ore = ResourceType::Titanium; break;
    case Environment::OreAxionite: ore = ResourceType::RawAxionite; break;
    default: fault("build_harvester called on non-ore tile {}: {}", Pos{x, y}, ground);
  }
  return Harvester{.common = new_common(EntityKind::Harvester, id, team, {x, y}), .ore = ore};
}

void place_building(Game& game, std::uint32_t builder_id, Entity entity) {
  const EntityCommon common = entity_common(entity);
  const EntityKind kind = entity_kind(entity);
  if (game.entities.contains(common.id)) fault("entity id already exists {}", common.id);
  Tile& tile = game.tile_at(common.x, common.y);
  const Entity* builder = game.get_entity(builder_id);
  if (builder == nullptr || entity_kind(*builder) != EntityKind::BuilderBot) {
    fault("builder bot id is not a builder bot");
  }

  tile.building = common.id;  // a builder bot standing here stays
  game.team_resources(common.team).cost_scale += cost_of(kind).scale_increment;
  const Entity& placed = game.entities.emplace(common.id, std::move(entity)).first->second;
  if (is_unit(kind)) game.unit_order.push_back(common.id);
  if (kind == EntityKind::Harvester) game.harvesters.push_back(common.id);

  UnitState& builder_turn = std::get<BuilderBot>(*game.get_entity(builder_id)).unit;
  ++builder_turn.action_cooldown;
  game.recorder.append(
      event::ActionCooldown{.id = builder_id, .action_cooldown = builder_turn.action_cooldown});
  game.recorder.append(event::EntitySnapshot{.entity = placed, .id = common.id});
}

}  // namespace orlix
