#include "game/removal.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/build/cost_table.h"
#include "game/fault.h"

namespace orlix {

namespace {

bool covers(const Core& core, Pos pos) {
  return std::abs(std::int64_t{core.common.x} - pos.x) <= 1 &&
         std::abs(std::int64_t{core.common.y} - pos.y) <= 1;
}

// Map cores may overlap; a shared tile belongs to the living core with the
// highest id that covers it, the one that new_game left standing there.
std::optional<std::uint32_t> covering_core(const Game& game, Pos pos, std::uint32_t other_than) {
  std::optional<std::uint32_t> owner;
  for (std::uint32_t id : game.unit_order) {
    const Entity* entity = game.get_entity(id);
    const Core* core = entity ? std::get_if<Core>(entity) : nullptr;
    if (core == nullptr || id == other_than || !covers(*core, pos)) continue;
    if (!owner || id > *owner) owner = id;
  }
  return owner;
}

// The nine footprint tiles of a core, checked before anything changes so that
// a fault leaves the game as it was. A tile that a later overlapping core
// took over is not this core's to clear.
std::array<Tile*, 9> core_tiles(Game& game, const Core& core) {
  std::array<Tile*, 9> tiles{};
  std::size_t i = 0;
  for (Direction direction : kFootprintDirections) {
    const std::optional<Pos> p = game.game_map.neighbour(core.common.pos(), direction);
    if (!p) fault("assertion failed: self.game_map.in_bounds(p)");
    Tile& tile = game.game_map.at(*p);
    const bool own = tile.building == core.common.id;
    if (!own &&
        (!tile.building || tile.building != covering_core(game, tile.pos(), core.common.id))) {
      fault("assertion failed: tile.building == Some(id)");
    }
    tiles[i++] = &tile;
  }
  return tiles;
}

}  // namespace

void destroy_entity(Game& game, std::uint32_t id) {
  const Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown unit id {}", id);
  if (entity_kind(*entity) == EntityKind::BuilderBot) {
    remove_builder_bot(game, id);
  } else {
    remove_building(game, id);
  }
}

void remove_building(Game& game, std::uint32_t id) {
  const auto found = game.entities.find(id);
  if (found == game.entities.end()) fault("unknown building id {}", id);
  const EntityKind kind = entity_kind(found->second);
  if (kind == EntityKind::BuilderBot) fault("id {} is not a building", id);
  const EntityCommon common = entity_common(found->second);

  // Every check comes before the first change.
  std::array<Tile*, 9> footprint{};
  Tile* tile = nullptr;
  if (const Core* core = std::get_if<Core>(&found->second)) {
    footprint = core_tiles(game, *core);
  } else {
    if (!game.game_map.in_bounds(common.pos())) {
      fault("building position out of bounds: {}", common.pos());
    }
    tile = &game.game_map.at(common.pos());
  }

  game.entities.erase(found);
  game.team_resources(common.team).cost_scale -= cost_of(kind).scale_increment;
  if (is_unit(kind)) std::erase(game.unit_order, id);
  if (kind == EntityKind::Harvester) std::erase(game.harvesters, id);
  if (tile != nullptr) {
    tile->building.reset();  // a builder bot standing here stays
  } else {
    // Runs after the core left the entity table, so a shared tile passes to
    // the next core that covers it.
    for (Tile* core_tile : footprint) {
      if (core_tile->building == id)
        core_tile->building = covering_core(game, core_tile->pos(), id);
    }
  }
  game.recorder.append(event::Remove{.id = id});
}

void remove_builder_bot(Game& game, std::uint32_t id) {
  const auto found = game.entities.find(id);
  if (found == game.entities.end()) fault("unknown builder bot id {}", id);
  const BuilderBot* bot = std::get_if<BuilderBot>(&found->second);
  if (bot == nullptr) fault("id {} is not a builder bot", id);
  const EntityCommon common = bot->common;
  if (!game.game_map.in_bounds(common.pos())) {
    fault("builder bot position out of bounds: {}", common.pos());
  }
  Tile& tile = game.game_map.at(common.pos());
  if (tile.builder_bot != id) fault("builder bot tile reference mismatch at {}", common.pos());

  game.entities.erase(found);
  game.team_resources(common.team).cost_scale -= cost_of(EntityKind::BuilderBot).scale_increment;
  tile.builder_bot.reset();
  std::erase(game.unit_order, id);
  game.recorder.append(event::Remove{.id = id});
}

}  // namespace orlix
