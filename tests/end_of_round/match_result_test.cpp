/*
 * Checks how game_result picks a winner and names the reason, and which teams teams_with_core
 * lists. The cases start from one position with two cores for team A and one for team B, then
 * remove cores, set the round or change totals. Later tests cover the harvester count and the coin
 * flip, including how many words each draws from the game's generator.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "game/match_result.h"
#include "support/game_fixture.h"
#include "support/index_surgery.h"

namespace orlix {
namespace {

using testing::game_with_turn;
using testing::open_rows;
using testing::place;
using testing::take_out;

// Ids follow the order of the cores in three_core_game; reordering that list means changing these
// constants.
constexpr std::uint32_t kCoreA = 1;
constexpr std::uint32_t kCoreA2 = 2;  // team A's second core
constexpr std::uint32_t kCoreB = 3;

// Team A owns two cores, team B one.
Game three_core_game(std::uint64_t seed = 1) {
  return game_with_turn(open_rows(16, 6), {{1, 1, Team::A}, {5, 1, Team::A}, {13, 1, Team::B}}, seed);
}

void lose(Game& game, std::uint32_t core) { take_out(game, core); }

// Removes the cores one by one; team A stays listed until its second core is gone.
TEST(TeamsWithCore, ListsTeamAFirstAndDropsTeamsWithoutACore) {
  Game game = three_core_game();
  EXPECT_EQ(teams_with_core(game), (std::vector<Team>{Team::A, Team::B}));
  lose(game, kCoreA);
  EXPECT_EQ(teams_with_core(game), (std::vector<Team>{Team::A, Team::B})) << "one core is enough";
  lose(game, kCoreA2);
  EXPECT_EQ(teams_with_core(game), (std::vector<Team>{Team::B}));
  lose(game, kCoreB);
  EXPECT_TRUE(teams_with_core(game).empty());
}

// Each case sets up one deciding condition, often with a rival total in the other team's favour,
// to show which is looked at first. Round 1999 still gives no winner, while from 2000 the totals
// decide. Losing all cores on both sides goes to the totals too, whatever the round.
TEST(GameResult, EachConditionInItsOrder) {
  // Returns a reference, so the cases write straight into the game's totals.
  const auto resources = [](Game& g, Team t) -> TeamResources& { return g.team_resources(t); };
  const struct {
    const char* name;
    std::function<void(Game&)> setup;
    GameResult expected;
  } cases[] = {
      {"A's last core destroyed", [](Game& g) { lose(g, kCoreA); lose(g, kCoreA2); },
       {Team::B, "core_destroyed"}},
      {"B's core destroyed", [](Game& g) { lose(g, kCoreB); }, {Team::A, "core_destroyed"}},
      {"A resigned with its only core left", [](Game& g) { lose(g, kCoreA); lose(g, kCoreA2); g.resigned_team = Team::A; },
       {Team::B, "resigned"}},
      {"A resigned one core, then B lost its last", [](Game& g) { lose(g, kCoreA); g.resigned_team = Team::A; lose(g, kCoreB); },
       {Team::A, "resigned"}},
      {"both alive before the limit", [](Game& g) { g.round = 1999; }, {std::nullopt, "timeout"}},
      {"both alive before the limit, whatever the totals",
       [&](Game& g) { g.round = 12; resources(g, Team::A).axionite_collected = 50; }, {std::nullopt, "timeout"}},
      {"limit reached, axionite collected",
       [&](Game& g) { g.round = 2000; resources(g, Team::B).axionite_collected = 10; resources(g, Team::A).titanium_collected = 90; },
       {Team::B, "axionite_collected"}},
      {"both cores lost in the same round",
       [&](Game& g) { lose(g, kCoreA); lose(g, kCoreA2); lose(g, kCoreB); resources(g, Team::A).axionite_collected = 20; },
       {Team::A, "axionite_collected"}},
      {"both lost, resignation does not matter",
       [&](Game& g) { lose(g, kCoreA); lose(g, kCoreA2); lose(g, kCoreB); g.resigned_team = Team::B; resources(g, Team::B).titanium_collected = 20; },
       {Team::B, "titanium_collected"}},
      {"titanium collected",
       [&](Game& g) { g.round = 2000; resources(g, Team::A).titanium_collected = 30; resources(g, Team::B).titanium_collected = 20; resources(g, Team::B).axionite = 90; },
       {Team::A, "titanium_collected"}},
      {"axionite stored",
       [&](Game& g) { g.round = 2000; resources(g, Team::B).axionite = 5; resources(g, Team::A).titanium = 900; },
       {Team::B, "axionite_stored"}},
      {"titanium stored",
       [&](Game& g) { g.round = 2000; resources(g, Team::A).titanium = 501; }, {Team::A, "titanium_stored"}},
  };
  // Each case corrupts or changes its own game, so the order of the rows does not matter.
  for (const auto& c : cases) {
    Game game = three_core_game();
    c.setup(game);
    EXPECT_EQ(game_result(game), c.expected) << c.name;
  }
}

// Starts with three harvesters against two, then takes team A's away one at a time to move the
// lead.
TEST(GameResult, OnlyLiveHarvestersOfEachSideCount) {
  Game game = three_core_game();
  game.round = 2000;
  std::vector<std::uint32_t> harvesters_a;
  for (std::int32_t x = 0; x < 3; ++x) harvesters_a.push_back(place(game, Team::A, {x, 5}, Harvester{}));
  for (std::int32_t x = 10; x < 12; ++x) place(game, Team::B, {x, 5}, Harvester{});
  EXPECT_EQ(game_result(game), (GameResult{Team::A, "harvesters"}));

  // A destroyed harvester no longer counts, even if its id were still listed.
  IndexSurgery::entities(game).erase(harvesters_a[0]);
  // The count is now 2 to 2, so the decision passes on to stored titanium, where 600 beats team
  // A's starting 500.
  game.team_resources(Team::B).titanium = 600;
  EXPECT_EQ(game_result(game), (GameResult{Team::B, "titanium_stored"}));
  IndexSurgery::entities(game).erase(harvesters_a[1]);
  // With 1 against 2, harvesters decide again, ahead of the titanium lead that team B still has.
  EXPECT_EQ(game_result(game), (GameResult{Team::B, "harvesters"}));
}

// Runs a second generator from the same seed beside the game's and predicts the flip from its next
// word.
TEST(GameResult, CoinFlipFollowsTheSeedsNextWord) {
  std::set<Team> winners;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    Game game = three_core_game(seed);
    game.round = 2000;
    game.rng.next_fraction();  // the match drew before; the flip takes the next word

    GameRng model(seed);
    model.next_fraction();
    const std::uint32_t word = model.next_u32();
    // The top bit decides: a word of 0x80000000 or more shifts to 1 and team A wins, a smaller one
    // shifts to 0 and team B wins.
    const GameResult expected{(word >> 31) ? Team::A : Team::B, "coinflip"};
    EXPECT_EQ(game_result(game), expected) << "seed " << seed;
    // Both generators must now stand at the same place; a flip that drew no word or two would put
    // them out of step.
    EXPECT_EQ(game.rng.next_u32(), model.next_u32()) << "one word drawn, seed " << seed;
    winners.insert(*expected.winner);
  }
  EXPECT_EQ(winners.size(), 2u) << "both teams win some flip";

  // The same seed and the same draws give the same winner.
  Game first = three_core_game(5), second = three_core_game(5);
  first.round = second.round = 2000;
  EXPECT_EQ(game_result(first), game_result(second));
}

TEST(GameResult, DrawsNothingBeforeTheCoinFlip) {
  Game game = three_core_game(9);
  game.round = 2000;
  // One below the starting 500 that team B still holds, so the last total before the flip settles
  // the match.
  game.team_resources(Team::A).titanium = 499;
  EXPECT_EQ(game_result(game), (GameResult{Team::B, "titanium_stored"}));
  GameRng fresh(9);
  // The game's generator must still give the seed's first word.
  EXPECT_EQ(game.rng.next_u32(), fresh.next_u32());
}

}  // namespace
}  // namespace orlix
