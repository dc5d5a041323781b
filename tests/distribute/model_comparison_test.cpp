#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <set>
#include <unordered_map>
#include <variant>
#include <vector>

#include "distribute/round_play.h"
#include "distribute/short_names.h"
#include "game/distribute/distribute.h"
#include "game/distribute/edge_heap.h"
#include "game/distribute/feeding.h"
#include "game/end_of_round.h"
#include "game/fault.h"
#include "game/invariants.h"
#include "support/fault_text.h"
#include "support/game_fixture.h"

namespace orlix {
namespace {

using namespace testing;  // the fixture helpers and the short names

// The distribution written out a second time, step by step, with an ordered
// map of sinks, a hashed out-degree and an ordered set of finished sources.
// It shares only the per-entity operations and the heap, which have tests of
// their own; the order of its pushes, and so of its random draws, is derived
// here independently of the tile-indexed working data of the engine.
class ModelDistribution {
 public:
  explicit ModelDistribution(Game& game) : game_(game) {}

  void run() {
    for (std::int32_t y = 0; y < game_.game_map.height(); ++y) {
      for (std::int32_t x = 0; x < game_.game_map.width(); ++x) scan({x, y});
    }
    for (const auto& [sink, sources] : incoming_) {
      for (Pos source : sources) {
        if (offered_resource(entity_at(source))) offer(source, sink);
      }
    }
    while (!heap_.empty()) transfer(pushed_[heap_.pop().source]);
    for (const auto& [id, entity] : game_.entities()) {
      if (Core* core = std::get_if<Core>(game_.get_entity(id))) credit(*core);
    }
    for (const ResourceMove& move : moves_) game_.last_moved[Edge{move.source, move.sink}] = game_.round;
    if (!moves_.empty()) game_.recorder.append(event::ResourceMoves{moves_});
  }

 private:
  Entity& entity_at(Pos pos) { return *game_.get_entity(*game_.tile_at(pos.x, pos.y).building); }
  bool is_bridge(Pos pos) { return std::holds_alternative<Bridge>(entity_at(pos)); }

  void scan(Pos pos) {
    if (!game_.tile_at(pos.x, pos.y).building) return;
    const Entity& entity = entity_at(pos);
    if (!offered_resource(entity)) done_.insert(pos);
    std::int32_t count = 0;
    for (Pos target : output_targets(entity)) {
      if (!game_.game_map.in_bounds(target) || !game_.tile_at(target.x, target.y).building) continue;
      incoming_[target].push_back(pos);
      ++count;
    }
    out_degree_[pos] = count;
  }

  // Pushes source -> sink when the sink takes what the ready source offers.
  void offer(Pos source, Pos sink) {
    const ResourceType resource = *offered_resource(entity_at(source));
    if (!can_accept(entity_at(sink), resource, source, is_bridge(source))) return;
    std::int32_t priority = 0;
    if (out_degree_.at(source) == 1 && incoming_.at(sink).size() == 1) {
      priority = INT32_MAX;
    } else if (const auto found = game_.last_moved.find(Edge{source, sink}); found != game_.last_moved.end()) {
      priority = -found->second;
    }
    const double key = static_cast<double>(priority) + game_.rng.next_fraction();
    heap_.push({key, static_cast<std::uint32_t>(pushed_.size()), 0});
    pushed_.push_back({source, sink});
  }

  void transfer(Edge edge) {
    if (done_.contains(edge.source)) return;
    Entity& source = entity_at(edge.source);
    Entity& sink = entity_at(edge.sink);
    const std::optional<ResourceType> resource = offered_resource(source);
    if (!resource || !can_accept(sink, *resource, edge.source, is_bridge(edge.source))) return;
    const std::uint32_t id = stack_id_to_send(game_, source);
    receive_resource(sink, id, *resource);
    consume_feed(source);
    moves_.push_back({edge.source, edge.sink, id});
    done_.insert(edge.source);
    const auto upstream = incoming_.find(edge.source);
    if (upstream == incoming_.end()) return;
    const std::vector<Pos> sources = upstream->second;
    for (Pos u : sources) {
      if (done_.contains(u) || !offered_resource(entity_at(u))) continue;
      offer(u, edge.source);
    }
  }

