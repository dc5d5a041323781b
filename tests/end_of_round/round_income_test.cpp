// The income at the end of every fourth round.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/end_of_round.h"
#include "support/game_fixture.h"

namespace orlix {
namespace {

using testing::game_with_turn;
using testing::open_rows;

// Both teams start with 500 titanium, which the totals below build on.
Game two_cores() { return game_with_turn(open_rows(12, 6), {{1, 1, Team::A}, {10, 1, Team::B}}); }

// Plays the payment for rounds 0 to 11 and notes the rounds in which team B's titanium moved.
// Three payments of 10 take each team from 500 to 530.
TEST(RoundIncome, PaidAfterRoundThreeAndEveryFourthRoundAfterIt) {
  Game game = two_cores();
  std::vector<std::int32_t> paid_after;
  for (std::int32_t round = 0; round < 12; ++round) {
    game.round = round;
    const std::int32_t before = game.team_resources(Team::B).titanium;
    pay_round_income(game);
    if (game.team_resources(Team::B).titanium != before) paid_after.push_back(round);
  }
  EXPECT_EQ(paid_after, (std::vector<std::int32_t>{3, 7, 11}));
  EXPECT_EQ(game.team_resources(Team::A), (TeamResources{.titanium = 530}));
  EXPECT_EQ(game.team_resources(Team::B), (TeamResources{.titanium = 530}));
}

TEST(RoundIncome, WrapsAtTheTopAndLeavesEverythingElseAsItWas) {
  Game game = two_cores();
  // A paying round, so that a call that did nothing would fail the checks.
  game.round = 3;
  // Adding 10 uses 4 to reach INT32_MAX, 1 to wrap to INT32_MIN and the other 5 to end at
  // INT32_MIN + 5.
  game.team_resources(Team::A) = {INT32_MAX - 4, 7, 20, 30, 1500};
  // A negative balance is paid like any other: -15 becomes -5.
  game.team_resources(Team::B) = {-15, -2, 0, 0, 1000};
  const auto events_before = testing::current_events(game).size();
  pay_round_income(game);
  EXPECT_EQ(game.team_resources(Team::A), (TeamResources{INT32_MIN + 5, 7, 20, 30, 1500}));
  EXPECT_EQ(game.team_resources(Team::B), (TeamResources{-5, -2, 0, 0, 1000}));
  EXPECT_EQ(game.round, 3) << "the round counter is the runner's";
  EXPECT_EQ(testing::current_events(game).size(), events_before) << "records no event";
}

}  // namespace
}  // namespace orlix
