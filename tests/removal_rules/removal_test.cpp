/*
 * Checks that removing an entity clears it from the places that refer to it: its tiles, the unit
 * order, the harvester list and its team's cost scale, with a single Remove event recorded. One
 * test runs this for a table of entity kinds, others damage the game's indexes on purpose to reach
 * the list clean-up and the faults, and the last ones let cores overlap so that a shared tile has
 * to change hands. Cores passed to the fixture take ids from 1 in the order given, and the tests
 * use those ids as literals.
 */
#include <gtest/gtest.h>

#include "game/removal.h"

#include "support/event_text.h"
#include "support/game_fixture.h"
#include "support/index_surgery.h"
#include "support/state_digest.h"

namespace orlix {
namespace {

using testing::current_events;
using testing::entity_as;
using testing::event_texts;
using testing::expect_clean_fault;
using testing::kind_name;
using testing::open_rows;
using testing::place;

using Ids = std::vector<std::uint32_t>;
using Texts = std::vector<std::string>;

std::string removed(std::uint32_t id) { return "Remove " + std::to_string(id); }

// ---- Every kind ----

struct KindCase {
  // A default entity of the kind under test; the loop places a copy of it as the victim.
  Entity fields;
  // How far the owner's cost scale must fall on removal; 0 means that it must not move.
  std::int32_t decrement;
};

// The cost-scale step of each kind, written out here so that a wrong entry in
// the cost table shows.
const KindCase kKinds[] = {
    {BuilderBot{}, 200}, {Conveyor{}, 10},  {Splitter{}, 10},  {ArmouredConveyor{}, 10},
    {Bridge{}, 100},     {Harvester{}, 50}, {Foundry{}, 500},  {Road{}, 5},
    {Barrier{}, 10},     {Marker{}, 0},     {Core{}, 0},       {Gunner{}, 100},
    {Sentinel{}, 200},   {Breach{}, 100},   {Launcher{}, 100},
};

TEST(RemoveEveryKind, KeepsTilesListsAndCostScaleConsistent) {
  for (const KindCase& c : kKinds) {
    const EntityKind kind = entity_kind(c.fields);
    SCOPED_TRACE(kind_name(kind));
    // A fresh game for each kind keeps ids, lists and events of one case out of the next.
    Game game = testing::game_with_turn(open_rows(12, 8), {{2, 2, Team::A}, {9, 2, Team::B}});
    // Neighbours of the same sort before and after it, whose order must survive.
    const std::uint32_t unit_before = place(game, Team::A, {5, 6}, Gunner{});
    const std::uint32_t harvester_before = place(game, Team::A, {6, 6}, Harvester{});
    // Unpacks the variant so that place receives the concrete kind, as in the direct calls around
    // it. The fields are taken by value, which leaves the constant table untouched.
    const std::uint32_t victim = std::visit(
        [&](auto fields) {
          return place(game, Team::A, {5, 4}, fields);
        },
        c.fields);
    const std::uint32_t unit_after = place(game, Team::B, {7, 6}, BuilderBot{});
    const std::uint32_t harvester_after = place(game, Team::B, {8, 6}, Harvester{});
    const bool bot = kind == EntityKind::BuilderBot;
    // A builder bot standing on the building (or a road under the victim bot).
    const std::uint32_t neighbour =
        bot ? place(game, Team::B, {5, 4}, Road{}) : place(game, Team::B, {5, 4}, BuilderBot{});
    // Set after all placing is done, so that the starting figures are known. With different values
    // for the teams, a step taken from the wrong one shows: a Foundry must leave 2500 for team A
    // and 2000 for team B.
    game.team_resources(Team::A).cost_scale = 3000;
    game.team_resources(Team::B).cost_scale = 2000;

    // Builds the expected order by hand from the order of placing. A Gunner as victim gives six
    // ids, a Road five because it is no unit, and a BuilderBot also five because its neighbour is
    // then a road.
    Ids units{1, 2, unit_before};
    if (is_unit(kind)) units.push_back(victim);
    units.push_back(unit_after);
    if (!bot) units.push_back(neighbour);
    ASSERT_EQ(game.unit_order(), units);

    destroy_entity(game, victim);

    EXPECT_EQ(game.get_entity(victim), nullptr);
    // Does nothing when the victim is no unit, so the same comparison holds for each kind.
    std::erase(units, victim);
    EXPECT_EQ(game.unit_order(), units);
    // When the victim is a harvester it sits between these two, so this also shows that removal
    // closes the gap without reordering.
    EXPECT_EQ(game.harvesters(), (Ids{harvester_before, harvester_after}));
    EXPECT_EQ(game.team_resources(Team::A).cost_scale, 3000 - c.decrement);
    EXPECT_EQ(game.team_resources(Team::B).cost_scale, 2000);
    EXPECT_EQ(event_texts(current_events(game)), (Texts{removed(victim)}));
    // Scans the whole board rather than the victim's own tile, as a core covers nine. An empty
    // tile passes, since an empty optional never equals an id.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 12; ++x) {
        const Tile& tile = game.tile_at(x, y);
        EXPECT_NE(tile.building, victim) << x << "," << y;
        EXPECT_NE(tile.builder_bot, victim) << x << "," << y;
      }
    }
    if (kind == EntityKind::Core) {
      // The core stood at (5, 4) covering (4..6, 3..5); the bot on it stays.
      for (int y = 3; y <= 5; ++y) {
        for (int x = 4; x <= 6; ++x) EXPECT_EQ(game.tile_at(x, y).building, std::nullopt);
      }
    }
    if (bot) {
      EXPECT_EQ(game.tile_at(5, 4).building, neighbour);
    } else {
      // The bot outlives the building under it and keeps its position, even when that leaves it on
      // open ground.
      EXPECT_EQ(game.tile_at(5, 4).builder_bot, neighbour);
      EXPECT_EQ(entity_common(*game.get_entity(neighbour)).pos(), (Pos{5, 4}));
    }
  }
}

