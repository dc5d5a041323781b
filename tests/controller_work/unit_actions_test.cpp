// Moving, firing, healing, throwing and turning: the checks' verdicts and
// their order, and what each commit changes and records.

#include "bindings/controller/work/unit_actions.h"

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "game/removal.h"

namespace orlix::bindings::work_testing {
namespace {


// Places a turret with the given facing and load and returns its id. An ammo count of 0 forces the
// type to nullopt whatever the caller passes, which keeps the rule that an empty turret has no
// ammo type; RefinedGunnerShotDealsFortyAndSpendsAmmo checks that firing keeps it too. Turret must
// have direction and ammo fields, so a Launcher, which has no direction, goes through launcher_at.
template <typename Turret>
std::uint32_t turret_at(Game& game, Pos pos, Direction facing, std::int32_t ammo,
                        std::optional<ResourceType> type = ResourceType::Titanium, Team team = Team::A) {
  Turret turret;
  turret.direction = facing;
  turret.ammo = TurretAmmo{.ammo_amount = ammo, .ammo_type = ammo > 0 ? type : std::nullopt};
  return place(game, team, pos, turret);
}

std::uint32_t launcher_at(Game& game, Pos pos, Team team = Team::A) { return place(game, team, pos, Launcher{}); }

// The wrappers from here to rotate turn a check's result into its failure text, or "<no failure>",
// so that a case can compare verdicts as strings. They run the check alone, with no commit after
// it.
std::string move_from(Game& game, std::uint32_t id, Direction d) { return failure(can_move_check(game, own(game, id), d)); }
std::string fire_at(Game& game, std::uint32_t id, Pos t) { return failure(can_fire_check(game, own(game, id), t)); }
std::string heal_at_pos(Game& game, std::uint32_t id, Pos p) { return failure(can_heal_check(game, own(game, id), p)); }
std::string launch(Game& game, std::uint32_t id, Pos from, Pos to) {
  return failure(can_launch_check(game, own(game, id), from, to));
}
std::string rotate(Game& game, std::uint32_t id, Direction d) { return failure(can_rotate_check(game, own(game, id), d)); }

class UnitActionCheck : public ::testing::TestWithParam<CheckCase> {};

// Each case gets a new match, sets up its own board inside run and returns the verdict as text, so
// cases cannot influence one another.
TEST_P(UnitActionCheck, Verdict) {
  Game game = open_match();
  EXPECT_EQ(GetParam().run(game), GetParam().expected);
}

// Each case carries a name, a function that prepares the board and asks one of the checks, and the
// text expected back. Many refusals share one text such as "Cannot move", so a new refusal case
// should break a single condition; otherwise it cannot show which one decided.
const std::vector<CheckCase> kChecks = {
    // ---- move ----
    {"MoveOntoOwnRoad",
     [](Game& g) { place(g, Team::A, {6, 5}, Road{}); return move_from(g, bot_at(g, {5, 5}), Direction::East); }, "<no failure>"},
    {"MoveOntoEnemyConveyorAndBridge",
     [](Game& g) {
       // Enemy conveyors and bridges can be walked on as well as own roads. North is towards
       // smaller y, so (5, 4) is the tile above the bot. Asking twice in a row works because a
       // check leaves the bot where it is.
       place(g, Team::B, {6, 5}, Conveyor{});
       place(g, Team::B, {5, 4}, Bridge{});
       const auto bot = bot_at(g, {5, 5});
       return move_from(g, bot, Direction::East) + "," + move_from(g, bot, Direction::North);
     },
     "<no failure>,<no failure>"},
    {"MoveOntoOwnCoreTile", [](Game& g) { return move_from(g, bot_at(g, {4, 4}), Direction::Northwest); }, "<no failure>"},
    {"MoveOntoEnemyCore", [](Game& g) { return move_from(g, bot_at(g, {7, 7}), Direction::East); }, "Cannot move"},
    {"MoveOntoBareGround", [](Game& g) { return move_from(g, bot_at(g, {5, 5}), Direction::South); }, "Cannot move"},
    {"MoveCentre",
     [](Game& g) { const auto bot = bot_at(g, {5, 5}); place(g, Team::A, {5, 5}, Road{}); return move_from(g, bot, Direction::Centre); },
     "Cannot move"},
    {"MoveOntoAnotherBot",
     [](Game& g) { place(g, Team::A, {6, 5}, Road{}); bot_at(g, {6, 5}); return move_from(g, bot_at(g, {5, 5}), Direction::East); },
     "Cannot move"},
    {"MoveOntoBarrier",
     [](Game& g) { place(g, Team::A, {6, 5}, Barrier{}); return move_from(g, bot_at(g, {5, 5}), Direction::East); }, "Cannot move"},
    {"MoveOffTheMap", [](Game& g) { return move_from(g, bot_at(g, {0, 9}), Direction::Southwest); }, "Cannot move"},
    {"MoveWithCooldown",
     [](Game& g) {
       // Without the cooldown this is MoveOntoOwnRoad, which succeeds, so a remaining cooldown of
       // 1 is enough to hold the bot.
       place(g, Team::A, {6, 5}, Road{});
       const auto bot = bot_at(g, {5, 5});
       entity_as<BuilderBot>(g, bot).unit.move_cooldown = 1;
       return move_from(g, bot, Direction::East);
     },
     "Cannot move"},
    {"MoveIgnoresActionCooldown",
     [](Game& g) {
       place(g, Team::A, {6, 5}, Road{});
       const auto bot = bot_at(g, {5, 5});
       entity_as<BuilderBot>(g, bot).unit.action_cooldown = 3;
       return move_from(g, bot, Direction::East);
     },
     "<no failure>"},
    {"MoveByATurret", [](Game& g) { return move_from(g, turret_at<Gunner>(g, {5, 5}, Direction::North, 0), Direction::East); },
     "Cannot move"},
    {"MoveByAGoneUnit", [](Game& g) { return failure(can_move_check(g, OwnUnit{99, nullptr}, Direction::East)); },
     "Cannot move"},

    // ---- fire by a builder bot ----
    {"BuilderFiresAtOwnTile",
     [](Game& g) { place(g, Team::B, {5, 5}, Road{}); return fire_at(g, bot_at(g, {5, 5}), {5, 5}); }, "<no failure>"},
    {"BuilderFiresAtOwnCoreUnderIt", [](Game& g) { return fire_at(g, bot_at(g, {3, 3}), {3, 3}); }, "<no failure>"},
    {"BuilderFiresElsewhere",
     [](Game& g) { place(g, Team::B, {6, 5}, Road{}); return fire_at(g, bot_at(g, {5, 5}), {6, 5}); }, "Cannot fire"},
    {"BuilderFiresAtBareGround", [](Game& g) { return fire_at(g, bot_at(g, {5, 5}), {5, 5}); }, "Cannot fire"},
    {"BuilderFiresAtArmouredConveyor",
     [](Game& g) { place(g, Team::B, {5, 5}, ArmouredConveyor{}); return fire_at(g, bot_at(g, {5, 5}), {5, 5}); },
     "Cannot fire"},
    {"BuilderFiresWithExactlyTwoTitanium",
     [](Game& g) {
       // A builder bot's attack costs 2 titanium, and a balance of exactly 2 covers it. The next
       // case, with 1, marks the other side of the limit.
       place(g, Team::B, {5, 5}, Road{});
       g.team_resources(Team::A).titanium = 2;
       return fire_at(g, bot_at(g, {5, 5}), {5, 5});
     },
     "<no failure>"},
    {"BuilderFiresWithOneTitanium",
     [](Game& g) {
       place(g, Team::B, {5, 5}, Road{});
       g.team_resources(Team::A).titanium = 1;
       return fire_at(g, bot_at(g, {5, 5}), {5, 5});
     },
     "Cannot fire"},
    {"BuilderFiresInAxioniteDebt",
     [](Game& g) {
       place(g, Team::B, {5, 5}, Road{});
       // The titanium is left at the match's start value and would pay for the attack, so the
       // negative axionite balance alone refuses it.
       g.team_resources(Team::A).axionite = -1;
       return fire_at(g, bot_at(g, {5, 5}), {5, 5});
     },
     "Cannot fire"},
    {"BuilderFiresWithCooldown",
     [](Game& g) {
       place(g, Team::B, {5, 5}, Road{});
       const auto bot = bot_at(g, {5, 5});
       entity_as<BuilderBot>(g, bot).unit.action_cooldown = 1;
       return fire_at(g, bot, {5, 5});
     },
     "Cannot fire"},

    // ---- fire by turrets and others ----
    {"GunnerFiresAlongItsRay",
     [](Game& g) { bot_at(g, {7, 5}, Team::B); return fire_at(g, turret_at<Gunner>(g, {5, 5}, Direction::East, 2), {7, 5}); }, "<no failure>"},
    {"GunnerWithoutAmmo",
     [](Game& g) { bot_at(g, {7, 5}, Team::B); return fire_at(g, turret_at<Gunner>(g, {5, 5}, Direction::East, 0), {7, 5}); },
     "Cannot fire"},
    {"GunnerAtAnEmptyTile", [](Game& g) { return fire_at(g, turret_at<Gunner>(g, {5, 5}, Direction::East, 2), {7, 5}); },
     "Cannot fire"},
    {"GunnerWithCooldown",
     [](Game& g) {
       bot_at(g, {7, 5}, Team::B);
       const auto gunner = turret_at<Gunner>(g, {5, 5}, Direction::East, 2);
       entity_as<Gunner>(g, gunner).unit.action_cooldown = 1;
       return fire_at(g, gunner, {7, 5});
     },
     "Cannot fire"},
    {"SentinelInItsBand", [](Game& g) { return fire_at(g, turret_at<Sentinel>(g, {5, 8}, Direction::North, 10), {6, 3}); }, "<no failure>"},
    {"SentinelBehindItself", [](Game& g) { return fire_at(g, turret_at<Sentinel>(g, {5, 5}, Direction::North, 10), {5, 6}); },
     "Cannot fire"},
    {"SentinelOffTheMap", [](Game& g) { return fire_at(g, turret_at<Sentinel>(g, {5, 1}, Direction::North, 10), {5, -1}); },
     "Cannot fire"},
    {"BreachLevelWithItself", [](Game& g) { return fire_at(g, turret_at<Breach>(g, {5, 5}, Direction::East, 5), {5, 2}); }, "<no failure>"},
    {"BreachOffTheMap", [](Game& g) { return fire_at(g, turret_at<Breach>(g, {10, 5}, Direction::East, 5), {12, 5}); },
     "Cannot fire"},
    {"LauncherIsSentToLaunch",
     [](Game& g) {
       // A launcher gets its own text even while cooling down, so the kind of the unit is looked
       // at before its cooldown.
       const auto launcher = launcher_at(g, {5, 5});
       entity_as<Launcher>(g, launcher).unit.action_cooldown = 2;
       return fire_at(g, launcher, {6, 6});
     },
     "Use launch() for launchers, not fire()"},
    {"CoreCannotFire", [](Game& g) { return fire_at(g, 1, {2, 2}); }, "Unit cannot fire"},
    {"GoneUnitFires", [](Game& g) { return failure(can_fire_check(g, OwnUnit{99, nullptr}, {1, 1})); }, "Unknown id"},

    // ---- heal ----
    {"HealsOwnDamagedBuildingNearby",
     [](Game& g) {
       // The diagonal neighbour, 1 + 1 = 2 away, is in reach; HealOutOfReach shows that (7, 5), at
       // 4, is not.
       const auto road = place(g, Team::A, {6, 6}, Road{});
       entity_as<Road>(g, road).common.hp = 2;
       return heal_at_pos(g, bot_at(g, {5, 5}), {6, 6});
     },
     "<no failure>"},
    {"HealsItselfOnItsOwnTile",
     [](Game& g) {
       const auto bot = bot_at(g, {5, 5});
       entity_as<BuilderBot>(g, bot).common.hp = 30;
       return heal_at_pos(g, bot, {5, 5});
     },
     "<no failure>"},
    {"HealsOwnBotOnAFullHealthBuilding",
     [](Game& g) {
       // One damaged entity of the own team on the tile is enough. The road is at full health, but
       // the bot on it has 1 hp left.
       place(g, Team::A, {5, 6}, Road{});
       entity_as<BuilderBot>(g, bot_at(g, {5, 6})).common.hp = 1;
       return heal_at_pos(g, bot_at(g, {5, 5}), {5, 6});
     },
     "<no failure>"},
    {"HealOnlyEnemiesDamaged",
     [](Game& g) {
       const auto road = place(g, Team::B, {5, 6}, Road{});
       entity_as<Road>(g, road).common.hp = 1;
       entity_as<BuilderBot>(g, bot_at(g, {5, 6}, Team::B)).common.hp = 1;
       return heal_at_pos(g, bot_at(g, {5, 5}), {5, 6});
     },
     "Cannot heal"},
    {"HealOutOfReach",
     [](Game& g) {
       const auto road = place(g, Team::A, {7, 5}, Road{});
       entity_as<Road>(g, road).common.hp = 1;
       return heal_at_pos(g, bot_at(g, {5, 5}), {7, 5});
     },
     "Cannot heal"},
    {"HealWithoutTitanium",
     [](Game& g) {
       // The bot is hurt and on its own tile, so the empty titanium balance is the reason for
       // refusal. A heal costs 1, as the commit test below shows.
       const auto bot = bot_at(g, {5, 5});
       entity_as<BuilderBot>(g, bot).common.hp = 30;
       g.team_resources(Team::A).titanium = 0;
       return heal_at_pos(g, bot, {5, 5});
     },
     "Cannot heal"},
    {"HealWithCooldown",
     [](Game& g) {
       const auto bot = bot_at(g, {5, 5});
       entity_as<BuilderBot>(g, bot).common.hp = 30;
       entity_as<BuilderBot>(g, bot).unit.action_cooldown = 1;
       return heal_at_pos(g, bot, {5, 5});
     },
     "Cannot heal"},
    {"HealOffTheMap", [](Game& g) { return heal_at_pos(g, bot_at(g, {0, 0}), {-1, 0}); }, "Cannot heal"},
    {"HealByAGunner", [](Game& g) { return heal_at_pos(g, turret_at<Gunner>(g, {5, 5}, Direction::North, 0), {5, 5}); },
     "Cannot heal"},

    // ---- launch ----
    {"LaunchesOwnBotOntoARoad",
     [](Game& g) {
       // The bot must stand close to the launcher: (6, 5) is 1 away, while LaunchFromTooFar tries
       // (7, 5) at 4 and is refused. The landing tile may lie much further off, here at 16.
       bot_at(g, {6, 5});
       place(g, Team::A, {5, 1}, Road{});
       return launch(g, launcher_at(g, {5, 5}), {6, 5}, {5, 1});
     },
     "<no failure>"},
    {"LaunchesEnemyBotOntoItsOwnCore",
     [](Game& g) { bot_at(g, {6, 5}, Team::B); return launch(g, launcher_at(g, {5, 5}), {6, 5}, {8, 6}); }, "<no failure>"},
    {"LaunchesEnemyBotOntoTheLaunchersCore",
     [](Game& g) { bot_at(g, {4, 5}, Team::B); return launch(g, launcher_at(g, {5, 5}), {4, 5}, {3, 3}); }, "Cannot launch"},
    {"LaunchBeyondReach",
     [](Game& g) {
       // A distance of 26 is still accepted: LaunchMovesTheBotAndCoolsTheLauncher throws from a
       // launcher at (5, 5) to (10, 4), which is 25 + 1. The road makes the landing tile walkable,
       // so only the distance speaks against it.
       bot_at(g, {6, 5});
       place(g, Team::A, {10, 3}, Road{});  // d2 29
       return launch(g, launcher_at(g, {5, 5}), {6, 5}, {10, 3});
     },
     "Cannot launch"},
    {"LaunchFromTooFar",
     [](Game& g) { bot_at(g, {7, 5}); place(g, Team::A, {5, 2}, Road{}); return launch(g, launcher_at(g, {5, 5}), {7, 5}, {5, 2}); },
     "Cannot launch"},
    {"LaunchNobody", [](Game& g) { place(g, Team::A, {5, 2}, Road{}); return launch(g, launcher_at(g, {5, 5}), {6, 5}, {5, 2}); },
     "Cannot launch"},
    {"LaunchWithCooldown",
     [](Game& g) {
       bot_at(g, {6, 5});
       place(g, Team::A, {5, 2}, Road{});
       const auto launcher = launcher_at(g, {5, 5});
       entity_as<Launcher>(g, launcher).unit.action_cooldown = 1;
       return launch(g, launcher, {6, 5}, {5, 2});
     },
     "Cannot launch"},
    {"LaunchByAGunner", [](Game& g) { return launch(g, turret_at<Gunner>(g, {5, 5}, Direction::North, 0), {6, 5}, {5, 2}); },
     "Unit is not a launcher"},
    {"LaunchByABuilderBot", [](Game& g) { return launch(g, bot_at(g, {5, 5}), {6, 5}, {5, 2}); }, "Unit is not a turret"},
    {"LaunchByACore", [](Game& g) { return launch(g, 1, {3, 3}, {5, 2}); }, "Unit is not a turret"},
    {"LaunchByAGoneUnit", [](Game& g) { return failure(can_launch_check(g, OwnUnit{99, nullptr}, {1, 1}, {2, 2})); },
     "Unknown id"},

    // ---- rotate ----
    {"RotateToANewFacing", [](Game& g) { return rotate(g, turret_at<Gunner>(g, {5, 5}, Direction::North, 0), Direction::East); },
     "<no failure>"},
    {"RotateWithExactlyTenTitanium",
     [](Game& g) {
       // Turning costs 10 titanium and a balance of exactly 10 is enough; RotateWithNineTitanium
       // covers the other side.
       g.team_resources(Team::A).titanium = 10;
       return rotate(g, turret_at<Gunner>(g, {5, 5}, Direction::North, 0), Direction::East);
     },
     "<no failure>"},
    {"RotateToTheSameFacingWhileCooling",
     [](Game& g) {
       // Three things are wrong at once, the unchanged facing, the cooldown and the missing
       // titanium, and the text names the facing. The order of the checks is part of what a caller
       // sees, so rearranging them changes the answer.
       const auto gunner = turret_at<Gunner>(g, {5, 5}, Direction::North, 0);
       entity_as<Gunner>(g, gunner).unit.action_cooldown = 1;
       g.team_resources(Team::A).titanium = 0;
       return rotate(g, gunner, Direction::North);
     },
     "Rotate direction must be a different compass direction"},
    {"RotateToCentre", [](Game& g) { return rotate(g, turret_at<Gunner>(g, {5, 5}, Direction::North, 0), Direction::Centre); },
     "Rotate direction must be a different compass direction"},
    {"RotateWhileCoolingWithoutTitanium",
     [](Game& g) {
       // With a valid new facing the next complaint is the cooldown, ahead of the missing
       // titanium. Together with the cases around it this fixes the order: facing, cooldown,
       // titanium.
       const auto gunner = turret_at<Gunner>(g, {5, 5}, Direction::North, 0);
       entity_as<Gunner>(g, gunner).unit.action_cooldown = 1;
       g.team_resources(Team::A).titanium = 0;
       return rotate(g, gunner, Direction::East);
     },
     "Cannot rotate"},
    {"RotateWithNineTitanium",
     [](Game& g) {
       g.team_resources(Team::A).titanium = 9;
       return rotate(g, turret_at<Gunner>(g, {5, 5}, Direction::North, 0), Direction::East);
     },
     "Not enough titanium to rotate"},
    {"RotateASentinel", [](Game& g) { return rotate(g, turret_at<Sentinel>(g, {5, 5}, Direction::North, 0), Direction::East); },
     "Unit is not a gunner"},
    {"RotateAGoneUnit", [](Game& g) { return failure(can_rotate_check(g, OwnUnit{99, nullptr}, Direction::East)); },
     "Unit is not a gunner"},
};

// googletest requires the names that check_case_name returns to be unique and to consist of
// letters, digits and underscores, so keep to that when naming a case.
INSTANTIATE_TEST_SUITE_P(Checks, UnitActionCheck, ::testing::ValuesIn(kChecks), check_case_name);

// ---- Commits ----

TEST(UnitActionCommit, MoveStepsAndCoolsDown) {
  Game game = open_match();
  // The cores hold ids 1 and 2 and placement hands out the next ones in order: the road is 3, the
  // bot 4. The event texts in the commit tests rely on this, so adding or reordering a place call
  // changes them.
  place(game, Team::B, {6, 5}, Road{});
  const auto bot = bot_at(game, {5, 5});
  const auto plan = can_move_check(game, own(game, bot), Direction::East);
  ASSERT_TRUE(plan);
  ASSERT_TRUE(commit_move(game, *plan));
  EXPECT_EQ(entity_as<BuilderBot>(game, bot).common.pos(), (Pos{6, 5}));
  // A bot's place is stored twice, in the bot and in the tile it stands on. A move has to update
  // the bot, fill the new tile and clear the old one, or later look-ups by tile would disagree
  // with the bot.
  EXPECT_EQ(game.tile_at(6, 5).builder_bot, bot);
  EXPECT_FALSE(game.tile_at(5, 5).builder_bot);
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"Move 4 6,5", "MoveCooldown 4 1"}));
  EXPECT_EQ(failure(can_move_check(game, own(game, bot), Direction::West)), "Cannot move");
}

