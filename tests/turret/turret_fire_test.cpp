/*
 * Checks the turret actions by placing entities straight into a small game, calling one action and
 * comparing the current turn's log, in exact order, with a hand-written list. Hit points,
 * ammunition, cooldowns and tile indexes are then read back from the state, since a log can be
 * right while the state is not. Failing calls are checked for their fault text and for having left
 * things as they were. The first fixture has a single enemy core; later tests aim off the grid or
 * use two cores that overlap.
 */
#include "game/turret/turret_fire.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/event_text.h"
#include "support/fault_text.h"
#include "support/game_fixture.h"
#include "support/state_digest.h"

namespace orlix {
namespace {

using testing::current_events;
using testing::entity_as;
using testing::event_text;
using testing::fault_text;
using testing::open_rows;
using testing::place;
using testing::take_out;

using Log = std::vector<std::string>;

std::string id_text(std::uint32_t id) { return std::to_string(id); }
// This and the next helpers spell the expected events the way support/event_text.h prints them, so
// both must change together. `delta` is signed: hp(5, -18) gives "HpChange 5 -18".
std::string hp(std::uint32_t id, int delta) {
  return "HpChange " + id_text(id) + " " + std::to_string(delta);
}
// `value` is the cooldown after the change, not the amount added.
std::string action(std::uint32_t id, int value) {
  return "ActionCooldown " + id_text(id) + " " + std::to_string(value);
}
std::string move_cd(std::uint32_t id, int value) {
  return "MoveCooldown " + id_text(id) + " " + std::to_string(value);
}
std::string removed(std::uint32_t id) { return "Remove " + id_text(id); }
std::string pos_text(Pos pos) { return std::to_string(pos.x) + "," + std::to_string(pos.y); }
std::string shot(Pos from, Pos to) { return "TurretShot " + pos_text(from) + " " + pos_text(to); }

// Reads the latest turn. Entities put down with place leave no trace here, so a log holds just
// what the tested calls recorded.
Log log_of(const Game& game) { return testing::event_texts(current_events(game)); }

// The pointer is dereferenced unchecked, so the id must still exist; for an entity that a shot
// destroyed, look for its "Remove" text instead.
std::int32_t hp_of(Game& game, std::uint32_t id) {
  return entity_common(*game.get_entity(id)).hp;
}

// Sets the ammunition type even when `ammo` is 0, a combination that the spending test below uses
// to see the type cleared.
template <typename Kind>
Kind loaded(Direction direction, std::int32_t ammo, ResourceType type) {
  Kind turret{};
  turret.direction = direction;
  turret.ammo = {ammo, type};
  return turret;
}

// An open 20x20 grid with team B's core centred on (10, 6): its footprint
// covers x 9..11, y 5..7.
class TurretFire : public ::testing::Test {
 protected:
  Game game = testing::game_with_turn(open_rows(20, 20), {{10, 6, Team::B}});
  // new_game creates the core before a test can place anything, so it takes the first id.
  static constexpr std::uint32_t kCore = 1;
};

// ---- Spending a shot ----

TEST_F(TurretFire, SpendingTakesAmmunitionAndClearsItsTypeAtZero) {
  // The rows cover a partial spend that keeps the type (5 - 2 = 3), two spends that reach exactly
  // zero and lose it, and a spend of nothing from an empty turret, which must lose it too.
  const struct {
    std::int32_t ammo;
    std::int32_t spend;
    std::int32_t cooldown;
    std::int32_t ammo_after;
    std::optional<ResourceType> type_after;
  } cases[] = {
      {5, 2, 1, 3, ResourceType::RefinedAxionite},
      {2, 2, 1, 0, std::nullopt},
      {10, 10, 3, 0, std::nullopt},
      {0, 0, 1, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::uint32_t id =
        place(game, Team::A, {2, 15},
              loaded<Gunner>(Direction::East, c.ammo, ResourceType::RefinedAxionite));
    // Starting from 2 rather than 0 tells adding from overwriting: a shot with cooldown 3 has to
    // end at 5.
    entity_as<Gunner>(game, id).unit.action_cooldown = 2;
    spend_turret_shot(game, id, c.spend, c.cooldown);
    const Gunner& gunner = entity_as<Gunner>(game, id);
    EXPECT_EQ(gunner.ammo.ammo_amount, c.ammo_after);
    EXPECT_EQ(gunner.ammo.ammo_type, c.type_after);
    EXPECT_EQ(gunner.unit.action_cooldown, 2 + c.cooldown);
    // The log grows over the passes because the game is shared, so the latest entry is the one to
    // compare.
    EXPECT_EQ(log_of(game).back(), action(id, 2 + c.cooldown));
    // Frees the tile (2, 15) for the turret of the next pass.
    take_out(game, id);
  }
}

// Covers the three ways to be refused: an id with no entity, an entity that is no turret, and too
// few rounds. The core is included because it carries unit state and cooldowns like a turret, yet
// must still be rejected.
TEST_F(TurretFire, SpendingFaultsWithoutChangingTheTurret) {
  const std::uint32_t gunner =
      place(game, Team::A, {2, 15}, loaded<Gunner>(Direction::East, 1, ResourceType::Titanium));
  const std::uint32_t road = place(game, Team::A, {3, 15}, Road{});
  EXPECT_EQ(fault_text([&] { spend_turret_shot(game, 999, 2, 1); }), "unknown turret id");
  EXPECT_EQ(fault_text([&] { spend_turret_shot(game, road, 2, 1); }), "not a turret");
  EXPECT_EQ(fault_text([&] { spend_turret_shot(game, kCore, 2, 1); }), "not a turret");
  // One round is loaded and two are asked for; the checks after this show that the count was not
  // driven below zero and that no cooldown was added.
  EXPECT_EQ(fault_text([&] { spend_turret_shot(game, gunner, 2, 1); }),
            "turret " + id_text(gunner) + " does not have enough ammo");
  EXPECT_EQ(entity_as<Gunner>(game, gunner).ammo.ammo_amount, 1);
  EXPECT_EQ(entity_as<Gunner>(game, gunner).unit.action_cooldown, 0);
  EXPECT_TRUE(current_events(game).empty());
}

// ---- Gunner ----

TEST_F(TurretFire, GunnerHitsTheBotBeforeTheBuildingAndSpendsTwoRounds) {
  for (const bool refined : {false, true}) {
    // A new game for each pass gives an empty log and free tiles, so the second expected list need
    // not account for the first shot.
    Game fresh = testing::game_with_turn(open_rows(20, 20), {});
    const ResourceType type = refined ? ResourceType::RefinedAxionite : ResourceType::Titanium;
    const std::uint32_t gunner =
        place(fresh, Team::A, {5, 5}, loaded<Gunner>(Direction::East, 2, type));
    const std::uint32_t road = place(fresh, Team::B, {6, 5}, Road{});
    const std::uint32_t bot = place(fresh, Team::B, {6, 5}, BuilderBot{});
    // The bot starts with 40 hit points: the plain shot leaves it 30, the refined one leaves none.
    const std::int32_t damage = refined ? 40 : 10;

    fire_gunner(fresh, gunner, 6, 5, refined);
    // 40 takes the bot's last hit points; its removal comes with the damage.
    Log expected{hp(bot, -damage)};
    if (refined) expected.push_back(removed(bot));
    // A gunner's shot is recorded after its damage, whereas the sentinel and breach tests below
    // expect the shot first. The order is part of what is checked.
    expected.push_back(shot({5, 5}, {6, 5}));
    expected.push_back(action(gunner, 1));
    EXPECT_EQ(log_of(fresh), expected);
    // Even when the refined shot destroys the bot, the road under it keeps its full 5 hit points;
    // nothing carries over to the building.
    EXPECT_EQ(hp_of(fresh, road), 5);
    const Gunner& after = entity_as<Gunner>(fresh, gunner);
    EXPECT_EQ(after.ammo.ammo_amount, 0);
    EXPECT_EQ(after.ammo.ammo_type, std::nullopt);
  }
}

TEST_F(TurretFire, GunnerRefusesAnInvalidTargetBeforeDoingAnything) {
  const std::uint32_t gunner =
      place(game, Team::A, {5, 12}, loaded<Gunner>(Direction::East, 4, ResourceType::Titanium));
  place(game, Team::B, {6, 12}, Barrier{});
  // The barrier on (6, 12) stands between the gunner and this one, which makes (7, 12) an invalid
  // target although it lies in the facing direction.
  const std::uint32_t behind = place(game, Team::B, {7, 12}, Barrier{});
  EXPECT_EQ(fault_text([&] { fire_gunner(game, gunner, 7, 12, false); }),
            "fire_gunner target is not valid");
  EXPECT_EQ(fault_text([&] { fire_gunner(game, 999, 6, 12, false); }), "unknown turret");
  // 30 is a barrier's full hit points, so the refused shot did not reach it.
  EXPECT_EQ(hp_of(game, behind), 30);
  EXPECT_TRUE(current_events(game).empty());
}

// ---- Sentinel ----

TEST_F(TurretFire, RefinedSentinelShotStunsTheCoreThenTheBotOnTheTile) {
  const std::uint32_t sentinel = place(
      game, Team::A, {10, 10}, loaded<Sentinel>(Direction::North, 10, ResourceType::RefinedAxionite));
  // The tile (10, 7) belongs to the core's footprint, so the target holds both a building and a
  // bot.
  const std::uint32_t bot = place(game, Team::B, {10, 7}, BuilderBot{});
  // Shows that the stun adds to what is there: the bot's move cooldown goes from 1 to 6, while the
  // cooldowns that were 0 go to 5.
  entity_as<BuilderBot>(game, bot).unit.move_cooldown = 1;

  fire_sentinel(game, sentinel, 10, 7, true);
  // The bot alone takes the 18 damage, but the stun reaches both units on the tile, the core first
  // and then the bot. The sentinel's own cooldown comes last.
  EXPECT_EQ(log_of(game), (Log{shot({10, 10}, {10, 7}), hp(bot, -18), action(kCore, 5),
                               move_cd(kCore, 5), action(bot, 5), move_cd(bot, 6),
                               action(sentinel, 3)}));
  EXPECT_EQ(hp_of(game, kCore), 500);
  EXPECT_EQ(hp_of(game, bot), 22);
  EXPECT_EQ(entity_as<Core>(game, kCore).unit.action_cooldown, 5);
  EXPECT_EQ(entity_as<BuilderBot>(game, bot).unit.move_cooldown, 6);
  const Sentinel& after = entity_as<Sentinel>(game, sentinel);
  EXPECT_EQ(after.ammo.ammo_amount, 0);
  EXPECT_EQ(after.ammo.ammo_type, std::nullopt);
}

// Two shots from one sentinel: the first destroys the bot it hits, so no stun entries may follow,
// and the second strikes a unit that survives.
TEST_F(TurretFire, SentinelStunsOnlyUnitsStillOnTheTileAfterTheDamage) {
  const std::uint32_t sentinel = place(
      game, Team::A, {4, 14}, loaded<Sentinel>(Direction::East, 30, ResourceType::RefinedAxionite));
  // A bot that the shot destroys, on a conveyor, which is no unit.
  const std::uint32_t conveyor = place(game, Team::B, {6, 14}, Conveyor{});
  const std::uint32_t doomed = place(game, Team::B, {6, 14}, BuilderBot{});
  // Exactly the damage of one shot, so the bot ends at zero and is removed before the stun looks
  // for units.
  entity_as<BuilderBot>(game, doomed).common.hp = 18;
  // A turret of the sentinel's own team is stunned like any unit.
  const std::uint32_t gunner = place(game, Team::A, {8, 14}, Gunner{});

  fire_sentinel(game, sentinel, 6, 14, true);
  // fire_sentinel is called again while the cooldown from the first shot stands at 3. It does not
  // refuse, and the cooldowns add up to 6 in the log.
  fire_sentinel(game, sentinel, 8, 14, true);
  EXPECT_EQ(log_of(game),
            (Log{shot({4, 14}, {6, 14}), hp(doomed, -18), removed(doomed), action(sentinel, 3),
                 shot({4, 14}, {8, 14}), hp(gunner, -18), action(gunner, 5), move_cd(gunner, 5),
                 action(sentinel, 6)}));
  EXPECT_EQ(hp_of(game, conveyor), 20);
  // Two shots at 10 rounds each leave 10 of the 30.
  EXPECT_EQ(entity_as<Sentinel>(game, sentinel).ammo.ammo_amount, 10);
}

// With no bot on the tile the damage goes to the core. Passing false for the refined flag must
// leave out the stun, so the core's action cooldown stays 0.
TEST_F(TurretFire, SentinelWithoutRefinedAmmunitionOnlyDamages) {
  const std::uint32_t sentinel =
      place(game, Team::A, {10, 10}, loaded<Sentinel>(Direction::North, 10, ResourceType::Titanium));
  fire_sentinel(game, sentinel, 10, 7, false);
  EXPECT_EQ(log_of(game), (Log{shot({10, 10}, {10, 7}), hp(kCore, -18), action(sentinel, 3)}));
  EXPECT_EQ(entity_as<Core>(game, kCore).unit.action_cooldown, 0);
}

TEST_F(TurretFire, ShotsShortOfAmmunitionFaultBeforeAnyDamage) {
  const std::uint32_t target = place(game, Team::B, {6, 5}, BuilderBot{});
  place(game, Team::B, {6, 5}, Road{});
  // Each turret is loaded one round short of its shot: 1 of 2 for the gunner, 9 of 10 for the
  // sentinel and 4 of 5 for the breach. All three are placed while this table is built, before the
  // first shot is tried.
  const struct {
    std::uint32_t turret;
    std::function<void(std::uint32_t)> fire;
  } cases[] = {
      {place(game, Team::A, {5, 5}, loaded<Gunner>(Direction::East, 1, ResourceType::Titanium)),
       [&](std::uint32_t id) { fire_gunner(game, id, 6, 5, false); }},
      {place(game, Team::A, {5, 4}, loaded<Sentinel>(Direction::South, 9, ResourceType::Titanium)),
       [&](std::uint32_t id) { fire_sentinel(game, id, 6, 5, false); }},
      {place(game, Team::A, {4, 5}, loaded<Breach>(Direction::East, 4, ResourceType::Titanium)),
       [&](std::uint32_t id) { fire_breach(game, id, 6, 5); }},
  };
  for (const auto& c : cases) {
    // Compares a digest of the game before and after the call, which covers tiles, hit points,
    // resources and the number of events, but not cooldowns or ammunition.
    testing::expect_clean_fault(game, "turret " + id_text(c.turret) + " does not have enough ammo",
                                [&] { c.fire(c.turret); });
  }
  EXPECT_EQ(hp_of(game, target), 40);
}

TEST_F(TurretFire, SentinelFaults) {
  const std::uint32_t sentinel = place(
      game, Team::A, {4, 14}, loaded<Sentinel>(Direction::East, 10, ResourceType::RefinedAxionite));
  place(game, Team::B, {6, 14}, BuilderBot{});
  // Written straight into the tile, so no entity with this id exists. The unknown turret below
  // uses 998 to keep the two faults distinct.
  game.tile_at(6, 14).building = 999;  // a dangling id under the bot
  EXPECT_EQ(fault_text([&] { fire_sentinel(game, 998, 6, 14, true); }), "unknown turret");
  // Found before the bot takes its damage.
  testing::expect_clean_fault(game, "tile entity id missing from entities: 999",
                              [&] { fire_sentinel(game, sentinel, 6, 14, true); });
}

// ---- Breach ----

TEST_F(TurretFire, BreachHitsACoreOnceAndSplashesEveryoneElse) {
  const std::uint32_t breach =
      place(game, Team::A, {10, 10}, loaded<Breach>(Direction::North, 5, ResourceType::Titanium));
  // Around the target (10, 7): the core covers N, NE, E, W and NW.
  const std::uint32_t road = place(game, Team::A, {11, 8}, Road{});
  // Shares its tile with the road above. The bot takes the splash in its place, and the road keeps
  // its 5 hit points.
  const std::uint32_t own_bot = place(game, Team::A, {11, 8}, BuilderBot{});  // SE
  const std::uint32_t barrier = place(game, Team::A, {10, 8}, Barrier{});     // S, no bot on it
  // Stands on a core tile. The core has already been struck as the target, and this neighbour is
  // passed over together with the bot on it.
  const std::uint32_t spared = place(game, Team::B, {9, 7}, BuilderBot{});    // W, on the core

  fire_breach(game, breach, 10, 7);
  // The core loses 40 once, with no further 20 for the five neighbouring tiles it covers. Splash
  // ignores teams, so the breach's own side is hurt, and the south-east neighbour comes before the
  // south one.
  EXPECT_EQ(log_of(game), (Log{shot({10, 10}, {10, 7}), hp(kCore, -40), hp(own_bot, -20),
                               hp(barrier, -20), action(breach, 1)}));
  EXPECT_EQ(hp_of(game, kCore), 460);
  EXPECT_EQ(hp_of(game, road), 5);
  EXPECT_EQ(hp_of(game, spared), 40);
  EXPECT_EQ(entity_as<Breach>(game, breach).ammo.ammo_amount, 0);
  EXPECT_EQ(entity_as<Breach>(game, breach).ammo.ammo_type, std::nullopt);
}

TEST_F(TurretFire, BreachSparesItsOwnTileAndTheBuildingUnderAStruckBot) {
  // The breach stands directly west of its target, which makes its own tile one of the eight
  // neighbours. Its 60 hit points at the end show that it was skipped.
  const std::uint32_t breach =
      place(game, Team::A, {4, 14}, loaded<Breach>(Direction::East, 5, ResourceType::Titanium));
  const std::uint32_t road = place(game, Team::B, {5, 14}, Road{});
  const std::uint32_t bot = place(game, Team::B, {5, 14}, BuilderBot{});
  const std::uint32_t north = place(game, Team::B, {5, 13}, Barrier{});

  fire_breach(game, breach, 5, 14);
  // The 40 damage removes the bot at once, yet the road beneath it is not struck afterwards,
  // neither by the hit nor by the splash.
  EXPECT_EQ(log_of(game), (Log{shot({4, 14}, {5, 14}), hp(bot, -40), removed(bot),
                               hp(north, -20), action(breach, 1)}));
  EXPECT_EQ(hp_of(game, breach), 60);
  EXPECT_EQ(hp_of(game, road), 5);
}

TEST_F(TurretFire, BreachReadsEachNeighbourAfterTheHitsBeforeIt) {
  // Beside the core, not on it: three of the neighbours are core tiles, and
  // the core falls on the second.
  Game near_core = testing::game_with_turn(open_rows(20, 20), {{10, 5, Team::B}});
  // Enough for one splash of 20 but not for two: 30 falls to 10 at the north tile and is used up
  // at the north-east one.
  entity_as<Core>(near_core, kCore).common.hp = 30;
  const std::uint32_t breach = place(near_core, Team::A, {10, 10},
                                     loaded<Breach>(Direction::North, 5, ResourceType::Titanium));

  fire_breach(near_core, breach, 10, 7);
  // The second entry is still the full -20 although 10 hit points were left. No third one follows,
  // because the north-west tile (9, 6) is already empty when its turn comes.
  EXPECT_EQ(log_of(near_core), (Log{shot({10, 10}, {10, 7}), hp(kCore, -20), hp(kCore, -20),
                                    removed(kCore), action(breach, 1)}));
  EXPECT_FALSE(near_core.tile_at(9, 6).building);
}

TEST_F(TurretFire, BreachFaultsOnAMissingTurret) {
  EXPECT_EQ(fault_text([&] { fire_breach(game, 999, 10, 7); }), "unknown turret");
  EXPECT_EQ(hp_of(game, kCore), 500);
}

// ---- Launcher ----

TEST_F(TurretFire, LauncherMovesTheBotAndLeavesItsCooldowns) {
  const std::uint32_t launcher = place(game, Team::A, {3, 13}, Launcher{});
  place(game, Team::A, {3, 12}, Road{});
  place(game, Team::A, {7, 15}, Road{});
  const std::uint32_t bot = place(game, Team::B, {3, 12}, BuilderBot{});
  // Both values are nonzero, so a launch that cleared or raised either of them would show up
  // below.
  entity_as<BuilderBot>(game, bot).unit = {.action_cooldown = 2, .move_cooldown = 1};

  fire_launcher(game, launcher, bot, 7, 15);
  // A launch is logged as a move of the bot and has no "TurretShot" entry.
  EXPECT_EQ(log_of(game), (Log{"Move " + id_text(bot) + " 7,15", action(launcher, 1)}));
  const BuilderBot& moved = entity_as<BuilderBot>(game, bot);
  EXPECT_EQ(moved.common.pos(), (Pos{7, 15}));
  EXPECT_EQ(moved.unit.action_cooldown, 2);
  EXPECT_EQ(moved.unit.move_cooldown, 1);
  // The position is kept twice, in the bot and in the tile index, so the old tile must be emptied
  // and the new one filled along with the bot's own coordinates.
  EXPECT_FALSE(game.tile_at(3, 12).builder_bot);
  EXPECT_EQ(game.tile_at(7, 15).builder_bot, bot);
  // The launcher was placed without ammunition and fired all the same; the amount must stay at 0
  // and not go negative.
  EXPECT_EQ(entity_as<Launcher>(game, launcher).ammo.ammo_amount, 0);
}

TEST_F(TurretFire, LauncherFaultsLeaveTheBotWhereItStood) {
  const std::uint32_t launcher = place(game, Team::A, {3, 13}, Launcher{});
  const std::uint32_t road = place(game, Team::A, {3, 12}, Road{});
  const std::uint32_t bot = place(game, Team::B, {3, 12}, BuilderBot{});
  const std::uint32_t stray = place(game, Team::B, {0, 0}, BuilderBot{});
  entity_as<BuilderBot>(game, stray).common.x = -1;  // crafted: a bot off the grid

  // The first two calls name something that is no bot: a road, and an id without an entity. The
  // third has a valid destination but a bot whose own position is off the grid. The fourth has a
  // valid bot and a destination one column past the last, as x runs from 0 to 19.
  const struct {
    std::function<void()> call;
    std::string text;
  } cases[] = {
      {[&] { fire_launcher(game, launcher, road, 4, 12); },
       "fire_launcher: bot_id " + id_text(road) + " is not a builder bot"},
      {[&] { fire_launcher(game, launcher, 999, 4, 12); },
       "fire_launcher: bot_id 999 is not a builder bot"},
      {[&] { fire_launcher(game, launcher, stray, 4, 12); },
       "position out of bounds: Pos { x: -1, y: 0 }"},
      {[&] { fire_launcher(game, launcher, bot, 20, 3); },
       "position out of bounds: Pos { x: 20, y: 3 }"},
  };
  for (const auto& c : cases) EXPECT_EQ(fault_text(c.call), c.text);
  EXPECT_EQ(game.tile_at(3, 12).builder_bot, bot);
  EXPECT_EQ(entity_as<BuilderBot>(game, bot).common.pos(), (Pos{3, 12}));
  EXPECT_TRUE(current_events(game).empty());
}

// ---- Turning a gunner ----

TEST_F(TurretFire, RotationCostsTenTitaniumWhateverTheCostScale) {
  const std::uint32_t gunner = place(game, Team::A, {5, 5}, Gunner{.direction = Direction::East});
  // A scale of 3000 triples scaled prices. If it applied here, the turn would cost 30 and leave
  // 470 of the 500 titanium instead of 490.
  game.team_resources(Team::A).cost_scale = 3000;

  rotate_gunner(game, gunner, Direction::Southwest);
  EXPECT_EQ(game.team_resources(Team::A).titanium, 490);
  EXPECT_EQ(game.team_resources(Team::B).titanium, 500);
  const Gunner& turned = entity_as<Gunner>(game, gunner);
  EXPECT_EQ(turned.direction, Direction::Southwest);
  EXPECT_EQ(turned.unit.action_cooldown, 1);
  // An assertion that stops the test, because the next line indexes the first event and takes it
  // as a snapshot.
  ASSERT_EQ(log_of(game), (Log{"EntitySnapshot " + id_text(gunner) + " Gunner", action(gunner, 1)}));
  const auto& snapshot = std::get<event::EntitySnapshot>(current_events(game)[0]);
  EXPECT_EQ(std::get<Gunner>(snapshot.entity).direction, Direction::Southwest);
  // The snapshot already holds the new cooldown even though the cooldown event comes after it, so
  // the gunner must be fully updated before it is recorded.
  EXPECT_EQ(std::get<Gunner>(snapshot.entity).unit.action_cooldown, 1);
}

TEST_F(TurretFire, RotationFaultsInOrderAndChangeNothing) {
  const std::uint32_t gunner = place(game, Team::A, {5, 5}, Gunner{.direction = Direction::East});
  const std::uint32_t sentinel = place(game, Team::A, {5, 9}, Sentinel{});
  const std::string g = id_text(gunner);
  // Rows that break two rules at once fix the order of the checks. Facing East again with a
  // cooldown of 1 reports the cooldown, and Centre with 9 titanium reports the direction. The last
  // row has the 10 titanium but a negative axionite balance, which is refused even though the turn
  // takes no axionite.
  const struct {
    std::uint32_t id;
    Direction direction;
    std::int32_t cooldown;
    TeamResources team;
    std::string text;
  } cases[] = {
      {999, Direction::North, 0, {.titanium = 500}, "unknown turret 999"},
      {sentinel, Direction::North, 0, {.titanium = 500},
       "rotate_gunner called on non-gunner " + id_text(sentinel)},
      {kCore, Direction::North, 0, {.titanium = 500}, "rotate_gunner called on non-gunner 1"},
      {gunner, Direction::East, 1, {.titanium = 500}, "gunner " + g + " cannot rotate yet"},
      {gunner, Direction::East, 0, {.titanium = 500},
       "gunner " + g + " must rotate to a different compass direction"},
      {gunner, Direction::Centre, 0, {.titanium = 500},
       "gunner " + g + " must rotate to a different compass direction"},
      {gunner, Direction::Centre, 0, {.titanium = 9},
       "gunner " + g + " must rotate to a different compass direction"},
      {gunner, Direction::North, 0, {.titanium = 9}, "team A cannot afford gunner rotation"},
      {gunner, Direction::North, 0, {.titanium = 10, .axionite = -1},
       "team A cannot afford gunner rotation"},
  };
  for (const auto& c : cases) {
    // Replaces the whole struct, so one row's balance cannot leak into the next; the same value
    // then serves as the expected state after the fault.
    game.team_resources(Team::A) = c.team;
    entity_as<Gunner>(game, gunner).unit.action_cooldown = c.cooldown;
    EXPECT_EQ(fault_text([&] { rotate_gunner(game, c.id, c.direction); }), c.text);
    EXPECT_EQ(game.team_resources(Team::A), c.team);
    EXPECT_EQ(entity_as<Gunner>(game, gunner).direction, Direction::East);
  }
  EXPECT_TRUE(current_events(game).empty());

  game.team_resources(Team::A) = {.titanium = 10};
  entity_as<Gunner>(game, gunner).unit.action_cooldown = 0;
  rotate_gunner(game, gunner, Direction::North);  // exactly 10 is enough
  EXPECT_EQ(game.team_resources(Team::A).titanium, 0);
}

using testing::event_texts;
using Texts = std::vector<std::string>;

std::string n(std::uint32_t id) { return std::to_string(id); }

// ---- Shots aimed off the grid ----

TEST(TurretShotsOffTheGrid, ABreachSplashesTheNeighboursThatLieOnTheGrid) {
  Game game = testing::game_with_turn(open_rows(20, 20), {});
  const auto breach = place(game, Team::A, {3, 5}, Breach{.ammo = {5, ResourceType::Titanium}, .direction = Direction::West});
  const auto north_east = place(game, Team::B, {0, 4}, Barrier{});
  const auto east = place(game, Team::B, {0, 5}, BuilderBot{});
  const auto south_east = place(game, Team::A, {0, 6}, Road{});
  // The target column is x = -1, so five of the eight neighbours are off the grid too, and the
  // three at x = 0 remain. The shot is still recorded, with nothing struck at its centre.
  fire_breach(game, breach, -1, 5);
  // Bot, barrier and road each lose 20, own side included. The road has 5 hit points, so its
  // removal directly follows its damage, before the breach's cooldown.
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"TurretShot 3,5 -1,5", "HpChange " + n(north_east) + " -20", "HpChange " + n(east) + " -20",
                   "HpChange " + n(south_east) + " -20", "Remove " + n(south_east),
                   "ActionCooldown " + n(breach) + " 1"}));
}

