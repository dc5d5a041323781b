/*
 * Exercises healing and damage, by entity id and by tile, on a 10 by 6 board with one core for
 * each team. Tests place entities, overwrite their hit points directly to get a known start, make
 * the calls and compare the hit points left. Neither placing nor overwriting leaves an event, so
 * the event list holds just what the calls under test recorded, in order. Damage that empties an
 * entity's hit points also runs its removal, so tiles, unit order and cost scale are checked there
 * as well.
 */
#include <gtest/gtest.h>

#include "game/health.h"

#include "support/event_text.h"
#include "support/fault_text.h"
#include "support/game_fixture.h"
#include "support/state_digest.h"

namespace orlix {
namespace {

using testing::current_events;
using testing::digest_of;
using testing::event_texts;
using testing::fault_text;
using testing::open_rows;
using testing::place;

using Texts = std::vector<std::string>;

std::string id_text(std::uint32_t id) { return std::to_string(id); }

class Health : public ::testing::Test {
 protected:
  // The two cores take ids 1 and 2, which later tests use as literals. The board's valid positions
  // are x 0 to 9 and y 0 to 5.
  Game game = testing::game_with_turn(open_rows(10, 6), {{2, 2, Team::A}, {7, 2, Team::B}});

  // Needs a living id: get_entity gives a null pointer once an entity is destroyed, so tests
  // compare that pointer instead after a removal.
  std::int32_t hp_of(std::uint32_t id) { return entity_common(*game.get_entity(id)).hp; }
  void set_hp(std::uint32_t id, std::int32_t hp) { entity_common(*game.get_entity(id)).hp = hp; }
};

// ---- Healing ----

TEST_F(Health, HealingAddsAtMostTheMissingHitPoints) {
  const std::uint32_t barrier = place(game, Team::A, {5, 5}, Barrier{});  // 30 hp
  // Two points are missing and 4 are offered, so the event must say 2, the amount really added.
  set_hp(barrier, 28);
  heal_entity(game, barrier, 4);
  EXPECT_EQ(hp_of(barrier), 30);
  heal_entity(game, barrier, 4);  // already full: nothing at all
  EXPECT_EQ(hp_of(barrier), 30);

  set_hp(barrier, 10);
  heal_entity(game, barrier, 4);
  EXPECT_EQ(hp_of(barrier), 14);
  // Zero and negative amounts are ignored rather than turned into damage, and they add no event to
  // the two listed below.
  heal_entity(game, barrier, 0);
  heal_entity(game, barrier, -3);
  EXPECT_EQ(hp_of(barrier), 14);
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"HpChange " + id_text(barrier) + " 2", "HpChange " + id_text(barrier) + " 4"}));
}

TEST_F(Health, HealingAnUnknownEntityFaults) {
  EXPECT_EQ(fault_text([&] { heal_entity(game, 99, 4); }), "unknown entity id");
}

TEST_F(Health, HealAtHealsOnlyTheTeamsOwnBuildingThenBot) {
  const std::uint32_t own_road = place(game, Team::A, {5, 5}, Road{});
  const std::uint32_t enemy_bot = place(game, Team::B, {5, 5}, BuilderBot{});
  set_hp(own_road, 1);
  set_hp(enemy_bot, 10);
  // The heal is worth 4 points: the road goes from 1 to 5. The enemy bot on the same tile stays at
  // 10, although it is damaged too.
  heal_at(game, 5, 5, Team::A);
  EXPECT_EQ(hp_of(own_road), 5);
  EXPECT_EQ(hp_of(enemy_bot), 10);

  const std::uint32_t own_conveyor = place(game, Team::B, {6, 5}, Conveyor{});
  const std::uint32_t own_bot = place(game, Team::B, {6, 5}, BuilderBot{});
  set_hp(own_conveyor, 10);
  set_hp(own_bot, 10);
  // With both belonging to the team, building and bot each get the full 4 points, and the
  // building's event comes first.
  heal_at(game, 6, 5, Team::B);
  EXPECT_EQ(hp_of(own_conveyor), 14);
  EXPECT_EQ(hp_of(own_bot), 14);
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"HpChange " + id_text(own_road) + " 4",
                                                      "HpChange " + id_text(own_conveyor) + " 4",
                                                      "HpChange " + id_text(own_bot) + " 4"}));
}

TEST_F(Health, HealAtOffTheGridFaults) {
  EXPECT_EQ(fault_text([&] { heal_at(game, 10, 0, Team::A); }),
            "assertion failed: self.game_map.in_bounds(pos)");
}