TEST(UnitActionCommit, BuilderAttackOnOwnCoreChargesAndCoolsDown) {
  Game game = open_match();
  // Just the price of the attack, so the balance must end at 0. The damage is 2, and it applies to
  // the own core as well: 500 - 2 = 498.
  game.team_resources(Team::A).titanium = 2;
  const auto bot = bot_at(game, {3, 3});
  const auto plan = can_fire_check(game, own(game, bot), {3, 3});
  ASSERT_TRUE(plan);
  commit_fire(game, *plan);
  EXPECT_EQ(game.team_resources(Team::A).titanium, 0);
  EXPECT_EQ(entity_common(*game.get_entity(1)).hp, 498);
  EXPECT_EQ(entity_as<BuilderBot>(game, bot).unit.action_cooldown, 1);
  const auto& events = current_events(game);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(event_texts(events)[0], "HpChange 1 -2");
  ASSERT_TRUE(std::holds_alternative<event::BuilderAttack>(events[1]));
  EXPECT_EQ(std::get<event::BuilderAttack>(events[1]).id, bot);
  EXPECT_EQ(event_texts(events)[2], "ActionCooldown 3 1");
  EXPECT_EQ(failure(can_fire_check(game, own(game, bot), {3, 3})), "Cannot fire");
}

TEST(UnitActionCommit, BuilderAttackThatDestroysRecordsTheRemovalBeforeTheAttack) {
  Game game = open_match();
  const auto road = place(game, Team::B, {5, 5}, Road{});
  // 1 hp against 2 damage destroys the road. The event still records the full -2 and not the 1 hp
  // that was left.
  entity_as<Road>(game, road).common.hp = 1;
  const auto bot = bot_at(game, {5, 5});
  commit_fire(game, *can_fire_check(game, own(game, bot), {5, 5}));
  EXPECT_EQ(game.get_entity(road), nullptr);
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"HpChange 3 -2", "Remove 3", "BuilderAttack 4", "ActionCooldown 4 1"}));
  EXPECT_EQ(game.team_resources(Team::B).cost_scale, 995);
}

