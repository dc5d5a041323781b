/*
 * Checks the queries about one tile, asked by a unit that must exist, be a unit and see the tile
 * before the map is consulted. Vision comes first and the map's bounds second, so a position off
 * the map gives a different answer depending on its distance. Passability also weighs what is
 * built on the tile, whose core it is and whether a bot stands there.
 */
#include "bindings/controller/work/tile_queries.h"

#include <gtest/gtest.h>

#include <climits>

#include "work_test_support.h"

namespace orlix::bindings {
namespace {

// Core A centred at (2, 2), core B at (9, 7); ore at (5, 1), a wall at (6, 1).
// The builder bot of team A stands at (4, 2) and sees squared distance 20.
struct Scene {
  Game game = game_with_turn(rows_from({"............", ".....t#.....", "............", "............",
                                         "............", "............", "............", "............",
                                         "............", "............"}),
                             {{2, 2, Team::A}, {9, 7, Team::B}});
  std::uint32_t bot = place(game, Team::A, Pos{4, 2}, BuilderBot{});
  OwnUnit unit() const { return look_up_own_unit(game, bot); }
};

TEST(TileQueries, ReadersOnASeenTile) {
  Scene s;
  const std::uint32_t miner = place(s.game, Team::B, Pos{5, 1}, BuilderBot{});
  const std::uint32_t marker = place(s.game, Team::A, Pos{4, 3}, Marker{});
  EXPECT_EQ(get_tile_env(s.game, s.unit(), {5, 1}).value(), Environment::OreTitanium);
  EXPECT_EQ(get_tile_env(s.game, s.unit(), {6, 1}).value(), Environment::Wall);
  EXPECT_TRUE(is_tile_empty(s.game, s.unit(), {5, 1}).value());   // a bot does not count
  EXPECT_FALSE(is_tile_empty(s.game, s.unit(), {6, 1}).value());  // wall
  EXPECT_FALSE(is_tile_empty(s.game, s.unit(), {4, 3}).value());  // marker
  EXPECT_FALSE(is_tile_empty(s.game, s.unit(), {3, 2}).value());  // core
  EXPECT_EQ(get_tile_building_id(s.game, s.unit(), {4, 3}).value(), marker);
  // (1, 1) is a corner of core A, whose centre is (2, 2); a footprint tile gives the core's id.
  EXPECT_EQ(get_tile_building_id(s.game, s.unit(), {1, 1}).value(), 1u);
  // Buildings and builder bots are kept apart: the miner on this tile shows up only in the bot
  // query below.
  EXPECT_EQ(get_tile_building_id(s.game, s.unit(), {5, 1}).value(), std::nullopt);
  EXPECT_EQ(get_tile_builder_bot_id(s.game, s.unit(), {5, 1}).value(), miner);
  EXPECT_EQ(get_tile_builder_bot_id(s.game, s.unit(), {4, 2}).value(), s.bot);
  EXPECT_EQ(get_tile_builder_bot_id(s.game, s.unit(), {4, 3}).value(), std::nullopt);
}

TEST(TileQueries, VisionThenBounds) {
  Scene s;
  // Off the map and within squared distance 20: 16, 20 and 20.
  for (Pos pos : {Pos{4, -2}, Pos{2, -2}, Pos{6, -2}}) {
    EXPECT_TRUE(is_in_vision(s.game, s.unit(), pos).value());
    EXPECT_EQ(failure(get_tile_env(s.game, s.unit(), pos)), "Position out of bounds");
    EXPECT_EQ(failure(is_tile_empty(s.game, s.unit(), pos)), "Position out of bounds");
    EXPECT_EQ(failure(get_tile_building_id(s.game, s.unit(), pos)), "Position out of bounds");
    EXPECT_EQ(failure(get_tile_builder_bot_id(s.game, s.unit(), pos)), "Position out of bounds");
    // Passability answers false off the map where the other readers fail, so here a caller sees no
    // difference between a blocked tile and one beyond the edge.
    EXPECT_FALSE(is_tile_passable(s.game, s.unit(), pos).value());
  }
  for (Pos pos : {Pos{0, 5}, Pos{4 + 70000, 2}, Pos{INT32_MIN, INT32_MIN}, Pos{INT32_MAX, INT32_MIN},
                  Pos{INT32_MAX, 2}}) {
    // (0, 5) is 16 + 9 = 25 away. The others are extreme in size: 70000 squared passes 32 bits,
    // and the two squares for (INT32_MIN, INT32_MIN) sum to just over 2^63, more than a signed
    // 64-bit integer holds. Far must still mean unseen.
    EXPECT_FALSE(is_in_vision(s.game, s.unit(), pos).value());
    EXPECT_EQ(failure(get_tile_env(s.game, s.unit(), pos)), "Position out of vision range");
    EXPECT_EQ(failure(get_tile_builder_bot_id(s.game, s.unit(), pos)), "Position out of vision range");
    EXPECT_EQ(failure(is_tile_passable(s.game, s.unit(), pos)), "Position out of vision range");
  }
}

TEST(TileQueries, GoneOrBuildingOwnUnit) {
  Scene s;
  const std::uint32_t road = place(s.game, Team::A, Pos{4, 4}, Road{});
  const OwnUnit gone = look_up_own_unit(s.game, 999);
  const OwnUnit building = look_up_own_unit(s.game, road);
  EXPECT_EQ(failure(get_tile_env(s.game, gone, {4, 2})), "Unknown id");
  EXPECT_EQ(failure(is_tile_passable(s.game, gone, {4, 2})), "Unknown id");
  EXPECT_EQ(failure(is_in_vision(s.game, gone, {4, 2})), "Unknown id");
  EXPECT_EQ(failure(is_tile_empty(s.game, building, {4, 4})), "Unit is not a unit");
  // The road fails even for the tile it stands on; is_in_vision reports the unsuitable asker as a
  // failure and does not answer false.
  EXPECT_EQ(failure(is_in_vision(s.game, building, {4, 4})), "Unit is not a unit");
}

TEST(TileQueries, PassableForTheOwnTeam) {
  Scene s;
  place(s.game, Team::B, Pos{5, 3}, Road{});
  place(s.game, Team::B, Pos{6, 3}, Road{});
  // Another enemy road like the one at (5, 3), but occupied, so the bot alone makes the difference
  // between the two verdicts.
  place(s.game, Team::B, Pos{6, 3}, BuilderBot{});
  place(s.game, Team::A, Pos{5, 4}, Barrier{});
  EXPECT_FALSE(is_tile_passable(s.game, s.unit(), {5, 2}).value());  // bare ground
  EXPECT_TRUE(is_tile_passable(s.game, s.unit(), {5, 3}).value());   // enemy road, nobody on it
  EXPECT_FALSE(is_tile_passable(s.game, s.unit(), {6, 3}).value());  // a bot stands on it
  EXPECT_FALSE(is_tile_passable(s.game, s.unit(), {5, 4}).value());  // barrier
  EXPECT_TRUE(is_tile_passable(s.game, s.unit(), {3, 3}).value());   // own core
  // An enemy core, seen by a gunner of team A: asked for team A whatever the kind.
  const std::uint32_t gunner = place(s.game, Team::A, Pos{8, 4}, Gunner{});
  // Core B covers x 8..10 and y 6..8, so this is its corner, 4 away and in the gunner's sight.
  EXPECT_FALSE(is_tile_passable(s.game, look_up_own_unit(s.game, gunner), {8, 6}).value());
}

}  // namespace
}  // namespace orlix::bindings
