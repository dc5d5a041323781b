/*
 * Checks what a unit can learn about itself: cooldowns, ammunition, the tiles it can attack, a
 * gunner's target and its team's unit count. Each query receives the game and an OwnUnit found by
 * look_up_own_unit, then succeeds or fails according to what the look-up found: nothing, a
 * building, a unit without the property, or one that has it.
 */
#include "bindings/controller/work/own_unit_queries.h"

#include <gtest/gtest.h>

#include "work_test_support.h"

namespace orlix::bindings {
namespace {

struct Scene {
  Game game = game_with_turn(open_rows(12, 12), {{2, 2, Team::A}, {9, 9, Team::B}});
  OwnUnit unit(std::uint32_t id) const { return look_up_own_unit(game, id); }
};

TEST(OwnUnitQueries, CooldownsOfEveryUnitKind) {
  Scene s;
  const std::uint32_t bot = place(s.game, Team::A, Pos{5, 5}, BuilderBot{.unit = {.action_cooldown = 3, .move_cooldown = 4}});
  const std::uint32_t gunner = place(s.game, Team::A, Pos{6, 5}, Gunner{.unit = {.action_cooldown = 1, .move_cooldown = 2}});
  // The core came with the game, so its cooldowns are set in place; std::get throws if entity 1 is
  // not a Core. The six numbers in this test all differ, so mixing up two cooldowns or two units
  // would show.
  std::get<Core>(*s.game.get_entity(1)).unit = {.action_cooldown = 7, .move_cooldown = 8};
  EXPECT_EQ(get_action_cooldown(s.game, s.unit(bot)).value(), 3);
  EXPECT_EQ(get_move_cooldown(s.game, s.unit(bot)).value(), 4);
  EXPECT_EQ(get_action_cooldown(s.game, s.unit(gunner)).value(), 1);
  EXPECT_EQ(get_move_cooldown(s.game, s.unit(gunner)).value(), 2);
  EXPECT_EQ(get_action_cooldown(s.game, s.unit(1)).value(), 7);
  EXPECT_EQ(get_move_cooldown(s.game, s.unit(1)).value(), 8);
}

TEST(OwnUnitQueries, FailuresByKindAndForAGoneUnit) {
  Scene s;
  const std::uint32_t bot = place(s.game, Team::A, Pos{5, 5}, BuilderBot{});
  const std::uint32_t road = place(s.game, Team::A, Pos{6, 6}, Road{});
  const std::uint32_t sentinel = place(s.game, Team::A, Pos{6, 5}, Sentinel{});
  const OwnUnit gone = s.unit(999);
  EXPECT_EQ(failure(get_action_cooldown(s.game, gone)), "Unknown id");
  EXPECT_EQ(failure(get_move_cooldown(s.game, gone)), "Unknown id");
  EXPECT_EQ(failure(get_ammo_type(s.game, gone)), "Unknown id");
  EXPECT_EQ(failure(get_ammo_amount(s.game, gone)), "Unknown id");
  EXPECT_EQ(failure(get_attackable_tiles(s.game, gone)), "Unknown id");
  EXPECT_EQ(failure(get_gunner_target(s.game, gone)), "Unknown id");
  // The unit count does not tell a gone unit from a building; both get this text, unlike the
  // cooldown queries above.
  EXPECT_EQ(failure(get_unit_count(s.game, gone)), "Unit is not a unit");

  EXPECT_EQ(failure(get_action_cooldown(s.game, s.unit(road))), "Unit is not a unit");
  EXPECT_EQ(failure(get_move_cooldown(s.game, s.unit(road))), "Unit is not a unit");
  EXPECT_EQ(failure(get_unit_count(s.game, s.unit(road))), "Unit is not a unit");
  // A builder bot and a core are units but not turrets. The gunner query names the gunner straight
  // away, without a turret complaint first.
  for (std::uint32_t id : {bot, 1u}) {
    EXPECT_EQ(failure(get_ammo_type(s.game, s.unit(id))), "Unit is not a turret");
    EXPECT_EQ(failure(get_ammo_amount(s.game, s.unit(id))), "Unit is not a turret");
    EXPECT_EQ(failure(get_attackable_tiles(s.game, s.unit(id))), "Unit is not a turret");
    EXPECT_EQ(failure(get_gunner_target(s.game, s.unit(id))), "Unit is not a gunner");
  }
  EXPECT_EQ(failure(get_gunner_target(s.game, s.unit(sentinel))), "Unit is not a gunner");
}

TEST(OwnUnitQueries, Ammunition) {
  Scene s;
  const std::uint32_t launcher = place(s.game, Team::B, Pos{5, 5}, Launcher{});
  const std::uint32_t breach = place(s.game, Team::B, Pos{6, 5}, Breach{.ammo = {7, ResourceType::RefinedAxionite}});
  // An empty turret is a success with no type and amount 0, not a failure.
  EXPECT_EQ(get_ammo_type(s.game, s.unit(launcher)).value(), std::nullopt);
  EXPECT_EQ(get_ammo_amount(s.game, s.unit(launcher)).value(), 0);
  EXPECT_EQ(get_ammo_type(s.game, s.unit(breach)).value(), ResourceType::RefinedAxionite);
  EXPECT_EQ(get_ammo_amount(s.game, s.unit(breach)).value(), 7);
}

TEST(OwnUnitQueries, AttackableTilesAreTheTurretsOwn) {
  Scene s;
  const std::uint32_t gunner = place(s.game, Team::A, Pos{5, 5}, Gunner{.direction = Direction::East});
  EXPECT_EQ(get_attackable_tiles(s.game, s.unit(gunner)).value(), (std::vector<Pos>{{6, 5}, {7, 5}, {8, 5}}));
  Game wide = game_with_turn(open_rows(20, 20), {{1, 1, Team::A}, {18, 18, Team::B}});
  const std::uint32_t launcher = place(wide, Team::A, Pos{10, 10}, Launcher{});
  const std::vector<Pos> reach = get_attackable_tiles(wide, look_up_own_unit(wide, launcher)).value();
  // 88 is the number of tiles within squared distance 26 of the launcher, its own left out. The 20
  // x 20 map is large enough that no edge cuts the reach. The list begins at (9, 5), the leftmost
  // tile of the top row in reach: 1 + 25 = 26.
  EXPECT_EQ(reach.size(), 88u);
  EXPECT_EQ(reach.front(), (Pos{9, 5}));
}

TEST(OwnUnitQueries, GunnerTargetStopsAtAWall) {
  Game game = game_with_turn(rows_from({"........", "........", "....#...", "........", "........",
                                        "........", "........", "........"}),
                             {{1, 6, Team::A}, {6, 6, Team::B}});
  // The wall at (4, 2) lies between this gunner and the road at (5, 2), so there is no target. The
  // second gunner, one row down, has a clear line to the bot at (5, 3).
  const std::uint32_t walled = place(game, Team::A, Pos{3, 2}, Gunner{.direction = Direction::East});
  place(game, Team::B, Pos{5, 2}, Road{});
  const std::uint32_t open = place(game, Team::A, Pos{3, 3}, Gunner{.direction = Direction::East});
  place(game, Team::B, Pos{5, 3}, BuilderBot{});
  EXPECT_EQ(get_gunner_target(game, look_up_own_unit(game, walled)).value(), std::nullopt);
  EXPECT_EQ(get_gunner_target(game, look_up_own_unit(game, open)).value(), (Pos{5, 3}));
}

TEST(OwnUnitQueries, UnitCountIncludesCoresOfTheOwnTeamOnly) {
  Scene s;
  EXPECT_EQ(get_unit_count(s.game, s.unit(1)).value(), 1);
  const std::uint32_t bot = place(s.game, Team::A, Pos{5, 5}, BuilderBot{});
  place(s.game, Team::A, Pos{6, 5}, Gunner{});
  place(s.game, Team::A, Pos{6, 6}, Road{});
  place(s.game, Team::B, Pos{7, 5}, BuilderBot{});
  // Core, bot and gunner make 3; the road does not count.
  EXPECT_EQ(get_unit_count(s.game, s.unit(bot)).value(), 3);
  EXPECT_EQ(get_unit_count(s.game, s.unit(2)).value(), 2);
}

}  // namespace
}  // namespace orlix::bindings
