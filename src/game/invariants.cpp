/*
 * Checks the indexes of a game against each other and throws a fault at the first mismatch,
 * changing nothing. References are followed both ways: from each tile to the entity it names, then
 * from each entity back to its tiles, since either pass alone would miss a dangling id or an
 * entity that no tile names. The unit order and harvester list are then compared with the entity
 * table, and last come the team counters, which rely on the unit order having passed.
 */
#include "game/invariants.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "game/fault.h"

namespace orlix {

namespace {

bool covers(const EntityCommon& common, EntityKind kind, Pos pos) {
  if (kind != EntityKind::Core) return common.pos() == pos;
  // Widened to 64 bits so that extreme coordinates cannot overflow the subtraction.
  return std::abs(std::int64_t{common.x} - pos.x) <= 1 &&
         std::abs(std::int64_t{common.y} - pos.y) <= 1;
}

void check_tile(const Game& game, const Tile& tile) {
  if (tile.building) {
    const Entity* building = game.get_entity(*tile.building);
    if (building == nullptr) {
      fault("invariant broken: tile {} names missing building {}", tile.pos(), *tile.building);
    }
    const EntityKind kind = entity_kind(*building);
    // Tested apart from the position, because a bot standing on this very tile would pass the
    // covers check below.
    if (kind == EntityKind::BuilderBot) {
      fault("invariant broken: tile {} names builder bot {} as its building", tile.pos(),
            *tile.building);
    }
    if (!covers(entity_common(*building), kind, tile.pos())) {
      fault("invariant broken: tile {} names building {}, which stands elsewhere", tile.pos(),
            *tile.building);
    }
  }
  if (tile.builder_bot) {
    const Entity* bot = game.get_entity(*tile.builder_bot);
    if (bot == nullptr) {
      fault("invariant broken: tile {} names missing builder bot {}", tile.pos(), *tile.builder_bot);
    }
    if (entity_kind(*bot) != EntityKind::BuilderBot || entity_common(*bot).pos() != tile.pos()) {
      fault("invariant broken: tile {} names {} as its builder bot, which is not one standing there",
            tile.pos(), *tile.builder_bot);
    }
  }
}

// A core's tile holds the core itself or a later core that overlaps it.
bool holds_core(const Game& game, const Tile& tile, const EntityCommon& core) {
  // An empty slot compares unequal to the id and then fails below as well, since no other entity
  // is found.
  if (tile.building == core.id) return true;
  const Entity* other = tile.building ? game.get_entity(*tile.building) : nullptr;
  // Whether the other core really covers this tile is not asked here: check_tile has already
  // settled that for the whole map.
  return other != nullptr && entity_kind(*other) == EntityKind::Core && *tile.building > core.id;
}

void check_entity(const Game& game, std::uint32_t key, const Entity& entity) {
  const EntityCommon& common = entity_common(entity);
  const EntityKind kind = entity_kind(entity);
  if (common.id != key) fault("invariant broken: entity {} is stored under id {}", common.id, key);
  // upcoming_id() - 1 is the last id handed out. After two calls of take_next_id, ids 1 and 2
  // pass, while 0 and 3 fault.
  if (common.id == 0 || common.id > game.upcoming_id() - 1) {
    fault("invariant broken: entity {} has an id that was never handed out", common.id);
  }
  if (kind == EntityKind::Core) {
    for (Direction direction : kFootprintDirections) {
      const std::optional<Pos> p = game.game_map.neighbour(common.pos(), direction);
      if (!p || !holds_core(game, game.game_map.at(*p), common)) {
        fault("invariant broken: core {} is missing from its footprint", common.id);
      }
    }
    // A core skips the single-slot test below, because a later core may hold even its centre tile.
    return;
  }
  const Tile* tile = game.game_map.in_bounds(common.pos()) ? &game.game_map.at(common.pos()) : nullptr;
  // Off the grid the slot counts as empty, so a bad position, an empty slot and a foreign id all
  // end in the same fault.
  const std::optional<std::uint32_t> slot =
      tile == nullptr ? std::nullopt : kind == EntityKind::BuilderBot ? tile->builder_bot : tile->building;
  if (slot != common.id) {
    fault("invariant broken: entity {} is not on its tile {}", common.id, common.pos());
  }
}

// `listed` holds each entity for which `belongs` holds exactly once, and
// nothing else.
template <typename Belongs>
void check_list(const Game& game, const std::vector<std::uint32_t>& listed, const char* name,
                Belongs belongs) {
  std::unordered_set<std::uint32_t> seen;
  for (std::uint32_t id : listed) {
    const Entity* entity = game.get_entity(id);
    // Catches ids left behind after an erase as well as living entities of the wrong kind.
    if (entity == nullptr || !belongs(*entity)) {
      fault("invariant broken: {} holds {}, which is not a living member", std::string_view(name), id);
    }
    if (!seen.insert(id).second) fault("invariant broken: {} holds {} twice", std::string_view(name), id);
  }
  // The other direction: the loop above cannot notice a member that was never listed.
  for (const auto& [id, entity] : game.entities()) {
    if (belongs(entity) && !seen.contains(id)) {
      fault("invariant broken: {} lacks {}", std::string_view(name), id);
    }
  }
}

void check_team(const Game& game, Team team) {
  const TeamResources& resources = game.team_resources(team);
  if (resources.titanium_collected < 0 || resources.axionite_collected < 0) {
    fault("invariant broken: team {} has a negative collected total", team);
  }
  if (resources.cost_scale < 0) {
    fault("invariant broken: team {} has cost scale {}", team, resources.cost_scale);
  }
  // Recounts from the unit order to test the stored count, which insert_entity and erase_entity
  // adjust by one at a time.
  const auto ordered = std::count_if(game.unit_order().begin(), game.unit_order().end(),
                                     [&](std::uint32_t id) { return game.entity_on_team(id, team); });
  if (game.unit_count(team) != ordered) {
    fault("invariant broken: team {} counts {} units but the unit order holds {}", team, game.unit_count(team),
          static_cast<std::int32_t>(ordered));
  }
}

}  // namespace

// The order matters: holds_core relies on the tile pass, and the recount in check_team on a unit
// order without strays or repeats.
void check_invariants(const Game& game) {
  for (const Tile& tile : game.game_map.tiles()) check_tile(game, tile);
  for (const auto& [id, entity] : game.entities()) check_entity(game, id, entity);
  // The same is_unit test decides in insert_entity what enters the unit order, so the two cannot
  // drift apart.
  check_list(game, game.unit_order(), "unit_order",
             [](const Entity& entity) { return is_unit(entity_kind(entity)); });
  check_list(game, game.harvesters(), "harvesters",
             [](const Entity& entity) { return entity_kind(entity) == EntityKind::Harvester; });
  check_team(game, Team::A);
  check_team(game, Team::B);
}

}  // namespace orlix