TEST(RemoveBuilding, TakesEveryOccurrenceOfTheIdFromTheLists) {
  Game game = testing::game_with_turn(open_rows(8, 8), {{2, 2, Team::A}, {5, 5, Team::B}});
  const std::uint32_t first = place(game, Team::A, {6, 1}, Harvester{});
  const std::uint32_t second = place(game, Team::A, {7, 1}, Harvester{});
  const testing::HookPause pause;  // the doubled ids are the broken state under test
  // The id stands at both ends of the list, so stopping after the first match would leave one
  // behind.
  IndexSurgery::harvesters(game) = {first, second, first};
  IndexSurgery::unit_order(game) = {1, 2, 1};
  remove_building(game, first);
  EXPECT_EQ(game.harvesters(), (Ids{second}));
  remove_building(game, 1);
  EXPECT_EQ(game.unit_order(), (Ids{2}));
}

// ---- Broken preconditions ----

TEST(RemovalFaults, NameTheBrokenInvariantAndChangeNothing) {
  Game game = testing::game_with_turn(open_rows(10, 8), {{2, 2, Team::A}, {7, 2, Team::B}});
  const testing::HookPause pause;  // the broken state is the point
  const std::uint32_t bot = place(game, Team::A, {5, 6}, BuilderBot{});
  const std::uint32_t road = place(game, Team::A, {6, 6}, Road{});
  const std::uint32_t lost_road = place(game, Team::A, {7, 6}, Road{});
  // Rows run from 0 to 7, so 8 is the first one outside. The tile at (7, 6) still names the road,
  // but removal goes by the entity's own position.
  entity_as<Road>(game, lost_road).common.y = 8;
  const std::uint32_t lost_bot = place(game, Team::B, {8, 6}, BuilderBot{});
  entity_as<BuilderBot>(game, lost_bot).common.x = 10;
  const std::uint32_t misplaced_bot = place(game, Team::B, {9, 6}, BuilderBot{});
  // The tile now names a different bot, while the misplaced one still claims to stand there.
  game.tile_at(9, 6).builder_bot = bot;
  // Team B's core lost its north-west tile to a plain road.
  game.tile_at(6, 1).building = place(game, Team::A, {6, 7}, Road{});
  const std::uint32_t edge_core = place(game, Team::B, {1, 6}, Core{});
  // The centre itself is still on the board, but the footprint now reaches x = -1.
  entity_as<Core>(game, edge_core).common.x = 0;

  // The three removers share one signature, so the table can name the function to call. The last
  // case shows that destroy_entity passes on the same fault as remove_builder_bot.
  const struct {
    void (*remove)(Game&, std::uint32_t);
    std::uint32_t id;
    std::string text;
  } cases[] = {
      {destroy_entity, 99, "unknown unit id 99"},
      {remove_building, 99, "unknown building id 99"},
      {remove_building, bot, "id " + std::to_string(bot) + " is not a building"},
      {remove_building, lost_road, "building position out of bounds: Pos { x: 7, y: 8 }"},
      {remove_building, 2, "assertion failed: tile.building == Some(id)"},
      {remove_building, edge_core, "assertion failed: self.game_map.in_bounds(p)"},
      {remove_builder_bot, 99, "unknown builder bot id 99"},
      {remove_builder_bot, road, "id " + std::to_string(road) + " is not a builder bot"},
      {remove_builder_bot, lost_bot, "builder bot position out of bounds: Pos { x: 10, y: 6 }"},
      {remove_builder_bot, misplaced_bot,
       "builder bot tile reference mismatch at Pos { x: 9, y: 6 }"},
      {destroy_entity, misplaced_bot, "builder bot tile reference mismatch at Pos { x: 9, y: 6 }"},
  };
  for (const auto& c : cases) expect_clean_fault(game, c.text, [&] { c.remove(game, c.id); });
}

