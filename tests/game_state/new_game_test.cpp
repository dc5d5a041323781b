/*
 * Pins down what new_game builds from map rows and a core list: the grid, the cores with their ids
 * and footprints, the unit order, the starting resources, the event log's copy of the map and the
 * seeded random generator. Cores take ids from 1 in list order, so the id counter, the unit order
 * and the tiles must agree on them. A core hanging over the edge or a row shorter than the first
 * must end in an InternalFault, whose text a helper returns for comparison.
 */
#include <gtest/gtest.h>

#include "game/fault.h"
#include "game/game.h"
#include "support/game_fixture.h"

namespace orlix {
namespace {

using testing::open_rows;
using testing::rows_from;

// Runs new_game with seed 1 and turns the outcome into text, "no fault" when it returns. Only
// InternalFault is caught, so another exception, such as a failed allocation, escapes and fails
// the test.
std::string fault_text_of_new_game(const std::vector<EnvironmentRow>& rows,
                                   const std::vector<MapCore>& cores) {
  try {
    new_game(rows, cores, 1, false);
  } catch (const InternalFault& error) {
    return error.what();
  }
  return "no fault";
}

TEST(NewGame, OneCorePerTeamTakesIdsOneAndTwo) {
  Game game = new_game(open_rows(10, 8), {{2, 2, Team::A}, {7, 5, Team::B}}, 1, false);
  EXPECT_EQ(game.game_map.width(), 10);
  EXPECT_EQ(game.game_map.height(), 8);
  EXPECT_EQ(game.unit_order(), (std::vector<std::uint32_t>{1, 2}));
  // The call uses the id up, so it is made once here; the two cores hold 1 and 2.
  EXPECT_EQ(game.take_next_id(), 3u);

  const Core& a = std::get<Core>(*game.get_entity(1));
  EXPECT_EQ(a.common.pos(), (Pos{2, 2}));
  EXPECT_EQ(a.common.team, Team::A);
  EXPECT_EQ(a.common.hp, 500);
  EXPECT_EQ(a.common.max_hp, 500);
  EXPECT_TRUE(a.pending.empty());
  EXPECT_EQ(a.unit.action_cooldown, 0);
  EXPECT_EQ(std::get<Core>(*game.get_entity(2)).common.team, Team::B);

  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      const Tile& tile = game.tile_at(x, y);
      // The core at (2, 2) covers x and y 1 to 3, the one at (7, 5) covers x 6 to 8 and y 4 to 6.
      // All other tiles must stay without a building.
      std::optional<std::uint32_t> expected;
      if (x >= 1 && x <= 3 && y >= 1 && y <= 3) expected = 1;
      if (x >= 6 && x <= 8 && y >= 4 && y <= 6) expected = 2;
      EXPECT_EQ(tile.building, expected) << x << "," << y;
      EXPECT_EQ(tile.builder_bot, std::nullopt);
      EXPECT_EQ(tile.pos(), (Pos{x, y}));
    }
  }
}

TEST(NewGame, ReversingTheUnitOrderPutsTheLastMapCoreFirst) {
  Game game = new_game(open_rows(12, 5), {{1, 1, Team::A}, {5, 2, Team::B}, {9, 3, Team::A}}, 1,
                       false);
  // Reversing touches the order only. Ids stay with their cores, so tile (9, 3) still names id 3.
  game.reverse_unit_order();  // the match set-up switch
  EXPECT_EQ(game.unit_order(), (std::vector<std::uint32_t>{3, 2, 1}));
  EXPECT_EQ(game.tile_at(9, 3).building, 3u);
}