TEST_F(Health, DamagedAllyLooksAtTheBuildingThenTheBot) {
  place(game, Team::A, {4, 5}, Road{});  // at full health
  const std::uint32_t hurt_bot = place(game, Team::A, {4, 5}, BuilderBot{});
  // One point below its full 40 is enough to count as damaged, even though the road beneath it is
  // unhurt.
  set_hp(hurt_bot, 39);
  const std::uint32_t hurt_enemy_wall = place(game, Team::B, {5, 5}, Barrier{});
  set_hp(hurt_enemy_wall, 1);
  const std::uint32_t hurt_own_wall = place(game, Team::A, {6, 5}, Barrier{});
  set_hp(hurt_own_wall, 29);
  place(game, Team::A, {5, 5}, BuilderBot{});  // at full health beside the enemy barrier

  // Off the board the answer is plain false, whereas heal_at faults there. At (5, 5) the answer
  // depends on the team: the barrier of team B is hurt, while the bot of team A standing on it is
  // not.
  const struct {
    Pos pos;
    Team team;
    bool damaged;
  } cases[] = {
      {{-1, 0}, Team::A, false}, {{0, 6}, Team::A, false}, {{4, 5}, Team::A, true},
      {{4, 5}, Team::B, false},  {{5, 5}, Team::A, false}, {{5, 5}, Team::B, true},
      {{6, 5}, Team::A, true},   {{8, 5}, Team::A, false}, {{2, 2}, Team::A, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tile_has_damaged_ally(game, c.pos.x, c.pos.y, c.team), c.damaged)
        << c.pos.x << "," << c.pos.y << " team " << static_cast<int>(c.team);
  }
}

// ---- Damage ----

TEST_F(Health, DamageRecordsTheFullAmountAndDestroysAtZero) {
  const std::uint32_t barrier = place(game, Team::B, {5, 5}, Barrier{});
  set_hp(barrier, 3);
  const std::uint32_t bot = place(game, Team::A, {6, 5}, BuilderBot{});
  // Destroying a builder bot takes 200 off its team's cost scale, so 1200 must end at 1000. The
  // barrier belongs to team B and must not count here.
  game.team_resources(Team::A).cost_scale = 1200;

  // Only 3 points are left, yet the event carries the full -40, followed at once by the removal.
  damage_entity(game, barrier, 40);
  damage_entity(game, bot, 2);
  EXPECT_EQ(hp_of(bot), 38);
  damage_entity(game, bot, 38);  // exactly to 0

  EXPECT_EQ(game.get_entity(barrier), nullptr);
  EXPECT_EQ(game.get_entity(bot), nullptr);
  EXPECT_EQ(game.tile_at(6, 5).builder_bot, std::nullopt);
  EXPECT_EQ(game.unit_order(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(game.team_resources(Team::A).cost_scale, 1000);
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"HpChange " + id_text(barrier) + " -40", "Remove " + id_text(barrier),
                   "HpChange " + id_text(bot) + " -2", "HpChange " + id_text(bot) + " -38",
                   "Remove " + id_text(bot)}));
}

TEST_F(Health, DamagingAnUnknownEntityFaults) {
  EXPECT_EQ(fault_text([&] { damage_entity(game, 42, 2); }), "unknown entity id 42");
}

TEST_F(Health, AttackingATileHitsOnlyItsBuilding) {
  const std::uint32_t lone_bot = place(game, Team::B, {5, 5}, BuilderBot{});
  const std::uint32_t road = place(game, Team::B, {6, 5}, Road{});
  const std::uint32_t bot_on_road = place(game, Team::B, {6, 5}, BuilderBot{});

  // The four calls that follow find no building, so the digest must come out the same; y = 6 is
  // the first row below the board.
  const auto before = digest_of(game);
  damage_building_at(game, 5, 5, 2);   // only a builder bot
  damage_building_at(game, 4, 5, 2);   // open ground
  damage_building_at(game, -1, 5, 2);  // off the grid
  damage_building_at(game, 5, 6, 2);
  EXPECT_EQ(digest_of(game), before);
  EXPECT_EQ(hp_of(lone_bot), 40);

  damage_building_at(game, 6, 5, 2);
  EXPECT_EQ(hp_of(road), 3);
  EXPECT_EQ(hp_of(bot_on_road), 40);
  // Core 1 is centred at (2, 2) and covers (1..3, 1..3), so this tile leads to it and its hit
  // points drop from 500 to 498.
  damage_building_at(game, 2, 1, 2);  // a core tile off its centre hits the core
  EXPECT_EQ(hp_of(1), 498);
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"HpChange " + id_text(road) + " -2", "HpChange 1 -2"}));
}

}  // namespace
}  // namespace orlix