TEST(UnitActionCommit, RefinedGunnerShotDealsFortyAndSpendsAmmo) {
  Game game = open_match();
  const auto target = bot_at(game, {7, 5}, Team::B);
  const auto gunner = turret_at<Gunner>(game, {5, 5}, Direction::East, 2, ResourceType::RefinedAxionite);
  const auto plan = can_fire_check(game, own(game, gunner), {7, 5});
  ASSERT_TRUE(plan);
  // The check already notes in the plan that the load is refined. The shot uses up both units of
  // ammo, and with the amount at 0 the type is cleared as well.
  EXPECT_TRUE(plan->refined);
  commit_fire(game, *plan);
  EXPECT_EQ(game.get_entity(target), nullptr);  // 40 hp, 40 damage
  EXPECT_EQ(entity_as<Gunner>(game, gunner).ammo.ammo_amount, 0);
  EXPECT_FALSE(entity_as<Gunner>(game, gunner).ammo.ammo_type);
  EXPECT_EQ(failure(can_fire_check(game, own(game, gunner), {7, 5})), "Cannot fire");
}

TEST(UnitActionCommit, HealChargesOneAndHealsBuildingThenBot) {
  Game game = open_match();
  const auto road = place(game, Team::A, {5, 5}, Road{});
  entity_as<Road>(game, road).common.hp = 2;
  const auto bot = bot_at(game, {5, 5});
  // A single heal treats both entities on the tile for one charge, 500 - 1 = 499. The amount stops
  // at full health: the bot gains only 2, from 38 to 40, while the same heal gives the road 3.
  entity_as<BuilderBot>(game, bot).common.hp = 38;
  commit_heal(game, *can_heal_check(game, own(game, bot), {5, 5}));
  EXPECT_EQ(game.team_resources(Team::A).titanium, 499);
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"HpChange 3 3", "HpChange 4 2", "ActionCooldown 4 1"}));
  EXPECT_EQ(failure(can_heal_check(game, own(game, bot), {5, 5})), "Cannot heal");
}

