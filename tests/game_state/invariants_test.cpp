/*
 * Checks that check_invariants accepts games changed through the ordinary operations and names the
 * exact fault when the tiles, entity map, unit order, harvester list or team totals disagree. The
 * fixture builds a sound game and pauses the automatic check, so the tests can break a copy and
 * call the check themselves. The last test leaves the hook on and shows that it runs by itself.
 */
#include "game/invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/build/build.h"
#include "game/removal.h"
#include "support/fault_text.h"
#include "support/game_fixture.h"
#include "support/index_surgery.h"

namespace orlix {
namespace {

using testing::fault_text;
using testing::open_rows;
using testing::place;

// Cores of A at (2, 2) and B at (7, 2); a bot, a road and a harvester of A.
class Invariants : public ::testing::Test {
 protected:
  // Members are built in declaration order: the game first, then the three entities placed in it,
  // and the pause only once they stand.
  Game game = testing::game_with_turn(open_rows(10, 8), {{2, 2, Team::A}, {7, 2, Team::B}});
  std::uint32_t bot = place(game, Team::A, {5, 6}, BuilderBot{});
  std::uint32_t road = place(game, Team::A, {6, 6}, Road{});
  std::uint32_t harvester = place(game, Team::A, {1, 6}, Harvester{});
  testing::HookPause pause;  // the states below are broken on purpose
};

// Builds, spawns, marks and destroys, a core included, then checks once at the end, because the
// hook is paused here.
TEST_F(Invariants, HoldForAGameThatChangedOnlyThroughTheRules) {
  const auto road_b = build_road(game, bot, 5, 6);
  spawn_builder_bot(game, 2, 7, 5);
  set_marker(game, Team::B, 0, 0, 4);
  destroy_entity(game, road_b);
  destroy_entity(game, 1);
  EXPECT_EQ(fault_text([&] { check_invariants(game); }), "no fault");
}

TEST_F(Invariants, EachCorruptedIndexIsNamed) {
  const std::string b = std::to_string(bot);
  const std::string r = std::to_string(road);
  const std::string h = std::to_string(harvester);
  // Each case damages one thing and gives the full text expected. The texts, with their ids and
  // unit counts, are put together from the sound game before any case runs.
  const struct {
    std::function<void(Game&)> corrupt;
    std::string text;
  } cases[] = {
      {[](Game& g) { g.tile_at(0, 7).building = 999; },
       "invariant broken: tile Pos { x: 0, y: 7 } names missing building 999"},
      {[&](Game& g) { IndexSurgery::entities(g).erase(road); },
       "invariant broken: tile Pos { x: 6, y: 6 } names missing building " + r},
      {[&](Game& g) { g.tile_at(0, 7).building = bot; },
       "invariant broken: tile Pos { x: 0, y: 7 } names builder bot " + b + " as its building"},
      {[&](Game& g) { g.tile_at(0, 7).building = road; },
       "invariant broken: tile Pos { x: 0, y: 7 } names building " + r + ", which stands elsewhere"},
      {[&](Game& g) { g.tile_at(0, 7).builder_bot = road; },
       "invariant broken: tile Pos { x: 0, y: 7 } names " + r +
           " as its builder bot, which is not one standing there"},
      {[&](Game& g) { g.tile_at(5, 6).builder_bot.reset(); },
       "invariant broken: entity " + b + " is not on its tile Pos { x: 5, y: 6 }"},
      {[](Game& g) { g.tile_at(3, 3).building.reset(); },
       "invariant broken: core 1 is missing from its footprint"},
      {[&](Game& g) { g.next_id = static_cast<std::int32_t>(harvester) - 1; },
       "invariant broken: entity " + h + " has an id that was never handed out"},
      {[](Game& g) { IndexSurgery::unit_order(g).push_back(1); },
       "invariant broken: unit_order holds 1 twice"},
      {[&](Game& g) { IndexSurgery::unit_order(g).push_back(road); },
       "invariant broken: unit_order holds " + r + ", which is not a living member"},
      {[&](Game& g) { std::erase(IndexSurgery::unit_order(g), bot); },
       "invariant broken: unit_order lacks " + b},
      {[](Game& g) { IndexSurgery::harvesters(g).clear(); },
       "invariant broken: harvesters lacks " + h},
      {[](Game& g) { IndexSurgery::harvesters(g).push_back(77); },
       "invariant broken: harvesters holds 77, which is not a living member"},
      {[](Game& g) { ++IndexSurgery::unit_counts(g)[0]; },
       "invariant broken: team A counts " + std::to_string(game.unit_count(Team::A) + 1) +
           " units but the unit order holds " + std::to_string(game.unit_count(Team::A))},
      {[](Game& g) { g.team_resources(Team::B).cost_scale = -5; },
       "invariant broken: team B has cost scale -5"},
      {[](Game& g) { g.team_resources(Team::A).axionite_collected = -1; },
       "invariant broken: team A has a negative collected total"},
  };
  for (const auto& c : cases) {
    // Works on a copy, so the fixture's game stays sound and no damage carries over to the next
    // case.
    Game broken = game;
    c.corrupt(broken);
    EXPECT_EQ(fault_text([&] { check_invariants(broken); }), c.text);
  }
}

// Centres at x = 2 and x = 4 put tile (3, 2) in both footprints. A tile names one building, so the
// check lets core 1 miss it as long as core 2 holds it.
TEST_F(Invariants, AllowASharedTileHeldByTheLaterOfTwoOverlappingCores) {
  Game overlapping = new_game(open_rows(8, 5), {{2, 2, Team::A}, {4, 2, Team::B}}, 1, false);
  EXPECT_EQ(fault_text([&] { check_invariants(overlapping); }), "no fault");
  overlapping.tile_at(3, 2).building = 1;  // the earlier core over the later one
  EXPECT_EQ(fault_text([&] { check_invariants(overlapping); }),
            "invariant broken: core 2 is missing from its footprint");
}

// Uses no fixture and so no pause: the hook stays active while the road is placed.
TEST(InvariantHook, RunsAfterEveryPrimitive) {
  // The rules suites install the hook for every test; a primitive that meets
  // a broken index reports it at once.
  Game game = testing::game_with_turn(open_rows(10, 8), {{2, 2, Team::A}, {7, 2, Team::B}});
  // This tile is far from the road at (5, 5); the fault shows that the check covers the whole game
  // and not just the tile being changed.
  game.tile_at(0, 7).building = 999;
  EXPECT_EQ(fault_text([&] { place(game, Team::A, {5, 5}, Road{}); }),
            "invariant broken: tile Pos { x: 0, y: 7 } names missing building 999");
}

}  // namespace
}  // namespace orlix
