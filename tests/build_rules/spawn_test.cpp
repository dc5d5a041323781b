/*
 * Checks spawn_builder_bot, which makes a bot for the team of the core it is given, charges that
 * team and sets the core's cooldown. The bot goes into the tile's bot field, so a building on the
 * same tile, even the core itself, stays where it is. The remaining tests cover the unit cap,
 * which is counted for each team, and the faults for a wrong core id, a position off the map and a
 * tile that already has a bot.
 */
#include <gtest/gtest.h>

#include "game/build/build.h"
#include "support/event_text.h"
#include "support/game_fixture.h"
#include "support/state_digest.h"

namespace orlix {
namespace {

using testing::current_events;
using testing::entity_as;
using testing::event_texts;
using testing::expect_clean_fault;
using testing::open_rows;
using testing::place;

using Ids = std::vector<std::uint32_t>;
using Texts = std::vector<std::string>;

class Spawn : public ::testing::Test {
 protected:
  Game game = testing::game_with_turn(open_rows(12, 8), {{2, 2, Team::A}, {9, 2, Team::B}});
  TeamResources& b() { return game.team_resources(Team::B); }
};

TEST_F(Spawn, MakesABotOfTheCoresTeamAndSetsTheCoreCooldownToOne) {
  // Starting from 3 tells the two possible rules apart: setting gives 1, adding would give 4.
  entity_as<Core>(game, 2).unit.action_cooldown = 3;
  b().cost_scale = 1500;

  const std::uint32_t bot = spawn_builder_bot(game, 2, 8, 1);  // on its own core

  EXPECT_EQ(bot, 3u);
  EXPECT_EQ(game.next_id, 3);
  const BuilderBot& made = entity_as<BuilderBot>(game, bot);
  EXPECT_EQ(made.common.pos(), (Pos{8, 1}));
  EXPECT_EQ(made.common.team, Team::B);
  EXPECT_EQ(made.common.hp, 40);
  EXPECT_EQ(made.common.max_hp, 40);
  EXPECT_EQ(made.unit.action_cooldown, 0);
  EXPECT_EQ(made.unit.move_cooldown, 0);
  EXPECT_FALSE(made.unit.marker_placed);
  EXPECT_EQ(game.tile_at(8, 1).builder_bot, bot);
  EXPECT_EQ(game.tile_at(8, 1).building, 2u);  // the core's tile stays the core's
  EXPECT_EQ(game.unit_order(), (Ids{1, 2, bot}));
  // 500 - 45 = 455, paid at the old scale; the spawn's own step of 200 then takes the scale from
  // 1500 to 1700.
  EXPECT_EQ(b(), (TeamResources{455, 0, 0, 0, 1700}));  // 30 x 1.5
  EXPECT_EQ(game.team_resources(Team::A), (TeamResources{500, 0, 0, 0, 1000}));
  EXPECT_EQ(entity_as<Core>(game, 2).unit.action_cooldown, 1);  // set, not added
  // The snapshot comes before the cooldown here, the other way round from a build.
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"EntitySnapshot 3 BuilderBot", "ActionCooldown 2 1"}));
}

TEST_F(Spawn, LeavesTheTilesBuildingAloneEvenAMarker) {
  const std::uint32_t marker = place(game, Team::A, {5, 5}, Marker{.value = 4});
  // (5, 5) is well away from the core at (2, 2): the spawn does not test the distance, so a caller
  // must.
  const std::uint32_t bot = spawn_builder_bot(game, 1, 5, 5);
  EXPECT_EQ(game.tile_at(5, 5).building, marker);
  EXPECT_EQ(entity_as<Marker>(game, marker).value, 4u);
  EXPECT_EQ(game.tile_at(5, 5).builder_bot, bot);
  EXPECT_EQ(bot, marker + 1);
}

TEST_F(Spawn, AllowedAtFortyNineUnitsRefusedAtFifty) {
  // 48 gunners fill rows 4 to 7 of the 12 columns, and the core is the 49th unit. Row 4 and below
  // is clear of both cores.
  for (int i = 0; i < 48; ++i) place(game, Team::A, {i % 12, 4 + i / 12}, Gunner{});
  ASSERT_EQ(game.unit_count(Team::A), 49);
  spawn_builder_bot(game, 1, 0, 4);
  ASSERT_EQ(game.unit_count(Team::A), 50);
  expect_clean_fault(game, "team A is at the unit cap", [&] { spawn_builder_bot(game, 1, 1, 4); });
  // The tile holds a gunner of team A, and a bot of team B is still put there.
  spawn_builder_bot(game, 2, 1, 4);  // the other team is not held back
}

TEST_F(Spawn, BrokenPreconditionsFaultAndChangeNothing) {
  // The bot and the road exist but are no cores, which gives another text than id 99, where no
  // entity is found at all.
  const std::uint32_t standing = place(game, Team::A, {5, 5}, BuilderBot{});
  const std::uint32_t road = place(game, Team::A, {6, 5}, Road{});
  const struct {
    std::uint32_t core;
    Pos pos;
    std::string text;
  } cases[] = {
      {99, {4, 4}, "unknown core"},
      {1, {12, 4}, "builder spawn position out of bounds: Pos { x: 12, y: 4 }"},
      {1, {4, -1}, "builder spawn position out of bounds: Pos { x: 4, y: -1 }"},
      {1, {5, 5}, "tile already has builder bot"},
      {standing, {4, 4}, "core id is not a core"},
      {road, {4, 4}, "core id is not a core"},
  };
  for (const auto& c : cases) {
    expect_clean_fault(game, c.text, [&] { spawn_builder_bot(game, c.core, c.pos.x, c.pos.y); });
  }
}

}  // namespace
}  // namespace orlix
