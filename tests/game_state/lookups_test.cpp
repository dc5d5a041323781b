/*
 * Checks the read side of the game state: bounds-checked tile access, lookups that hand back an
 * error value, passability, unit counting, team filters and the per-entity accessors, plus
 * direction steps and position ordering. The fixture builds a game with two cores, and the tests
 * add entities through place before asking their questions. Two tests break the state on purpose:
 * a building id without an entity must fault, while a unit order entry without one is skipped.
 */
#include <gtest/gtest.h>

#include "game/fault.h"
#include "game/game.h"
#include "support/game_fixture.h"
#include "support/index_surgery.h"

namespace orlix {
namespace {

using testing::open_rows;
using testing::place;

// GoogleTest builds a new fixture object for each test, so entities placed in one test never reach
// another. Each core covers the 3 by 3 tiles around its centre: A holds x 1 to 3 and B holds x 6
// to 8, both on y 1 to 3.
class Lookups : public ::testing::Test {
 protected:
  // Team A's core at (2, 2), team B's at (7, 2).
  Game game = testing::game_with_turn(open_rows(12, 8), {{2, 2, Team::A}, {7, 2, Team::B}});
};

TEST_F(Lookups, TileAtOutsideTheGridFaultsWithThePosition) {
  // (11, 7) is the last tile of the 12 by 8 grid, so x 12 below is the first column outside.
  EXPECT_EQ(game.tile_at(11, 7).pos(), (Pos{11, 7}));
  try {
    game.tile_at(12, 0);
    FAIL();
  } catch (const InternalFault& error) {
    EXPECT_STREQ(error.what(), "position out of bounds: Pos { x: 12, y: 0 }");
  }
  EXPECT_THROW(game.tile_at(0, -1), InternalFault);
}

TEST_F(Lookups, RuleFailuresComeBackAsValues) {
  // tile_ref refuses the same positions as tile_at but reports them in its result instead of
  // throwing, so a caller must test the result before using it.
  const auto off_map = game.tile_ref(-1, 0);
  ASSERT_FALSE(off_map);
  EXPECT_EQ(off_map.error().message, "Position out of bounds");
  ASSERT_TRUE(game.tile_ref(0, 0));
  EXPECT_EQ((*game.tile_ref(3, 4))->pos(), (Pos{3, 4}));

  // A wrong kind and an unknown id give the same message, so the text does not tell a caller which
  // of the two it was.
  for (std::uint32_t not_a_bot : {1u, 99u}) {  // a core, and a missing id
    const auto ref = game.builder_bot_ref(not_a_bot);
    ASSERT_FALSE(ref);
    EXPECT_EQ(ref.error().message, "Unit is not a builder bot");
  }
  const std::uint32_t bot = place(game, Team::A, {5, 5}, BuilderBot{});
  ASSERT_TRUE(game.builder_bot_ref(bot));
  EXPECT_EQ((*game.builder_bot_ref(bot))->common.id, bot);
}

// Passability needs a walkable building or the asking team's own core. Bare ground is refused, and
// positions off the grid give false rather than a fault.
TEST_F(Lookups, PassabilityByWhatStandsOnTheTile) {
  // Ownership does not matter for the walkable kinds: roads, conveyors, armoured conveyors and
  // bridges of team B let team A through. The blocking kinds are listed as team A's own, so a
  // false there comes from the kind and not from an enemy owner.
  const struct {
    Entity building;
    Team owner;
    bool passable_for_a;
  } cases[] = {
      {Road{}, Team::A, true},
      {Road{}, Team::B, true},
      {Conveyor{}, Team::B, true},
      {Splitter{}, Team::A, true},
      {ArmouredConveyor{}, Team::B, true},
      {Bridge{}, Team::B, true},
      {Marker{}, Team::A, false},
      {Harvester{}, Team::A, false},
      {Foundry{}, Team::A, false},
      {Barrier{}, Team::A, false},
      {Gunner{}, Team::A, false},
      {Sentinel{}, Team::A, false},
      {Breach{}, Team::A, false},
      {Launcher{}, Team::A, false},
  };
  int x = 0;
  for (const auto& c : cases) {
    // Braced initialisers run left to right, so y sees x after the increment. The twelfth case has
    // x at 12 and lands on (11, 6), the thirteenth has x at 13 and lands on (0, 7). Each case thus
    // gets its own tile, clear of both cores.
    const Pos pos{x++ % 12, 6 + (x > 12)};
    const std::uint32_t id =
        std::visit([&](auto fields) { return place(game, c.owner, pos, fields); }, c.building);
    EXPECT_EQ(game.tile_is_passable(game.tile_at(pos.x, pos.y), Team::A), c.passable_for_a)
        << "kind " << static_cast<int>(entity_kind(*game.get_entity(id)));
    // The same question by coordinates must agree with the one asked with the tile.
    EXPECT_EQ(game.is_passable_at(pos.x, pos.y, Team::A), c.passable_for_a);
  }
  // Open ground, own and enemy core tiles.
  EXPECT_FALSE(game.tile_is_passable(game.tile_at(5, 5), Team::A));
  // A core is passable for its owner only: (1, 1) is a corner of A's footprint and (8, 3) a corner
  // of B's.
  EXPECT_TRUE(game.tile_is_passable(game.tile_at(1, 1), Team::A));
  EXPECT_FALSE(game.tile_is_passable(game.tile_at(8, 3), Team::A));
  EXPECT_TRUE(game.tile_is_passable(game.tile_at(8, 3), Team::B));
  // Off the grid.
  EXPECT_FALSE(game.is_passable_at(-1, 0, Team::A));
  EXPECT_FALSE(game.is_passable_at(0, 8, Team::A));
}

TEST_F(Lookups, ATileWithABuilderBotIsNeverPassable) {
  place(game, Team::A, {5, 5}, Road{});
  EXPECT_TRUE(game.is_passable_at(5, 5, Team::A));
  // The bot shares the tile with the road, since a tile keeps its building and its builder bot
  // apart. Its presence outweighs the road for both teams, its own included.
  place(game, Team::B, {5, 5}, BuilderBot{});
  EXPECT_FALSE(game.is_passable_at(5, 5, Team::A));
  EXPECT_FALSE(game.is_passable_at(5, 5, Team::B));
  place(game, Team::A, {2, 1}, BuilderBot{});  // on its own core
  EXPECT_FALSE(game.is_passable_at(2, 1, Team::A));
}

TEST_F(Lookups, DanglingBuildingIdOnATileFaults) {
  // tile_at hands out a writable reference, so the id can be set with no entity behind it.
  // Passability has to look the building up, and the missing entity counts as broken state, not as
  // an empty tile.
  game.tile_at(4, 4).building = 77;
  try {
    game.tile_is_passable(game.tile_at(4, 4), Team::A);
    FAIL();
  } catch (const InternalFault& error) {
    EXPECT_STREQ(error.what(), "tile building id missing entity 77");
  }
}

TEST_F(Lookups, UnitCountCountsLivingUnitsOfTheTeamInTheUnitOrder) {
  // Cores are units, so each team starts at 1. The bot and the gunner bring A to 3, the sentinel
  // brings B to 2.
  EXPECT_EQ(game.unit_count(Team::A), 1);
  place(game, Team::A, {5, 5}, BuilderBot{});
  place(game, Team::A, {6, 6}, Gunner{});
  place(game, Team::B, {9, 6}, Sentinel{});
  place(game, Team::A, {4, 6}, Road{});  // not a unit
  EXPECT_EQ(game.unit_count(Team::A), 3);
  EXPECT_EQ(game.unit_count(Team::B), 2);
  IndexSurgery::unit_order(game).push_back(999);  // an id without entity does not count
  EXPECT_EQ(game.unit_count(Team::A), 3);
}

TEST_F(Lookups, EntityOnTeamAndTileIdsMatching) {
  const std::uint32_t road = place(game, Team::A, {5, 5}, Road{});
  const std::uint32_t enemy_bot = place(game, Team::B, {5, 5}, BuilderBot{});
  EXPECT_TRUE(game.entity_on_team(road, Team::A));
  EXPECT_FALSE(game.entity_on_team(road, Team::B));
  // An unknown id belongs to no team; the answer is false, not a fault.
  EXPECT_FALSE(game.entity_on_team(1234, Team::A));

  const Tile& tile = game.tile_at(5, 5);
  // Accepting each id shows the full list and its order, building before builder bot. The
  // predicate gets only the id, so a filter by team has to go back to the game.
  const auto all = game.tile_ids_matching(tile, [](std::uint32_t) { return true; });
  EXPECT_EQ(all, (std::vector<std::uint32_t>{road, enemy_bot}));
  const auto team_b =
      game.tile_ids_matching(tile, [&](std::uint32_t id) { return game.entity_on_team(id, Team::B); });
  EXPECT_EQ(team_b, (std::vector<std::uint32_t>{enemy_bot}));
}

TEST_F(Lookups, EntityCommonAndKindOfEveryKind) {
  const std::uint32_t bot = place(game, Team::B, {4, 5}, BuilderBot{});
  const Entity& entity = *game.get_entity(bot);
  EXPECT_EQ(entity_kind(entity), EntityKind::BuilderBot);
  EXPECT_EQ(entity_common(entity).id, bot);
  EXPECT_EQ(entity_common(entity).team, Team::B);
  EXPECT_EQ(entity_kind(Entity{Launcher{}}), EntityKind::Launcher);
  EXPECT_EQ(entity_kind(Entity{ArmouredConveyor{}}), EntityKind::ArmouredConveyor);
  EXPECT_EQ(entity_kind(Entity{Marker{}}), EntityKind::Marker);
  // The pointer accessors return null for a kind that lacks the part, so callers must check: a
  // road has no unit state, a launcher has ammo but no facing, and a foundry has a stack slot
  // where a harvester has none.
  EXPECT_NE(unit_state(*game.get_entity(1)), nullptr);
  EXPECT_EQ(unit_state(Entity{Road{}}), nullptr);
  EXPECT_NE(turret_ammo(Entity{Launcher{}}), nullptr);
  EXPECT_EQ(facing(Entity{Launcher{}}), nullptr);
  EXPECT_NE(stack_slot(Entity{Foundry{}}), nullptr);
  EXPECT_EQ(stack_slot(Entity{Harvester{}}), nullptr);
}

TEST(Directions, StepsAndOpposites) {
  // y grows southwards, so North is dy -1. Centre steps nowhere and is its own opposite.
  const struct {
    Direction direction;
    int dx, dy;
    Direction opposite;
  } table[] = {
      {Direction::North, 0, -1, Direction::South},     {Direction::Northeast, 1, -1, Direction::Southwest},
      {Direction::East, 1, 0, Direction::West},        {Direction::Southeast, 1, 1, Direction::Northwest},
      {Direction::South, 0, 1, Direction::North},      {Direction::Southwest, -1, 1, Direction::Northeast},
      {Direction::West, -1, 0, Direction::East},       {Direction::Northwest, -1, -1, Direction::Southeast},
      {Direction::Centre, 0, 0, Direction::Centre},
  };
  for (const auto& row : table) {
    EXPECT_EQ(step_of(row.direction).dx, row.dx);
    EXPECT_EQ(step_of(row.direction).dy, row.dy);
    EXPECT_EQ(opposite(row.direction), row.opposite);
  }
}

// x decides and y only breaks ties, so (1, 9) sorts before (2, 0). In the last distance each
// difference is 2^32 - 1, whose square alone, about 1.8 * 10^19, is already past INT64_MAX, about
// 9.2 * 10^18.
TEST(Positions, OrderedByXThenY) {
  EXPECT_LT((Pos{1, 9}), (Pos{2, 0}));
  EXPECT_LT((Pos{2, -1}), (Pos{2, 0}));
  EXPECT_LT((Pos{-3, 5}), (Pos{0, -5}));
  EXPECT_EQ(distance_sq({5, 5}, {6, 6}), 2);
  // 70000 squared is over the 32-bit limit of 2147483647, so the differences have to be squared in
  // 64 bits.
  EXPECT_EQ(distance_sq({70005, 5}, {5, 5}), 4900000000LL);
  // Far apart: saturates instead of wrapping round to a small number.
  EXPECT_EQ(distance_sq({2147483647, 2147483647}, {-2147483647 - 1, -2147483647 - 1}), INT64_MAX);
}

}  // namespace
}  // namespace orlix
