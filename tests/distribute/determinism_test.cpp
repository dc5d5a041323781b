#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "distribute/event_log_compare.h"
#include "distribute/round_play.h"
#include "distribute/short_names.h"
#include "game/distribute/distribute.h"
#include "game/end_of_round.h"
#include "support/game_fixture.h"

namespace orlix {
namespace {

using namespace testing;  // the fixture helpers and the short names


// Two harvesters of titanium and one of raw axionite; a splitter with three
// free outputs, a merge, a foundry, a second splitter feeding a bridge, and a
// gunner that loads once. Core A covers (12..14, 1..3), core B (12..14, 7..9).
Game network_game(std::uint64_t seed) {
  Game game = testing::game_with_turn(testing::rows_from({
                                          "................",
                                          "................",
                                          ".t..............",
                                          "................",
                                          "................",
                                          ".x..............",
                                          "...t............",
                                          "................",
                                          "................",
                                          "................",
                                          "................",
                                          "................",
                                      }),
                                      {{13, 2, Team::A}, {13, 8, Team::B}}, seed);
  const auto conveyor = [&](std::int32_t x, std::int32_t y, Direction d) {
    place(game, Team::A, {x, y}, Conveyor{.direction = d});
  };
  place(game, Team::A, {1, 2}, Harvester{.ore = ResourceType::Titanium});
  for (std::int32_t x = 2; x <= 5; ++x) conveyor(x, 2, East);
  place(game, Team::A, {6, 2}, Splitter{.direction = East});
  for (std::int32_t x = 6; x <= 11; ++x) conveyor(x, 1, East);  // north branch into core A
  for (std::int32_t x = 7; x <= 11; ++x) conveyor(x, 2, East);  // east branch into core A
  for (std::int32_t y = 3; y <= 6; ++y) conveyor(6, y, South);  // south branch ...
  for (std::int32_t x = 6; x <= 11; ++x) {                       // ... into core B
    if (x == 9) place(game, Team::B, {9, 7}, Splitter{.direction = East});
    else conveyor(x, 7, East);
  }
  place(game, Team::B, {9, 8}, Bridge{.target = {12, 9}});

  place(game, Team::B, {1, 5}, Harvester{.ore = ResourceType::RawAxionite});
  conveyor(2, 5, East);
  place(game, Team::B, {3, 5}, Foundry{});
  place(game, Team::B, {3, 6}, Harvester{.ore = ResourceType::Titanium});
  place(game, Team::B, {3, 4}, Gunner{.direction = North});
  conveyor(4, 5, East);
  conveyor(5, 5, East);  // merges into the south branch at (6, 5)
  return game;
}

void play_rounds(Game& game, int rounds) {
  for (int r = 0; r < rounds; ++r) {
    distribute_resources(game);
    end_round_cooldowns(game);
    game.recorder.append(event::RoundStats{game.all_team_resources()});
    ++game.round;
    game.recorder.new_turn();
  }
}

TEST(Determinism, TheSameSeedAndCallsGiveTheSameLog) {
  constexpr int kRounds = 300;
  Game first = network_game(77);
  Game second = network_game(77);
  play_rounds(first, kRounds);
  play_rounds(second, kRounds);

  EXPECT_EQ(first_difference(first.recorder, second.recorder), "");
  EXPECT_EQ(first.all_team_resources(), second.all_team_resources());
  EXPECT_EQ(first.next_id, second.next_id);
  EXPECT_EQ(first.last_moved, second.last_moved);
  EXPECT_EQ(first.rng.next_u32(), second.rng.next_u32()) << "both drew the same number of words";

  // The log is not trivially equal: stacks flowed everywhere, every splitter
  // output was used, refined axionite reached a core.
  std::size_t moves = 0;
  std::map<Pos, std::set<Pos>> splitter_sinks;
  for (std::size_t turn = 0; turn < kRounds; ++turn) {
    for (const ResourceMove& move : moves_in(first, turn)) {
      ++moves;
      if (move.source == Pos{6, 2} || move.source == Pos{9, 7}) splitter_sinks[move.source].insert(move.sink);
    }
  }
  EXPECT_GT(moves, 1000u);
  EXPECT_EQ(splitter_sinks[(Pos{6, 2})], (std::set<Pos>{{6, 1}, {7, 2}, {6, 3}}));
  EXPECT_EQ(splitter_sinks[(Pos{9, 7})], (std::set<Pos>{{10, 7}, {9, 8}}));
  EXPECT_GT(first.team_resources(Team::A).axionite_collected + first.team_resources(Team::B).axionite_collected, 0);

  Game other = network_game(78);
  play_rounds(other, kRounds);
  EXPECT_NE(first_difference(first.recorder, other.recorder), "");
}

TEST(Determinism, TheSeedDecidesWhichOutputASplitterPicksFirst) {
  // A full splitter at (2, 2) facing east with two free outputs that never
  // moved: south (2, 3) on core B and east (3, 2) on core A. The south sink
  // comes first in sink order, so its edge takes the first fraction and the
  // east edge wins only with a strictly greater one.
  std::set<Pos> picks;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    Game game = testing::game_with_turn(testing::open_rows(8, 7), {{4, 2, Team::A}, {1, 4, Team::B}}, seed);
    const std::uint32_t splitter = place(game, Team::A, {2, 2}, Splitter{.direction = East});
    entity_as<Splitter>(game, splitter).stack = ResourceStack{9, ResourceType::Titanium};
    distribute_resources(game);

    GameRng draws(seed);
    const double south_key = draws.next_fraction();
    const double east_key = draws.next_fraction();
    const Pos expected = east_key > south_key ? Pos{3, 2} : Pos{2, 3};
    const std::vector<ResourceMove> moves = moves_in(game, 0);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].sink, expected) << "seed " << seed;
    EXPECT_EQ(game.rng.next_u64(), draws.next_u64()) << "exactly two draws, seed " << seed;
    picks.insert(moves[0].sink);
  }
  EXPECT_EQ(picks.size(), 2u) << "some seeds pick east, others south";
}

}  // namespace
}  // namespace orlix