TEST(TurretShotsOffTheGrid, ASentinelOnlyRecordsItsShotAndSpendsIt) {
  Game game = testing::game_with_turn(open_rows(20, 20), {});
  const auto sentinel =
      place(game, Team::A, {0, 5}, Sentinel{.ammo = {10, ResourceType::RefinedAxionite}, .direction = Direction::West});
  // A bystander next to the sentinel: its absence from the log shows that a shot off the grid
  // neither hurts nor stuns anyone.
  place(game, Team::B, {0, 4}, BuilderBot{});
  fire_sentinel(game, sentinel, -1, 5, true);
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"TurretShot 0,5 -1,5", "ActionCooldown " + n(sentinel) + " 3"}));
  // The full 10 rounds are gone although nothing was hit.
  EXPECT_EQ(std::get<Sentinel>(*game.get_entity(sentinel)).ammo.ammo_amount, 0);
}

// ---- A tile shared by two overlapping cores ----

// Core 1 (A) centred on (2, 2) and core 2 (B) on (4, 2) share the column
// x = 3, whose tiles the later core holds.
class SharedCoreTile : public ::testing::Test {
 protected:
  Game game = testing::game_with_turn(open_rows(12, 12), {{2, 2, Team::A}, {4, 2, Team::B}});
  // Inside this fixture's tests the name hides the free hp() above, so hp(1) is a number of hit
  // points here and not an event text. The entity must still exist.
  std::int32_t hp(std::uint32_t id) const { return entity_common(*game.get_entity(id)).hp; }
};

