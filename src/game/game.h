#pragma once
// The state of one match and the small lookups that the rules and the
// Controller share.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/entity.h"
#include "game/rng.h"
#include "game/rule_failure.h"
#include "game/team_resources.h"
#include "game_map/game_map.h"
#include "game_map/values.h"
#include "replay/recorder/recorder.h"

namespace orlix {

inline constexpr std::int32_t kStartingTitanium = 500;
inline constexpr std::int32_t kCoreHp = 500;

// A building-to-building link of the resource distribution.
struct Edge {
  Pos source;
  Pos sink;

  friend bool operator==(const Edge&, const Edge&) = default;
};

struct EdgeHash {
  std::size_t operator()(const Edge& edge) const noexcept {
    const PosHash hash;
    return hash(edge.source) * 31 ^ hash(edge.sink);
  }
};

class Game {
 public:
  Game(GameMap game_map, ReplayRecorder recorder, std::uint64_t seed);

  // ---- Tiles ----
  // The tile at (x, y); off the grid it is an internal fault.
  Tile& tile_at(std::int32_t x, std::int32_t y);
  const Tile& tile_at(std::int32_t x, std::int32_t y) const;
  // The tile, or the rule failure "Position out of bounds".
  RuleResult<const Tile*> tile_ref(std::int32_t x, std::int32_t y) const;
  // Whether a builder bot of `team` may step onto the tile.
  bool tile_is_passable(const Tile& tile, Team team) const;
  // False off the grid, otherwise tile_is_passable.
  bool is_passable_at(std::int32_t x, std::int32_t y, Team team) const;

  // ---- Entities ----
  Entity* get_entity(std::uint32_t id);
  const Entity* get_entity(std::uint32_t id) const;
  // The builder bot, or the rule failure "Unit is not a builder bot".
  RuleResult<BuilderBot*> builder_bot_ref(std::uint32_t id);
  bool entity_on_team(std::uint32_t id, Team team) const;
  // The ids on the tile, building first, then builder bot, kept where
  // `keep(id)` holds.
  template <typename Predicate>
  std::vector<std::uint32_t> tile_ids_matching(const Tile& tile, Predicate keep) const {
    std::vector<std::uint32_t> ids;
    if (tile.building && keep(*tile.building)) ids.push_back(*tile.building);
    if (tile.builder_bot && keep(*tile.builder_bot)) ids.push_back(*tile.builder_bot);
    return ids;
  }
  // Units of the team in the unit order (cores, builder bots and turrets).
  std::int32_t unit_count(Team team) const;

  // ---- Ids and teams ----
  // Hands out the next entity or stack id; ids are never reused.
  std::uint32_t take_next_id();
  TeamResources& team_resources(Team team) { return resources[team_index(team)]; }
  const TeamResources& team_resources(Team team) const { return resources[team_index(team)]; }

  // ---- Data ----
  GameMap game_map;
  ReplayRecorder recorder;
  std::unordered_map<std::uint32_t, Entity> entities;
  std::unordered_map<Edge, std::int32_t, EdgeHash> last_moved;  // round of the last move
  GameRng rng;
  std::vector<std::uint32_t> unit_order;  // turn order
  std::vector<std::uint32_t> harvesters;  // in order of building
  std::optional<std::string> resign_message;
  std::array<TeamResources, 2> resources;  // indexed by team
  std::int32_t round = 0;                  // completed rounds
  std::int32_t next_id = 0;                // the last id handed out
  std::optional<Team> resigned_team;
};

// Builds the state of a new match. `tiles` are rows of ground (index y, then
// x); the width is the length of the first row and longer rows are cut to it.
// The cores take ids 1..n in list order. A short row or a core footprint
// leaving the grid is an internal fault and no game is made.
Game new_game(const std::vector<EnvironmentRow>& tiles, const std::vector<MapCore>& cores,
              std::uint64_t seed, bool strip_mode);

}  // namespace orlix