TEST(UnitActionCommit, LaunchMovesTheBotAndCoolsTheLauncher) {
  Game game = open_match();
  const auto thrown = bot_at(game, {6, 5}, Team::B);
  // A bot still cooling down from a move can be thrown, and the throw leaves its cooldown at 1.
  // The launcher alone pays, with an action cooldown.
  entity_as<BuilderBot>(game, thrown).unit.move_cooldown = 1;
  place(game, Team::B, {10, 4}, Road{});
  const auto launcher = launcher_at(game, {5, 5});
  commit_launch(game, *can_launch_check(game, own(game, launcher), {6, 5}, {10, 4}));
  EXPECT_EQ(entity_as<BuilderBot>(game, thrown).common.pos(), (Pos{10, 4}));
  EXPECT_EQ(entity_as<BuilderBot>(game, thrown).unit.move_cooldown, 1);
  EXPECT_FALSE(game.tile_at(6, 5).builder_bot);
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"Move 3 10,4", "ActionCooldown 5 1"}));
}

TEST(UnitActionCommit, LaunchFaultsWhenTheBotHasGoneSinceTheCheck) {
  Game game = open_match();
  const auto thrown = bot_at(game, {6, 5});
  place(game, Team::A, {5, 2}, Road{});
  const auto launcher = launcher_at(game, {5, 5});
  const auto plan = can_launch_check(game, own(game, launcher), {6, 5}, {5, 2});
  ASSERT_TRUE(plan);
  // The plan outlives the situation it was made for. A commit relies on the board being as its
  // check found it, so a bot that has vanished in between raises a fault and not a rule failure.
  destroy_entity(game, thrown);
  EXPECT_EQ(fault_text([&] { commit_launch(game, *plan); }), "can_launch was true but no builder bot at bot_pos");
}

