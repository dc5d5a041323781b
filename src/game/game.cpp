/*
 * Keeps a match's tile references, entity table, turn order, harvester list, unit counts and cost
 * scales in agreement. insert_entity, erase_entity and move_bot test every precondition, then
 * write all the indexes concerned, and only then call after_change, so that a change hook meets a
 * complete state. Misuse inside the program is thrown as a fault, while tile_ref and
 * builder_bot_ref return rule failures instead. new_game builds the grid first and then puts in
 * each core through insert_entity under a fresh id.
 */
#include "game/game.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/build/cost_table.h"
#include "game/fault.h"

namespace orlix {

Game::Game(GameMap map, ReplayRecorder event_log, std::uint64_t seed)
    : game_map(std::move(map)), recorder(std::move(event_log)), rng(seed) {
  // Both teams start with 500 titanium; the other fields keep the defaults of TeamResources.
  for (auto& team : resources_) team = TeamResources{.titanium = kStartingTitanium};
}

// ---- Tiles ----

Tile& Game::tile_at(std::int32_t x, std::int32_t y) {
  if (!game_map.in_bounds(x, y)) fault("position out of bounds: {}", Pos{x, y});
  return game_map.at({x, y});
}

const Tile& Game::tile_at(std::int32_t x, std::int32_t y) const {
  // The non-const overload changes nothing itself and its reference goes out as const again, so
  // one bounds check serves both.
  return const_cast<Game*>(this)->tile_at(x, y);
}

RuleResult<const Tile*> Game::tile_ref(std::int32_t x, std::int32_t y) const {
  if (!game_map.in_bounds(x, y)) return rule_failure("Position out of bounds");
  return &game_map.at({x, y});
}

bool Game::tile_is_passable(const Tile& tile, Team team) const {
  // A bot of either team blocks the tile, even on a road or on the asking team's own core, so this
  // comes before the building is looked at.
  if (tile.builder_bot) return false;
  if (!tile.building) return false;  // open ground is not walkable
  const Entity* building = get_entity(*tile.building);
  // An id with no entity behind it means that the indexes disagree, so it faults instead of
  // counting as blocked.
  if (building == nullptr) fault("tile building id missing entity {}", *tile.building);
  switch (entity_kind(*building)) {
    // These kinds carry bots of both teams; only the core below compares teams.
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
  const auto found = entities_.find(id);
  // The pointer leads into the table. Adding other entities does not move it, since unordered_map
  // keeps its elements in place, but erasing this entity leaves it dangling.
  return found == entities_.end() ? nullptr : &found->second;
}

const Entity* Game::get_entity(std::uint32_t id) const {
  const auto found = entities_.find(id);
  return found == entities_.end() ? nullptr : &found->second;
}

RuleResult<BuilderBot*> Game::builder_bot_ref(std::uint32_t id) {
  Entity* entity = get_entity(id);
  BuilderBot* bot = entity ? std::get_if<BuilderBot>(entity) : nullptr;
  // An unknown id and an entity of another kind end in the same failure.
  if (bot == nullptr) return rule_failure("Unit is not a builder bot");
  return bot;
}

bool Game::entity_on_team(std::uint32_t id, Team team) const {
  const Entity* entity = get_entity(id);
  return entity != nullptr && entity_common(*entity).team == team;
}

std::int32_t Game::unit_count(Team team) const { return unit_counts_[team_index(team)]; }

// ---- Ids ----

std::uint32_t Game::take_next_id() {
  // next_id starts at 0, so the first id is 1. The addition is unsigned, which avoids signed
  // overflow.
  const std::uint32_t id = static_cast<std::uint32_t>(next_id) + 1;
  next_id = static_cast<std::int32_t>(id);
  return id;
}

// ---- Changes ----

namespace {

bool covers(const EntityCommon& core, Pos pos) {
  // Widened to 64 bits so that the difference cannot overflow. A core at (5, 5) covers (6, 4) but
  // not (7, 5), where x differs by 2.
  return std::abs(std::int64_t{core.x} - pos.x) <= 1 && std::abs(std::int64_t{core.y} - pos.y) <= 1;
}

// The nine footprint positions of a core at `centre`, in footprint order.
std::array<Pos, 9> footprint_of(const GameMap& map, Pos centre, const char* off_grid_text) {
  std::array<Pos, 9> tiles{};
  std::size_t i = 0;
  for (Direction direction : kFootprintDirections) {
    const std::optional<Pos> p = map.neighbour(centre, direction);
    if (!p) fault(off_grid_text);
    tiles[i++] = *p;
  }
  return tiles;
}

}  // namespace

// Scans the turn order but keeps the highest id, so the result is the same after
// reverse_unit_order. With cores 1, 2 and 3 all over a tile, leaving out 3 gives 2; if no other
// core covers it, the result is empty.
std::optional<std::uint32_t> Game::covering_core(Pos pos, std::uint32_t other_than) const {
  std::optional<std::uint32_t> owner;
  for (std::uint32_t id : unit_order_) {
    const Entity* entity = get_entity(id);
    if (entity == nullptr || id == other_than || entity_kind(*entity) != EntityKind::Core) continue;
    if (!covers(entity_common(*entity), pos)) continue;
    if (!owner || id > *owner) owner = id;
  }
  return owner;
}

const Entity& Game::insert_entity(Entity entity) {
  // Copied, because the entity is moved into the table while its id and team are still needed.
  const EntityCommon common = entity_common(entity);
  const EntityKind kind = entity_kind(entity);
  if (entities_.contains(common.id)) fault("entity id already exists {}", common.id);

  // Every check before the first change.
  std::array<Pos, 9> tiles{};
  std::size_t tile_count = 1;
  if (kind == EntityKind::Core) {
    tiles = footprint_of(game_map, common.pos(), "assertion failed: game.game_map.in_bounds(p)");
    tile_count = tiles.size();
    // A later core takes over the tiles it shares with an earlier one.
    for (Pos p : tiles) {
      // Only a living core may be displaced. The new id is written over the old one without
      // comparing them, so cores must come in rising id order, as in new_game, for covering_core
      // to name the same owner.
      const std::optional<std::uint32_t> held = game_map.at(p).building;
      const Entity* other = held ? get_entity(*held) : nullptr;
      if (held && (other == nullptr || entity_kind(*other) != EntityKind::Core)) {
        fault("tile {} already holds building {}", p, *held);
      }
    }
  } else {
    if (!game_map.in_bounds(common.pos())) fault("position out of bounds: {}", common.pos());
    tiles[0] = common.pos();
    const Tile& tile = game_map.at(common.pos());
    // Bots and buildings have separate slots, so one of each can share a tile. Passability is not
    // tested here.
    if (kind == EntityKind::BuilderBot && tile.builder_bot) fault("tile already has builder bot");
    if (kind != EntityKind::BuilderBot && tile.building) {
      fault("tile {} already holds building {}", common.pos(), *tile.building);
    }
  }

  const Entity& placed = entities_.emplace(common.id, std::move(entity)).first->second;
  for (std::size_t i = 0; i < tile_count; ++i) {
    Tile& tile = game_map.at(tiles[i]);
    (kind == EntityKind::BuilderBot ? tile.builder_bot : tile.building) = common.id;
  }
  if (is_unit(kind)) {
    unit_order_.push_back(common.id);
    ++unit_counts_[team_index(common.team)];
  }
  if (kind == EntityKind::Harvester) harvesters_.push_back(common.id);
  // erase_entity subtracts this same step, so adding and then losing an entity brings the scale
  // back.
  team_resources(common.team).cost_scale += cost_of(kind).scale_increment;
  // Called last, because the hook may be check_invariants, which would fault on half-written
  // indexes.
  after_change();
  return placed;
}

void Game::erase_entity(std::uint32_t id) {
  const auto found = entities_.find(id);
  if (found == entities_.end()) fault("unknown entity id {}", id);
  // Copied, since erasing the table entry destroys the entity while its team is still needed.
  const EntityCommon common = entity_common(found->second);
  const EntityKind kind = entity_kind(found->second);

  // Every check before the first change.
  std::array<Pos, 9> tiles{};
  std::size_t tile_count = 1;
  if (kind == EntityKind::Core) {
    tiles = footprint_of(game_map, common.pos(), "assertion failed: self.game_map.in_bounds(p)");
    tile_count = tiles.size();
    // A tile that a later overlapping core took over is not this core's to
    // clear, but it must be that core's.
    for (Pos p : tiles) {
      const Tile& tile = game_map.at(p);
      // The empty slot is tested by itself: when no other core covers the tile, covering_core is
      // empty too, and two empty optionals compare equal, which would let the tile pass.
      if (tile.building != id && (!tile.building || tile.building != covering_core(p, id))) {
        fault("assertion failed: tile.building == Some(id)");
      }
    }
  } else if (kind == EntityKind::BuilderBot) {
    if (!game_map.in_bounds(common.pos())) {
      fault("builder bot position out of bounds: {}", common.pos());
    }
    // An empty slot also compares unequal to the id, so this catches both a missing and a wrong
    // reference.
    if (game_map.at(common.pos()).builder_bot != id) {
      fault("builder bot tile reference mismatch at {}", common.pos());
    }
    tiles[0] = common.pos();
  } else {
    if (!game_map.in_bounds(common.pos())) fault("building position out of bounds: {}", common.pos());
    if (game_map.at(common.pos()).building != id) {
      fault("building tile reference mismatch at {}", common.pos());
    }
    tiles[0] = common.pos();
  }

  entities_.erase(found);
  team_resources(common.team).cost_scale -= cost_of(kind).scale_increment;
  if (is_unit(kind)) {
    std::erase(unit_order_, id);
    --unit_counts_[team_index(common.team)];
  }
  std::erase(harvesters_, id);
  // Core 1 at (5, 5) and core 2 at (7, 5) share the column x = 6. Erasing core 2 hands those three
  // tiles back to core 1; erasing core 1 leaves them alone, because they name core 2.
  for (std::size_t i = 0; i < tile_count; ++i) {
    Tile& tile = game_map.at(tiles[i]);
    if (kind == EntityKind::BuilderBot) {
      tile.builder_bot.reset();
    } else if (tile.building == id) {
      // The core has left the entity table, so a shared tile passes to the
      // next core that covers it; any other building leaves the tile empty
      // (a builder bot standing there stays).
      tile.building = kind == EntityKind::Core ? covering_core(tiles[i], id) : std::nullopt;
    }
  }
  after_change();
}

// Neither distance nor passability is tested here, so a caller bound by them must ask first.
// Moving a bot to its own tile faults, because the bot itself fills the target slot.
void Game::move_bot(std::uint32_t id, Pos to) {
  Entity* entity = get_entity(id);
  if (entity == nullptr) fault("unknown builder bot id {}", id);
  auto* bot = std::get_if<BuilderBot>(entity);
  if (bot == nullptr) fault("id {} is not a builder bot", id);
  const Pos from = bot->common.pos();
  if (!game_map.in_bounds(from)) fault("builder bot position out of bounds: {}", from);
  if (game_map.at(from).builder_bot != id) fault("builder bot tile reference mismatch at {}", from);
  if (!game_map.in_bounds(to)) fault("target position out of bounds: {}", to);
  if (game_map.at(to).builder_bot) fault("target tile already has builder bot");

  game_map.at(from).builder_bot.reset();
  game_map.at(to).builder_bot = id;
  bot->common.x = to.x;
  bot->common.y = to.y;
  after_change();
}

void Game::reverse_unit_order() {
  std::reverse(unit_order_.begin(), unit_order_.end());
  after_change();
}

// ---- Construction ----

namespace {

GameMap grid_from_rows(const std::vector<EnvironmentRow>& rows) {
  const auto height = static_cast<std::int32_t>(rows.size());
  // front() needs at least one row, so an empty list gives a 0 by 0 map.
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
  // Multiplied as size_t, since the product of two int32 values could overflow.
  tiles.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    const EnvironmentRow& row = rows[static_cast<std::size_t>(y)];
    for (std::int32_t x = 0; x < width; ++x) {
      // Stored row by row: on a map 4 wide, (1, 2) lands at index 2 * 4 + 1 = 9.
      tiles.push_back(Tile{.x = x, .y = y, .env = row[static_cast<std::size_t>(x)]});
    }
  }
  return GameMap(width, height, std::move(tiles));
}

}  // namespace

Game new_game(const std::vector<EnvironmentRow>& tiles, const std::vector<MapCore>& cores,
              std::uint64_t seed, bool strip_mode) {
  // The recorder takes the cores here, as insert_entity below records nothing.
  Game game(grid_from_rows(tiles), ReplayRecorder(tiles, cores, strip_mode), seed);

  for (const MapCore& map_core : cores) {
    const std::uint32_t id = game.take_next_id();
    game.insert_entity(Core{.common = {.id = id, .x = map_core.x, .y = map_core.y, .hp = kCoreHp,
                                       .max_hp = kCoreHp, .team = map_core.team}});
  }
  return game;
}

}  // namespace orlix
