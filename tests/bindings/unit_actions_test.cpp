// move, fire, heal, launch and rotate with their can_ twins, as bots see
// them: results, GameError texts and their order, and the events recorded.
//
// The standard scene: core_a 1 at (2, 2), core_b 2 at (9, 7), bot_a 3 at
// (5, 5), bot_b 4 at (6, 5), gunner_a 5 at (2, 7) facing NORTH, launcher_b 6
// at (9, 3); entities a case adds take 7, 8, ...

#include "action_snippets.h"
#include "scene_changes.h"

namespace orlix::testing::py {
namespace {

// Defined above the table because kCases copies it during start-up, and globals in one source file
// are initialised from top to bottom. The message beside it shows which check came first. For
// rotate, the direction is checked before the cooldown and the cooldown before the titanium: the
// same facing while cooling gives the direction text, cooling with 0 titanium gives "Cannot
// rotate", and only a ready gunner with 9 titanium is told that it lacks titanium. A cooling
// launcher told to fire is likewise pointed to launch() first.
const std::string kGameError = "GameError";
// Actions return None on success, so cases that use this rest on their events to show what
// happened. Tuples such as (True, None, False) are evaluated from left to right: the can_ call
// before the action, the action itself, then the can_ call again, which is False because the unit
// is now cooling down or, after a move, also stands elsewhere.
Expect none() { return value("None"); }

// Each entry ends with the events expected, in order. A refused action leaves none, but a second
// action that fails keeps the events of the first, as in BuilderFiresTwiceInATurn. Ids follow the
// order of the changes: in HealsOwnBotOnAFullHealthRoad the road is placed first and is 7, the
// patient is 8. Teams start with 500 titanium here: a builder's attack costs 2 and takes 2 hp,
// leaving 498, and that heal costs 1, leaving 499. A heal gives up to 4 hp but stops at full
// health, so a bot at 39 gains 1.
const std::vector<ActionCase> kCases = {
    // ---- move ----
    {"MoveOntoEnemyRoad", with(build(Team::B, {5, 4}, Road{})),
     "(bot_a.can_move(orlix.Direction.NORTH), bot_a.move(orlix.Direction.NORTH), "
     "bot_a.can_move(orlix.Direction.NORTH))",
     value("(True, None, False)"), {"Move 3 5,4", "MoveCooldown 3 1"}},
    {"MoveByKeywordOntoEnemyConveyorDiagonally", with(build(Team::B, {6, 4}, Conveyor{})),
     "bot_a.move(direction=orlix.Direction.NORTHEAST)", none(), {"Move 3 6,4", "MoveCooldown 3 1"}},
    {"MoveOntoOwnCoreTile", with(add("runner", Team::A, {4, 4}, BuilderBot{})),
     "runner.move(orlix.Direction.NORTHWEST)", none(), {"Move 7 3,3", "MoveCooldown 7 1"}},
    {"MoveCentre", with(build(Team::A, {5, 5}, Road{})), "bot_a.move(orlix.Direction.CENTRE)",
     raises(kGameError, "Cannot move"), {}},
    {"MoveOntoBareGround", plain(), "bot_a.move(orlix.Direction.SOUTH)", raises(kGameError, "Cannot move"), {}},
    {"MoveOntoWall", with([](Scene& s) { s.game.tile_at(5, 6).env = Environment::Wall; }),
     "bot_a.move(orlix.Direction.SOUTH)", raises(kGameError, "Cannot move"), {}},
    {"MoveOntoAnotherBot", with(build(Team::A, {6, 5}, Road{})), "bot_a.move(orlix.Direction.EAST)",
     raises(kGameError, "Cannot move"), {}},
    {"MoveOntoEnemyCore", with(add("runner", Team::A, {7, 6}, BuilderBot{})), "runner.move(orlix.Direction.EAST)",
     raises(kGameError, "Cannot move"), {}},
    {"MoveWhileCooling",
     with(both(build(Team::A, {5, 4}, Road{}), tune<BuilderBot>("bot_a", [](BuilderBot& b) { b.unit.move_cooldown = 1; }))),
     "(bot_a.can_move(orlix.Direction.NORTH), bot_a.move(orlix.Direction.NORTH))", raises(kGameError, "Cannot move"), {}},
    {"MoveByAGunner", plain(), "gunner_a.move(orlix.Direction.NORTH)", raises(kGameError, "Cannot move"), {}},
    {"MoveWithAStrDirection", plain(), "bot_a.move('north')",
     raises("AttributeError", "'str' object has no attribute 'value'"), {}},

    // ---- fire by a builder bot ----
    {"BuilderFiresAtOwnCoreWithExactlyTwoTitanium",
     with(both(add("runner", Team::A, {3, 3}, BuilderBot{}), titanium(Team::A, 2))),
     "(runner.fire((3, 3)), runner.can_fire((3, 3)), runner.get_global_resources())",
     value("(None, False, (0, 0))"), {"HpChange 1 -2", "BuilderAttack 7", "ActionCooldown 7 1"}},
    {"BuilderWithOneTitanium", with(both(build(Team::B, {5, 5}, Road{}), titanium(Team::A, 1))),
     "(bot_a.can_fire((5, 5)), bot_a.fire((5, 5)))", raises(kGameError, "Cannot fire"), {}},
    {"BuilderFiresAtAnotherTile", with(build(Team::B, {5, 4}, Road{})), "bot_a.fire(orlix.Position(5, 4))",
     raises(kGameError, "Cannot fire"), {}},
    {"BuilderFiresAtArmouredConveyor", with(build(Team::B, {5, 5}, ArmouredConveyor{})), "bot_a.fire((5, 5))",
     raises(kGameError, "Cannot fire"), {}},
    {"BuilderFiresAtBareGround", plain(), "bot_a.fire((5, 5))", raises(kGameError, "Cannot fire"), {}},
    {"BuilderFiresTwiceInATurn", with(build(Team::B, {5, 5}, Barrier{})), "bot_a.fire((5, 5))\nbot_a.fire((5, 5))",
     raises(kGameError, "Cannot fire"), {"HpChange 7 -2", "BuilderAttack 3", "ActionCooldown 3 1"}},
    {"BuilderDestroysAWornEnemyRoad",
     with([](Scene& s) { entity_as<Road>(s.game, place(s.game, Team::B, {5, 5}, Road{})).common.hp = 2; }),
     "(bot_a.fire((5, 5)), bot_a.get_global_resources())", value("(None, (498, 0))"),
     {"HpChange 7 -2", "Remove 7", "BuilderAttack 3", "ActionCooldown 3 1"}},

    // ---- fire by turrets and others ----
    {"GunnerShoots", with(both(gunner_a_ammo(2), add("enemy", Team::B, {2, 5}, BuilderBot{}))),
     "(gunner_a.can_fire((2, 5)), gunner_a.fire((2, 5)), gunner_a.can_fire((2, 5)))", value("(True, None, False)"),
     {"HpChange 7 -10", "TurretShot 2,7 2,5", "ActionCooldown 5 1"}},
    {"RefinedGunnerShotKills",
     with(both(gunner_a_ammo(2, ResourceType::RefinedAxionite), add("enemy", Team::B, {2, 5}, BuilderBot{}))),
     "gunner_a.fire((2, 5))", none(), {"HpChange 7 -40", "Remove 7", "TurretShot 2,7 2,5", "ActionCooldown 5 1"}},
    {"GunnerWithoutAmmo", with(add("enemy", Team::B, {2, 5}, BuilderBot{})),
     "(gunner_a.can_fire((2, 5)), gunner_a.fire((2, 5)))", raises(kGameError, "Cannot fire"), {}},
    {"GunnerOffItsRay", with(both(gunner_a_ammo(2), add("enemy", Team::B, {3, 5}, BuilderBot{}))),
     "gunner_a.fire((3, 5))", raises(kGameError, "Cannot fire"), {}},
    {"RefinedSentinelStuns",
     with(add("sentinel_a", Team::A, {5, 8}, facing_with_ammo<Sentinel>(Direction::North, 10, ResourceType::RefinedAxionite))),
     "sentinel_a.fire((6, 5))", none(),
     {"TurretShot 5,8 6,5", "HpChange 4 -18", "ActionCooldown 4 5", "MoveCooldown 4 5", "ActionCooldown 7 3"}},
    {"BreachSplashesBothTeams",
     with(add("breach_a", Team::A, {5, 8}, facing_with_ammo<Breach>(Direction::North, 10, ResourceType::Titanium))),
     "breach_a.fire((5, 6))", none(), {"TurretShot 5,8 5,6", "HpChange 3 -20", "HpChange 4 -20", "ActionCooldown 7 1"}},
    {"LauncherIsSentToLaunchWhileCooling",
     with(tune<Launcher>("launcher_b", [](Launcher& l) { l.unit.action_cooldown = 2; })),
     "(launcher_b.can_fire((9, 5)), launcher_b.fire((9, 5)))",
     raises(kGameError, "Use launch() for launchers, not fire()"), {}},
    {"CoreCannotFire", plain(), "(core_a.can_fire((2, 2)), core_a.fire((2, 2)))", raises(kGameError, "Unit cannot fire"),
     {}},

    // ---- heal ----
    {"HealsOwnBotOnAFullHealthRoad",
     with(both(build(Team::A, {5, 6}, Road{}), both(add("patient", Team::A, {5, 6}, BuilderBot{}), damage("patient", 30)))),
     "(bot_a.can_heal((5, 6)), bot_a.heal((5, 6)), bot_a.get_global_resources())", value("(True, None, (499, 0))"),
     {"HpChange 8 4", "ActionCooldown 3 1"}},
    {"HealsItselfAndItsRoad",
     with(both(damage("bot_a", 39), [](Scene& s) { entity_as<Road>(s.game, place(s.game, Team::A, {5, 5}, Road{})).common.hp = 4; })),
     "bot_a.heal((5, 5))", none(), {"HpChange 7 1", "HpChange 3 1", "ActionCooldown 3 1"}},
    {"HealWhereOnlyEnemiesAreDamaged", with(damage("bot_b", 10)), "(bot_a.can_heal((6, 5)), bot_a.heal((6, 5)))",
     raises(kGameError, "Cannot heal"), {}},
    {"HealOutOfReach",
     with([](Scene& s) { entity_as<Road>(s.game, place(s.game, Team::A, {7, 5}, Road{})).common.hp = 1; }),
     "bot_a.heal((7, 5))", raises(kGameError, "Cannot heal"), {}},
    {"HealTwiceInATurn", with(damage("bot_a", 30)), "bot_a.heal((5, 5))\nbot_a.heal((5, 5))",
     raises(kGameError, "Cannot heal"), {"HpChange 3 4", "ActionCooldown 3 1"}},
    {"HealWithoutTitanium", with(both(damage("bot_a", 30), titanium(Team::A, 0))), "bot_a.heal((5, 5))",
     raises(kGameError, "Cannot heal"), {}},

    // ---- launch ----
    {"LaunchThrowsAnEnemyBot", with(both(add("thrown", Team::A, {8, 4}, BuilderBot{}), build(Team::A, {5, 2}, Road{}))),
     "(launcher_b.can_launch((8, 4), (5, 2)), launcher_b.launch((8, 4), (5, 2)), launcher_b.can_launch((8, 4), (5, 2)))",
     value("(True, None, False)"), {"Move 7 5,2", "ActionCooldown 6 1"}},
    {"LaunchOntoTheOtherTeamsCore", with(add("thrown", Team::A, {8, 4}, BuilderBot{})),
     "launcher_b.launch((8, 4), (8, 6))", raises(kGameError, "Cannot launch"), {}},
    {"LaunchBeyondReach", with(both(add("thrown", Team::A, {8, 4}, BuilderBot{}), build(Team::A, {4, 1}, Road{}))),
     "launcher_b.launch((8, 4), (4, 1))", raises(kGameError, "Cannot launch"), {}},
    {"LaunchWhileCooling",
     with(both(both(add("thrown", Team::A, {8, 4}, BuilderBot{}), build(Team::A, {5, 2}, Road{})),
               tune<Launcher>("launcher_b", [](Launcher& l) { l.unit.action_cooldown = 1; }))),
     "launcher_b.launch((8, 4), (5, 2))", raises(kGameError, "Cannot launch"), {}},
    {"LaunchByAGunner", plain(), "(gunner_a.can_launch((2, 6), (2, 4)), gunner_a.launch((2, 6), (2, 4)))",
     raises(kGameError, "Unit is not a launcher"), {}},
    {"LaunchByABuilderBot", plain(), "(bot_a.can_launch((6, 5), (2, 4)), bot_a.launch((6, 5), (2, 4)))",
     raises(kGameError, "Unit is not a turret"), {}},
    {"LaunchBadBotPosBeforeAnyRule", plain(), "bot_a.launch('x', (2, 4))",
     raises("TypeError", "argument 'bot_pos': 'str' object cannot be converted to 'PyTuple'"), {}},
    {"LaunchBadTargetAfterBotPos", plain(), "bot_a.launch((1, 2, 3), 'x')",
     raises("ValueError", "expected tuple of length 2, but got tuple of length 3"), {}},

    // ---- rotate ----
    {"RotateWithExactlyTenTitanium", with(titanium(Team::A, 10)),
     "(gunner_a.can_rotate(orlix.Direction.EAST), gunner_a.rotate(orlix.Direction.EAST), "
     "gunner_a.can_rotate(orlix.Direction.SOUTH), gunner_a.get_global_resources())",
     value("(True, None, False, (0, 0))"), {"EntitySnapshot 5 Gunner", "ActionCooldown 5 1"}},
    {"RotateToTheSameFacingWhileCooling",
     with(tune<Gunner>("gunner_a", [](Gunner& g) { g.unit.action_cooldown = 1; })),
     "(gunner_a.can_rotate(orlix.Direction.NORTH), gunner_a.rotate(orlix.Direction.NORTH))",
     raises(kGameError, "Rotate direction must be a different compass direction"), {}},
    {"RotateToCentre", plain(), "gunner_a.rotate(orlix.Direction.CENTRE)",
     raises(kGameError, "Rotate direction must be a different compass direction"), {}},
    {"RotateWhileCoolingWithoutTitanium",
     with(both(titanium(Team::A, 0), tune<Gunner>("gunner_a", [](Gunner& g) { g.unit.action_cooldown = 1; }))),
     "gunner_a.rotate(orlix.Direction.EAST)", raises(kGameError, "Cannot rotate"), {}},
    {"RotateWithNineTitanium", with(titanium(Team::A, 9)),
     "(gunner_a.can_rotate(orlix.Direction.EAST), gunner_a.rotate(orlix.Direction.EAST))",
     raises(kGameError, "Not enough titanium to rotate"), {}},
    {"RotateALauncher", plain(), "(launcher_b.can_rotate(orlix.Direction.EAST), launcher_b.rotate(orlix.Direction.EAST))",
     raises(kGameError, "Unit is not a gunner"), {}},

    // ---- a Controller whose unit has died ----
    {"GoneUnitMoves", ghostly(), "ghost.move(orlix.Direction.NORTH)", raises(kGameError, "Cannot move"), {}},
    {"GoneUnitFires", ghostly(), "ghost.fire((4, 8))", raises(kGameError, "Unknown id"), {}},
    {"GoneUnitHeals", ghostly(), "ghost.heal((4, 8))", raises(kGameError, "Cannot heal"), {}},
    {"GoneUnitLaunches", ghostly(), "ghost.launch((4, 8), (4, 6))", raises(kGameError, "Unknown id"), {}},
    {"GoneUnitRotates", ghostly(), "ghost.rotate(orlix.Direction.EAST)", raises(kGameError, "Unit is not a gunner"), {}},
    {"GoneUnitCanDoNothing", ghostly(),
     "(ghost.can_move(orlix.Direction.NORTH), ghost.can_fire((4, 8)), ghost.can_heal((4, 8)), "
     "ghost.can_launch((4, 8), (4, 6)), ghost.can_rotate(orlix.Direction.EAST))",
     value("(False, False, False, False, False)"), {}},
};

// The last cases pin how actions differ once the unit is gone: move and heal give their usual
// refusal, fire and launch report an unknown id, and rotate says the unit is not a gunner, while
// all five can_ calls answer False without raising. Launch also fixes the order of argument
// errors. Both positions are converted before any rule about the unit, bot_pos first, so a builder
// bot passing 'x' gets a TypeError instead of "Unit is not a turret", and a bad bot_pos hides a
// bad target.
ORLIX_ACTION_CASES(UnitActions, kCases);

}  // namespace
}  // namespace orlix::testing::py
