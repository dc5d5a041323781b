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
#include "game_map/environment_row.h"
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
  // The id that take_next_id will hand out, without taking it.
  std::uint32_t upcoming_id() const { return static_cast<std::uint32_t>(next_id) + 1; }
  TeamResources& team_resources(Team team) { return resources_[team_index(team)]; }
  const TeamResources& team_resources(Team team) const { return resources_[team_index(team)]; }
  const std::array<TeamResources, 2>& all_team_resources() const { return resources_; }

  // ---- The indexes, read-only ----
  const std::unordered_map<std::uint32_t, Entity>& entities() const { return entities_; }
  const std::vector<std::uint32_t>& unit_order() const { return unit_order_; }  // turn order
  const std::vector<std::uint32_t>& harvesters() const { return harvesters_; }  // in order of building

  // ---- Changes: the only writers of the indexes ----
  // The tiles' references, the entity table, the unit order, the harvester
  // list and the cost scales change only here, all together, so that every
  // rule leaves them in step. Each primitive checks its preconditions before
  // its first change: a fault leaves the game as it was. Fields that no index
  // mirrors (hp, cooldowns, stacks, ammunition) are changed in place through
  // get_entity.

  // Puts a new entity on the game: its tile slot (a core: the nine tiles of
  // its footprint, taking over those it shares with an earlier core), the
  // entity table, the unit order or the harvester list, and the kind's step
  // of its team's cost scale. The id must be unused, the tiles on the grid
  // and the slots free.
  const Entity& insert_entity(Entity entity);
  // Takes an entity out together with every reference to it: its tile slot
  // (a core's shared tile passes to the next core that covers it), every
  // occurrence in the unit order and the harvester list, and the kind's step
  // of its team's cost scale.
  void erase_entity(std::uint32_t id);
  // Moves builder bot `id` to `to`: both tiles' bot slots and its position.
  // Its own tile must name it and `to` must lie on the grid with no bot on it.
  void move_bot(std::uint32_t id, Pos to);
  // Reverses the turn order in place (a match set-up switch); the same units
  // stay in it.
  void reverse_unit_order();

  // ---- Data ----
  GameMap game_map;  // tile references change only through the primitives
  ReplayRecorder recorder;
  std::unordered_map<Edge, std::int32_t, EdgeHash> last_moved;  // round of the last move
  GameRng rng;
  std::optional<std::string> resign_message;
  std::int32_t round = 0;    // completed rounds
  std::int32_t next_id = 0;  // the last id handed out
  std::optional<Team> resigned_team;

  // Called after every primitive when set; the rules tests install
  // check_invariants here. One per process, so that it also reaches games
  // that the code under test copies or makes itself.
  using ChangeHook = void (*)(const Game&);
  static void set_change_hook(ChangeHook hook) { change_hook_ = hook; }

 private:
  friend class IndexSurgery;  // tests that build a broken state on purpose

  // A shared core tile belongs to the living core with the highest id that
  // covers it, other than `other_than`.
  std::optional<std::uint32_t> covering_core(Pos pos, std::uint32_t other_than) const;
  void after_change() const {
    if (change_hook_ != nullptr) change_hook_(*this);
  }

  std::unordered_map<std::uint32_t, Entity> entities_;
  std::vector<std::uint32_t> unit_order_;
  std::array<std::int32_t, 2> unit_counts_{};  // units of each team in unit_order_, kept beside it
  std::vector<std::uint32_t> harvesters_;
  std::array<TeamResources, 2> resources_;  // indexed by team
  static inline ChangeHook change_hook_ = nullptr;
};

// Builds the state of a new match. `tiles` are rows of ground (index y, then
// x); the width is the length of the first row and longer rows are cut to it.
// The cores take ids 1..n in list order. A short row or a core footprint
// leaving the grid is an internal fault and no game is made.
Game new_game(const std::vector<EnvironmentRow>& tiles, const std::vector<MapCore>& cores,
              std::uint64_t seed, bool strip_mode);

}  // namespace orlix