// ---- Overlapping cores ----

// Two cores of a map whose footprints share the column x = 3: the later core
// (id 2, centred at (4, 2)) holds the shared tiles.
class OverlappingCores : public ::testing::Test {
 protected:
  // Core 1 covers columns 1 to 3 and core 2 columns 3 to 5, both in rows 1 to 3.
  Game game = testing::game_with_turn(open_rows(8, 5), {{2, 2, Team::A}, {4, 2, Team::B}});

  std::optional<std::uint32_t> building_at(int x, int y) { return game.tile_at(x, y).building; }
  void expect_column(int x, std::optional<std::uint32_t> id) {
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(building_at(x, y), id) << x << "," << y;
  }
};

TEST_F(OverlappingCores, TheEarlierCoreLeavesTheLaterCoresTilesAlone) {
  ASSERT_EQ(building_at(3, 2), 2u);
  // Core 1 no longer holds all nine of its tiles, yet its removal must not fault: it clears
  // columns 1 and 2 and leaves column 3 to core 2.
  destroy_entity(game, 1);
  expect_column(1, std::nullopt);
  expect_column(2, std::nullopt);
  expect_column(3, 2u);
  expect_column(4, 2u);
  expect_column(5, 2u);
  EXPECT_TRUE(game.is_passable_at(3, 2, Team::B));

  destroy_entity(game, 2);
  for (int x = 1; x <= 5; ++x) expect_column(x, std::nullopt);
  EXPECT_EQ(event_texts(current_events(game)), (Texts{removed(1), removed(2)}));
  EXPECT_TRUE(game.unit_order().empty());
}

TEST_F(OverlappingCores, TheLaterCoreHandsSharedTilesBackToTheEarlierOne) {
  destroy_entity(game, 2);
  expect_column(3, 1u);  // still covered by the living core
  expect_column(4, std::nullopt);
  expect_column(5, std::nullopt);
  // Passability follows the new holder: the tile that served team B as part of its core is now
  // open to team A and closed to team B.
  EXPECT_TRUE(game.is_passable_at(3, 2, Team::A));
  EXPECT_FALSE(game.is_passable_at(3, 2, Team::B));

  destroy_entity(game, 1);
  for (int x = 1; x <= 5; ++x) expect_column(x, std::nullopt);
}

TEST(OverlappingCoreStack, ASharedTilePassesToTheNextLivingCore) {
  // Three cores all covering (3, 2); the tile holds the last one's id.
  Game game =
      testing::game_with_turn(open_rows(8, 5), {{2, 2, Team::A}, {3, 2, Team::B}, {4, 2, Team::A}});
  ASSERT_EQ(game.tile_at(3, 2).building, 3u);
  // Centred at (3, 2), core 2 covers columns 2 to 4, but core 3 was placed later and holds 3 and
  // 4.
  destroy_entity(game, 2);  // held only column 2, which goes back to core 1
  EXPECT_EQ(game.tile_at(3, 2).building, 3u);
  EXPECT_EQ(game.tile_at(2, 2).building, 1u);
  // Column 3 was covered by all three cores and must skip the dead core 2 to reach core 1. Column
  // 4 was covered only by cores 2 and 3, so it ends up empty.
  destroy_entity(game, 3);
  EXPECT_EQ(game.tile_at(3, 2).building, 1u);
  EXPECT_EQ(game.tile_at(4, 2).building, std::nullopt);
  EXPECT_EQ(game.tile_at(5, 2).building, std::nullopt);
  destroy_entity(game, 1);
  for (const Tile& tile : game.game_map.tiles()) EXPECT_EQ(tile.building, std::nullopt);
}

}  // namespace
}  // namespace orlix
