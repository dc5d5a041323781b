/*
 * Supplies the single steps from which a build is put together: checks that fault without changing
 * anything, makers that return a value not yet in the game, and changes to resources, tiles and
 * the record. The steps do not call the checks they depend on, so the caller has to run those
 * first.
 */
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

// A team one below kUnitCap passes and may reach the cap exactly; at the cap it faults.
void check_unit_cap(const Game& game, Team team) {
  if (game.unit_count(team) >= kUnitCap) fault("team {} is at the unit cap", team);
}

void check_upcoming_id(const Game& game) {
  const std::uint32_t id = game.upcoming_id();
  if (game.get_entity(id) != nullptr) fault("entity id already exists {}", id);
}

// Reads the cost scale but leaves it as it is, and subtracts without looking at the balance.
void charge(Game& game, Team team, EntityKind kind) {
  TeamResources& resources = game.team_resources(team);
  const Price price = price_of(kind, resources.cost_scale);
  resources.titanium -= price.titanium;
  resources.axionite -= price.axionite;
}

namespace {

// An empty id and an id without an entity both give false, so check_build_tile treats a tile
// naming a missing entity as occupied.
bool is_marker(const Game& game, std::optional<std::uint32_t> id) {
  const Entity* entity = id ? game.get_entity(*id) : nullptr;
  return entity != nullptr && entity_kind(*entity) == EntityKind::Marker;
}

}  // namespace

void check_build_tile(const Game& game, std::int32_t x, std::int32_t y) {
  const Tile& tile = game.tile_at(x, y);
  if (tile.building && !is_marker(game, tile.building)) {
    fault("tile {} already holds building {}", Pos{x, y}, *tile.building);
  }
}

void clear_marker_at(Game& game, std::int32_t x, std::int32_t y) {
  const Tile& tile = game.tile_at(x, y);
  if (is_marker(game, tile.building)) destroy_entity(game, *tile.building);
}

// A new entity starts at full health, as both hp values come from the same cost row.
EntityCommon new_common(EntityKind kind, std::uint32_t id, Team team, Pos pos) {
  const std::int32_t hp = cost_of(kind).hp;
  return {.id = id, .x = pos.x, .y = pos.y, .hp = hp, .max_hp = hp, .team = team};
}

Harvester new_harvester(const Game& game, std::uint32_t id, Team team, std::int32_t x,
                        std::int32_t y) {
  const Environment ground = game.tile_at(x, y).env;
  ResourceType ore;
  switch (ground) {
    case Environment::OreTitanium: ore = ResourceType::Titanium; break;
    case Environment::OreAxionite: ore = ResourceType::RawAxionite; break;
    // Ends the build on any other ground, so ore is set whenever the return is reached.
    default: fault("build_harvester called on non-ore tile {}: {}", Pos{x, y}, ground);
  }
  return Harvester{.common = new_common(EntityKind::Harvester, id, team, {x, y}), .ore = ore};
}

void check_builder_bot(const Game& game, std::uint32_t builder_id) {
  const Entity* builder = game.get_entity(builder_id);
  if (builder == nullptr || entity_kind(*builder) != EntityKind::BuilderBot) {
    fault("builder bot id is not a builder bot");
  }
}

// Needs check_builder_bot to have passed, since the lookup result is dereferenced and read as a
// BuilderBot unchecked.
void place_building(Game& game, std::uint32_t builder_id, Entity entity) {
  const Entity& placed = game.insert_entity(std::move(entity));
  UnitState& builder_turn = std::get<BuilderBot>(*game.get_entity(builder_id)).unit;
  // Adds one to what is there: a cooldown of 0 becomes 1, and the record gets the raised value.
  ++builder_turn.action_cooldown;
  game.recorder.append(
      event::ActionCooldown{.id = builder_id, .action_cooldown = builder_turn.action_cooldown});
  // The builder's cooldown is recorded before the new entity, the reverse of the order for a
  // spawn.
  game.recorder.append(event::EntitySnapshot{.entity = placed, .id = entity_common(placed).id});
}

}  // namespace orlix