  void credit(Core& core) {
    TeamResources& team = game_.team_resources(core.common.team);
    for (ResourceType resource : core.pending) {
      if (resource == Ti) {
        team.titanium += 10;
        team.titanium_collected += 10;
      } else if (resource == Refined) {
        team.axionite += 10;
        team.axionite_collected += 10;
      }
    }
    core.pending.clear();
  }

  Game& game_;
  std::map<Pos, std::vector<Pos>> incoming_;
  std::unordered_map<Pos, std::int32_t, PosHash> out_degree_;
  std::set<Pos> done_;
  EdgeHeap heap_;  // its `source` is an index into pushed_
  std::vector<Edge> pushed_;
  std::vector<ResourceMove> moves_;
};

constexpr Direction kAll[] = {Direction::North, Direction::East, Direction::South, Direction::West};

// A random dense network on a small grid: every kind of feeder and receiver,
// full and empty, with random histories, so that ties, refills, foundries and
// turrets all come up.
Game random_network(std::uint64_t seed) {
  std::mt19937 draw(static_cast<std::uint32_t>(seed));
  const auto pick = [&](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
  constexpr int kWidth = 14, kHeight = 11;
  std::vector<EnvironmentRow> rows = open_rows(kWidth, kHeight);
  for (auto& row : rows) {
    for (Environment& cell : row) {
      const int roll = pick(10);
      cell = roll == 0 ? Environment::OreTitanium : roll == 1 ? Environment::OreAxionite : Environment::Empty;
    }
  }
  Game game = game_with_turn(rows, {{2, 2, Team::A}, {11, 8, Team::B}}, seed);
  std::uint32_t next_stack = 5000;
  const auto maybe_stack = [&]() -> std::optional<ResourceStack> {
    if (pick(2) == 0) return std::nullopt;
    return stack(next_stack++, static_cast<ResourceType>(pick(3)));
  };
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      if (game.tile_at(x, y).building || pick(8) == 0) continue;
      const Team team = pick(2) ? Team::A : Team::B;
      const Direction d = kAll[pick(4)];
      const Environment env = game.tile_at(x, y).env;
      if (env != Environment::Empty) {
        const ResourceType ore = env == Environment::OreTitanium ? Ti : Raw;
        place(game, team, {x, y}, Harvester{.cooldown = pick(5), .ore = ore});
        continue;
      }
      switch (pick(12)) {
        case 0: case 1: case 2: place(game, team, {x, y}, Conveyor{.stack = maybe_stack(), .direction = d}); break;
        case 3: place(game, team, {x, y}, ArmouredConveyor{.stack = maybe_stack(), .direction = d}); break;
        case 4: case 5: place(game, team, {x, y}, Splitter{.stack = maybe_stack(), .direction = d}); break;
        case 6: {
          const Pos target{x + pick(7) - 3, y + pick(7) - 3};  // sometimes off the map or itself
          place(game, team, {x, y}, Bridge{.target = target, .stack = maybe_stack()});
          break;
        }
        case 7: {
          const int roll = pick(4);
          std::optional<ResourceStack> held;
          if (roll > 0) held = stack(next_stack++, static_cast<ResourceType>(roll - 1));
          place(game, team, {x, y}, Foundry{.stack = held});
          break;
        }
        case 8: place(game, team, {x, y}, Gunner{.ammo = {pick(2) * 4, std::nullopt}, .direction = d}); break;
        case 9: place(game, team, {x, y}, Breach{.direction = d}); break;
        case 10: place(game, team, {x, y}, Road{}); break;
        default: break;  // open ground
      }
    }
  }
  // Histories: some edges moved in earlier rounds, some never.
  game.round = 20;
  for (int i = 0; i < 60; ++i) {
    const Pos source{pick(kWidth), pick(kHeight)};
    const Pos sink = source + step_of(kAll[pick(4)]);
    game.last_moved[Edge{source, sink}] = pick(20);
  }
  return game;
}

// Turrets fire off their ammunition between rounds, as play would, so that
// they keep loading.
void empty_turrets(Game& game) {
  for (const auto& [id, entity] : game.entities()) {
    if (TurretAmmo* ammo = turret_ammo(*game.get_entity(id))) *ammo = {};
  }
}

// Runs one distribution on both games and expects the same moves, stocks,
// ids and edge records, with the engine's indexes intact; returns the moves.
std::vector<ResourceMove> distribute_both(Game& engine, Game& model, std::uint64_t seed, int round) {
  const std::size_t turn = engine.recorder.turns().size() - 1;
  distribute_resources(engine);
  ModelDistribution(model).run();
  const std::vector<ResourceMove> engine_moves = moves_in(engine, turn);
  EXPECT_EQ(engine_moves, moves_in(model, turn)) << "seed " << seed << ", round " << round;
  EXPECT_EQ(engine.all_team_resources(), model.all_team_resources()) << "seed " << seed << ", round " << round;
  EXPECT_EQ(engine.next_id, model.next_id) << "seed " << seed << ", round " << round;
  EXPECT_EQ(engine.last_moved, model.last_moved) << "seed " << seed << ", round " << round;
  EXPECT_EQ(fault_text([&] { check_invariants(engine); }), "no fault") << "seed " << seed << ", round " << round;
  return engine_moves;
}

// The rest of the round on both games; every third round the turrets fire off
// their ammunition, as play would, so that they keep loading.
void finish_round(std::initializer_list<Game*> games, int round) {
  for (Game* game : games) {
    if (round % 3 == 2) empty_turrets(*game);
    end_round_cooldowns(*game);
    ++game->round;
    game->recorder.new_turn();
  }
}

TEST(ModelComparison, EveryMoveAndEveryDrawMatchAStepByStepModel) {
  std::size_t refills = 0;  // moves into a building that sent earlier in the same round
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Game engine = random_network(seed);
    Game model = random_network(seed);
    std::size_t moves = 0;
    for (int round = 0; round < 30; ++round) {
      const std::vector<ResourceMove> engine_moves = distribute_both(engine, model, seed, round);
      if (::testing::Test::HasFailure()) return;
      moves += engine_moves.size();
      std::set<Pos> sent;
      for (const ResourceMove& move : engine_moves) {
        refills += sent.contains(move.sink);
        sent.insert(move.source);
      }
      finish_round({&engine, &model}, round);
    }
    // Both drew the same number of words.
    EXPECT_EQ(engine.rng.next_u64(), model.rng.next_u64()) << "seed " << seed;
    EXPECT_GT(moves, 0u) << "seed " << seed;
  }
  EXPECT_GT(refills, 100u) << "the refill path was hardly taken";
}