TEST(UnitActionCommit, HealFaultsWhenTheHealerHasGone) {
  Game game = open_match();
  const auto bot = bot_at(game, {5, 5});
  entity_as<BuilderBot>(game, bot).common.hp = 1;
  const auto plan = can_heal_check(game, own(game, bot), {5, 5});
  ASSERT_TRUE(plan);
  destroy_entity(game, bot);
  EXPECT_EQ(fault_text([&] { commit_heal(game, *plan); }), "healer is not a unit");
}

TEST(UnitActionCommit, RotateChargesTenWhateverTheScale) {
  Game game = open_match();
  // A scale of 2500 means 250 percent and would make the price 25 if it applied. The balance drops
  // from 500 to 490, so turning has a fixed price of 10.
  game.team_resources(Team::A).cost_scale = 2500;
  const auto gunner = turret_at<Gunner>(game, {5, 5}, Direction::North, 0);
  commit_rotate(game, *can_rotate_check(game, own(game, gunner), Direction::Southwest));
  EXPECT_EQ(game.team_resources(Team::A).titanium, 490);
  EXPECT_EQ(entity_as<Gunner>(game, gunner).direction, Direction::Southwest);
  // The turn is recorded as a fresh snapshot of the whole gunner, followed by its cooldown.
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"EntitySnapshot 3 Gunner", "ActionCooldown 3 1"}));
}

}  // namespace
}  // namespace orlix::bindings::work_testing
