#include "game/game.h"

#include <algorithm>

#include "game/fault.h"

namespace orlix {

Game::Game(GameMap map, ReplayRecorder event_log, std::uint64_t seed)
    : game_map(std::move(map)), recorder(std::move(event_log)), rng(seed) {
  for (auto& team : resources) team = TeamResources{.titanium = kStartingTitanium};
}

// ---- Tiles ----

Tile& Game::tile_at(std::int32_t x, std::int32_t y) {
  if (!game_map.in_bounds(x, y)) fault("position out of bounds: {}", Pos{x, y});
  return game_map.at({x, y});
}

const Tile& Game::tile_at(std::int32_t x, std::int32_t y) const {
  return const_cast<Game*>(this)->tile_at(x, y);
}

RuleResult<const Tile*> Game::tile_ref(std::int32_t x, std::int32_t y) const {
  if (!game_map.in_bounds(x, y)) return rule_failure("Position out of bounds");
  return &game_map.at({x, y});
}

bool Game::tile_is_passable(const Tile& tile, Team team) const {
  if (tile.builder_bot) return false;
  if (!tile.building) return false;  // open ground is not walkable
  const Entity* building = get_entity(*tile.building);
  if (building == nullptr) fault("tile building id missing entity {}", *tile.building);
  switch (entity_kind(*building)) {
    case EntityKind::Conveyor:
    case EntityKind::Splitter:
    case EntityKind::ArmouredConveyor:
    case EntityKind::Bridge:
    case EntityKind::Road:
      return true;
    case EntityKind::Core:
      return entity_common(*building).team == team;
    default:
      return false;
  }
}

bool Game::is_passable_at(std::int32_t x, std::int32_t y, Team team) const {
  if (!game_map.in_bounds(x, y)) return false;
  return tile_is_passable(game_map.at({x, y}), team);
}

// ---- Entities ----

Entity* Game::get_entity(std::uint32_t id) {
  const auto found = entities.find(id);
  return found == entities.end() ? nullptr : &found->second;
}

const Entity* Game::get_entity(std::uint32_t id) const {
  const auto found = entities.find(id);
  return found == entities.end() ? nullptr : &found->second;
}

RuleResult<BuilderBot*> Game::builder_bot_ref(std::uint32_t id) {
  Entity* entity = get_entity(id);
  BuilderBot* bot = entity ? std::get_if<BuilderBot>(entity) : nullptr;
  if (bot == nullptr) return rule_failure("Unit is not a builder bot");
  return bot;
}

bool Game::entity_on_team(std::uint32_t id, Team team) const {
  const Entity* entity = get_entity(id);
  return entity != nullptr && entity_common(*entity).team == team;
}

std::int32_t Game::unit_count(Team team) const {
  return static_cast<std::int32_t>(std::count_if(
      unit_order.begin(), unit_order.end(), [&](std::uint32_t id) { return entity_on_team(id, team); }));
}

// ---- Ids ----

std::uint32_t Game::take_next_id() {
  const std::uint32_t id = static_cast<std::uint32_t>(next_id) + 1;
  next_id = static_cast<std::int32_t>(id);
  return id;
}

// ---- Construction ----

namespace {

GameMap grid_from_rows(const std::vector<EnvironmentRow>& rows) {
  const auto height = static_cast<std::int32_t>(rows.size());
  const auto width = rows.empty() ? 0 : static_cast<std::int32_t>(rows.front().size());
  // Every row is checked before the grid is sized: a few bytes of map file can
  // promise a first row far wider than the rows that follow.
  for (std::int32_t y = 0; y < height; ++y) {
    const std::size_t length = rows[static_cast<std::size_t>(y)].size();
    if (length < static_cast<std::size_t>(width)) {
      fault("index out of range: row {} has {} tiles, fewer than the map width {}", y, length,
            width);
    }
  }
  std::vector<Tile> tiles;
  tiles.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    const EnvironmentRow& row = rows[static_cast<std::size_t>(y)];
    for (std::int32_t x = 0; x < width; ++x) {
      tiles.push_back(Tile{.x = x, .y = y, .env = row[static_cast<std::size_t>(x)]});
    }
  }
  return GameMap(width, height, std::move(tiles));
}

}  // namespace

Game new_game(const std::vector<EnvironmentRow>& tiles, const std::vector<MapCore>& cores,
              std::uint64_t seed, bool strip_mode) {
  Game game(grid_from_rows(tiles), ReplayRecorder(tiles, cores, strip_mode), seed);

  std::uint32_t id = 0;
  for (const MapCore& map_core : cores) {
    ++id;
    game.entities.emplace(
        id, Core{.common = {.id = id, .x = map_core.x, .y = map_core.y, .hp = kCoreHp,
                            .max_hp = kCoreHp, .team = map_core.team}});
    game.unit_order.push_back(id);
    // A later core whose footprint overlaps an earlier one takes over the
    // shared tiles.
    for (Direction direction : kFootprintDirections) {
      const std::optional<Pos> p = game.game_map.neighbour({map_core.x, map_core.y}, direction);
      if (!p) fault("assertion failed: game.game_map.in_bounds(p)");
      game.game_map.at(*p).building = id;
    }
  }
  game.next_id = static_cast<std::int32_t>(cores.size());
  return game;
}

}  // namespace orlix