// Between rounds, as bots would: one building that is not a core is destroyed
// and another kind put on its tile, so that edges of the old network meet new
// buildings on the same tiles (their last_moved records survive them).
void rebuild_one(Game& game, std::mt19937& draw) {
  std::vector<Pos> buildings;
  for (const Tile& tile : game.game_map.tiles()) {
    const Entity* entity = tile.building ? game.get_entity(*tile.building) : nullptr;
    if (entity != nullptr && entity_kind(*entity) != EntityKind::Core) buildings.push_back(tile.pos());
  }
  if (buildings.empty()) return;
  const Pos pos = buildings[draw() % buildings.size()];
  testing::take_out(game, *game.tile_at(pos.x, pos.y).building);  // free, like place
  const Direction d = kAll[draw() % 4];
  if (draw() % 2 == 0) {
    place(game, Team::A, pos, Splitter{.direction = d});
  } else {
    place(game, Team::B, pos, Conveyor{.direction = d});
  }
}

TEST(ModelComparison, BuildingsReplacedBetweenRoundsKeepEngineAndModelTogether) {
  std::size_t moves = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Game engine = random_network(seed);
    Game model = random_network(seed);
    std::mt19937 engine_draw(static_cast<std::uint32_t>(seed * 7919));
    std::mt19937 model_draw(static_cast<std::uint32_t>(seed * 7919));
    for (int round = 0; round < 30; ++round) {
      moves += distribute_both(engine, model, seed, round).size();
      if (::testing::Test::HasFailure()) return;
      rebuild_one(engine, engine_draw);
      rebuild_one(model, model_draw);
      finish_round({&engine, &model}, round);
    }
    EXPECT_EQ(engine.rng.next_u64(), model.rng.next_u64()) << "seed " << seed;
  }
  EXPECT_GT(moves, 0u);
}

}  // namespace
}  // namespace orlix