TEST_F(SharedCoreTile, AGunnerHitsOnlyTheCoreThatHoldsTheTile) {
  const auto gunner = place(game, Team::A, {3, 6}, Gunner{.ammo = {2, ResourceType::Titanium}, .direction = Direction::North});
  // The tile (3, 3) lies in both footprints, but the tile names one building, core 2, which alone
  // drops from 500 to 490.
  fire_gunner(game, gunner, 3, 3, false);
  EXPECT_EQ(hp(1), 500);
  EXPECT_EQ(hp(2), 490);
}

TEST_F(SharedCoreTile, ABreachHitsTheHolderOnceAndTheOtherCoreThroughEachOfItsTiles) {
  const auto breach = place(game, Team::A, {3, 7}, Breach{.ammo = {5, ResourceType::Titanium}, .direction = Direction::North});
  fire_breach(game, breach, 3, 2);
  // Core 2 holds the target tile and its tiles north, south and east of it;
  // core 1's tiles to the west (2, 1), (2, 2), (2, 3) are its own.
  EXPECT_EQ(hp(2), 460);
  // Three splashes of 20 take core 1 from 500 to 440. The rule of one hit per core covers the core
  // under the target, not a core that is reached through its neighbours.
  EXPECT_EQ(hp(1), 440);
}

TEST_F(SharedCoreTile, DestroyingTheHolderHandsTheSharedTilesToTheOtherCore) {
  const auto sentinel =
      place(game, Team::A, {3, 8}, Sentinel{.ammo = {10, ResourceType::Titanium}, .direction = Direction::North});
  // One sentinel shot of 18 is then exactly enough to destroy core 2.
  std::get<Core>(*game.get_entity(2)).common.hp = 18;
  fire_sentinel(game, sentinel, 3, 2, false);
  EXPECT_EQ(game.get_entity(2), nullptr);
  // The shared column x = 3 must pass to core 1, which still covers it, while x = 5 belonged to
  // core 2 alone and must end up empty. Clearing the whole footprint would leave core 1 standing
  // without three of its tiles.
  for (std::int32_t y = 1; y <= 3; ++y) {
    EXPECT_EQ(game.tile_at(3, y).building, 1u) << y;
    EXPECT_EQ(game.tile_at(5, y).building, std::nullopt) << y;
  }
  // The handover comes after the damage, so none of the shot reaches core 1.
  EXPECT_EQ(hp(1), 500);
}

}  // namespace
}  // namespace orlix