TEST(NewGame, ThreeCoresTakeIdsInMapOrderAndTheFirstNewIdIsFour) {
  Game game = new_game(open_rows(12, 5), {{1, 1, Team::B}, {5, 2, Team::A}, {9, 3, Team::A}}, 1,
                       false);
  EXPECT_EQ(game.unit_order(), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(entity_common(*game.get_entity(1)).team, Team::B);
  EXPECT_EQ(entity_common(*game.get_entity(3)).pos(), (Pos{9, 3}));
  // next_id holds the last id given out, not the one to come: it is 3 after three cores, and
  // take_next_id steps to 4 before returning.
  EXPECT_EQ(game.next_id, 3);
  EXPECT_EQ(game.take_next_id(), 4u);
}

TEST(NewGame, StartingResourcesAndCounters) {
  Game game = new_game(open_rows(6, 6), {{1, 1, Team::A}, {4, 4, Team::B}}, 1, false);
  for (Team team : {Team::A, Team::B}) {
    EXPECT_EQ(game.team_resources(team), (TeamResources{500, 0, 0, 0, 1000}));
  }
  EXPECT_EQ(game.round, 0);
  EXPECT_FALSE(game.resign_message);
  EXPECT_FALSE(game.resigned_team);
  EXPECT_TRUE(game.harvesters().empty());
  EXPECT_TRUE(game.last_moved.empty());
  EXPECT_TRUE(game.recorder.turns().empty());
}

TEST(NewGame, CoreFootprintLeavingTheGridIsAnOrderlyFault) {
  // On a grid 7 wide and 6 high a core's centre may lie at x 1 to 5 and y 1 to 4. Each bad core
  // follows a good one. The two extreme x values make sure that stepping one tile beyond the
  // centre does not overflow the int32 range and come back as a position that seems in bounds.
  const struct {
    MapCore core;
    const char* edge;
  } cases[] = {
      {{0, 3, Team::A}, "west"},
      {{3, 0, Team::A}, "north"},
      {{6, 3, Team::A}, "east (last column)"},
      {{3, 5, Team::A}, "south (last row)"},
      {{2147483647, 3, Team::A}, "int32 limit"},
      {{-2147483647 - 1, 3, Team::A}, "int32 lower limit"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fault_text_of_new_game(open_rows(7, 6), {{3, 3, Team::B}, c.core}),
              "assertion failed: game.game_map.in_bounds(p)")
        << c.edge;
  }
  // These are the outermost centres that still fit, in opposite corners.
  EXPECT_EQ(fault_text_of_new_game(open_rows(7, 6), {{1, 1, Team::A}, {5, 4, Team::B}}),
            "no fault");
}

TEST(NewGame, LongerRowsAreCutInTheGridButKeptWholeInTheEventLog) {
  // The first row sets the width to 4, so the last two tiles of the second row have no place in
  // the grid. The two cores overlap on x 1 and 2, which new_game accepts.
  const auto rows = rows_from({"....", "..t.#x", "#..."});
  Game game = new_game(rows, {{1, 1, Team::A}, {2, 1, Team::B}}, 1, false);
  EXPECT_EQ(game.game_map.width(), 4);
  EXPECT_EQ(game.game_map.height(), 3);
  EXPECT_EQ(game.tile_at(2, 1).env, Environment::OreTitanium);
  EXPECT_EQ(game.tile_at(0, 2).env, Environment::Wall);
  EXPECT_EQ(game.recorder.map_rows(), rows);
  EXPECT_EQ(game.recorder.map_cores(), (std::vector<MapCore>{{1, 1, Team::A}, {2, 1, Team::B}}));
}

TEST(NewGame, ARowShorterThanTheFirstIsAnOrderlyFault) {
  const std::string text =
      fault_text_of_new_game(rows_from({"....", "...", "...."}), {{1, 1, Team::A}, {2, 1, Team::B}});
  // Only a part of the text is compared here; the next test fixes it in full.
  EXPECT_NE(text.find("index out of range"), std::string::npos) << text;
}

// A small map file can name a very wide first row followed by many empty
// rows; the grid they promise would not fit in memory, so the short row must
// be found before any room for it is taken.
TEST(NewGame, AShortRowUnderAVeryWideFirstRowFaultsWithoutSizingTheGrid) {
  // 65536 rows of 65536 tiles would be 2^32 tiles. Only the first row is filled, so the input
  // itself stays small, and row 1 is already too short.
  constexpr std::size_t kWide = std::size_t{1} << 16;
  std::vector<EnvironmentRow> rows(kWide);
  rows.front().assign(kWide, Environment::Empty);
  EXPECT_EQ(fault_text_of_new_game(rows, {}),
            "index out of range: row 1 has 0 tiles, fewer than the map width 65536");
}

TEST(NewGame, NoRowsMakesAnEmptyGrid) {
  // There is no first row to take a width from, so this case must give size 0 and not read one.
  // With no cores the first id handed out is 1.
  Game game = new_game({}, {}, 1, false);
  EXPECT_EQ(game.game_map.width(), 0);
  EXPECT_EQ(game.game_map.height(), 0);
  EXPECT_EQ(game.take_next_id(), 1u);
}

TEST(NewGame, RandomGeneratorFollowsTheSeed) {
  Game a = new_game(open_rows(3, 3), {}, 1, false);
  Game b = new_game(open_rows(3, 3), {}, 1, false);
  Game c = new_game(open_rows(3, 3), {}, 2, false);
  // Comparing with a bare generator shows that new_game passes the seed on unchanged and draws no
  // words during set-up; a single draw would shift the stream.
  GameRng reference(1);
  for (int i = 0; i < 10; ++i) {
    const std::uint32_t word = a.rng.next_u32();
    EXPECT_EQ(word, b.rng.next_u32());
    EXPECT_EQ(word, reference.next_u32());
  }
  // a and b are already ten words into their streams, so a new game is needed to compare seed 1
  // from its start.
  Game d = new_game(open_rows(3, 3), {}, 1, false);
  std::vector<std::uint32_t> one, two;
  for (int i = 0; i < 10; ++i) {
    one.push_back(d.rng.next_u32());
    two.push_back(c.rng.next_u32());
  }
  EXPECT_NE(one, two);
}

}  // namespace
}  // namespace orlix
