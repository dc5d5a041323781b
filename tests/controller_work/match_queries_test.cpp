/*
 * Checks the queries about the match as a whole: map size, round, and the resources, scale and
 * prices of the asking unit's team. A unit of each team asks, so an answer taken from the wrong
 * team shows up.
 */
#include "bindings/controller/work/match_queries.h"

#include <gtest/gtest.h>

#include "game/fault.h"
#include "game/removal.h"
#include "support/game_fixture.h"

namespace orlix::bindings {
namespace {

using orlix::testing::game_with_turn;
using orlix::testing::open_rows;
using orlix::testing::place;

struct MatchQueries : ::testing::Test {
  Game game = game_with_turn(open_rows(9, 7), {{1, 1, Team::A}, {6, 4, Team::B}});
  std::uint32_t bot_a = place(game, Team::A, Pos{4, 4}, BuilderBot{});
  std::uint32_t bot_b = place(game, Team::B, Pos{4, 2}, BuilderBot{});

  OwnUnit unit(std::uint32_t id) const { return look_up_own_unit(game, id); }
};

TEST_F(MatchQueries, MapRoundAndTime) {
  game.round = 3;
  EXPECT_EQ(get_map_width(game), 9);
  EXPECT_EQ(get_map_height(game), 7);
  EXPECT_EQ(get_current_round(game), 3);
  EXPECT_EQ(get_cpu_time_elapsed(), 0);
  EXPECT_EQ(get_id(UnitId{bot_b}), bot_b);
}

TEST_F(MatchQueries, EachTeamItsOwnResourcesAndPrices) {
  // A cost_scale of 1000 stands for 100 percent, so 1500 reads as 150.0 for team A, while team B
  // pays unscaled prices.
  game.team_resources(Team::A) = {.titanium = 120, .axionite = 7, .cost_scale = 1500};
  game.team_resources(Team::B) = {.titanium = 33, .axionite = 4, .cost_scale = 1000};
  EXPECT_EQ(get_global_resources(game, unit(bot_a)), std::pair(120, 7));
  EXPECT_EQ(get_global_resources(game, unit(bot_b)), std::pair(33, 4));
  EXPECT_DOUBLE_EQ(get_scale_percent(game, unit(bot_a)), 150.0);
  const Price armoured_a = get_armoured_conveyor_cost(game, unit(bot_a));
  const Price breach_b = get_breach_cost(game, unit(bot_b));
  EXPECT_EQ(std::pair(armoured_a.titanium, armoured_a.axionite), std::pair(7, 7));
  EXPECT_EQ(std::pair(breach_b.titanium, breach_b.axionite), std::pair(15, 10));
}

TEST_F(MatchQueries, GoneUnitIsAnInternalFault) {
  destroy_entity(game, bot_a);
  // These queries return plain values with no room for a rule failure, so a unit that no longer
  // exists raises InternalFault instead of giving a failure text.
  EXPECT_THROW(get_road_cost(game, unit(bot_a)), InternalFault);
  EXPECT_THROW(get_global_resources(game, unit(bot_a)), InternalFault);
  EXPECT_THROW(get_scale_percent(game, unit(bot_a)), InternalFault);
}

}  // namespace
}  // namespace orlix::bindings
