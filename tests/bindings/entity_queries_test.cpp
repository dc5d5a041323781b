// The entity queries as bots see them: visible-entity getters with their
// vision rule (a core through any of its nine tiles) and kind checks, the
// own-unit getters, and a Controller kept past its unit's destruction.

#include "game/removal.h"
#include "scenes.h"
#include "snippet_test.h"

namespace orlix::testing::py {
namespace {

// A 30 x 20 map. Core A (id 1) centred at (3, 3), core B (id 2) at (20, 10),
// whose footprint x 19..21, y 9..11 reaches bot_a's vision (radius squared
// 20 around (15, 7)) only at (19, 9): 16 + 4. Around bot_a: its team's
// conveyor, marker (4294967295) and bridge, the enemy's gunner, marker, road,
// launcher, sentinel, harvester and a foundry holding refined axionite; an
// enemy bot just out of sight at (15, 12) (25). A wall at (27, 15) stands in
// gunner_walled's line of fire before an enemy road; gunner_open aims at an
// enemy bot.
Scene entity_scene() {
  // Rows are indexed by y first and x second, so the wall set next, at [15][27], stands at x 27, y
  // 15.
  std::vector<EnvironmentRow> rows = open_rows(30, 20);
  rows[15][27] = Environment::Wall;
  // The cores take ids 1 and 2 in the order given here. Cases such as get_hp(2) write those
  // numbers out, so the order must stay.
  Scene scene{game_with_turn(rows, {{3, 3, Team::A}, {20, 10, Team::B}}), {}};
  // Both references point into the local scene and are used up before it is returned.
  Game& game = scene.game;
  auto& u = scene.units;
  // The names become the Controller variables of the snippets. Entities placed without a name are
  // scenery that no snippet addresses.
  u = {{"core_a", 1}, {"core_b", 2}};
  // Placed first after the cores, so it gets id 3, which OthersStillAnswer expects. The centre of
  // core B is 25 + 9 = 34 away, beyond the radius of 20, while its corner at exactly 20 is in
  // sight: the limit is inclusive.
  u["bot_a"] = place(game, Team::A, {15, 7}, BuilderBot{});
  // One tile further west than bot_a, which is enough to lose sight of the whole of core B.
  // Querying it then fails with the entity text, not the position text.
  u["bot_far"] = place(game, Team::A, {14, 7}, BuilderBot{});  // (19, 9) is 29 away
  // It carries no stack, so both stored-resource getters give None instead of an error. Its own
  // Controller also serves as the caller that is not a unit.
  u["conveyor"] = place(game, Team::A, {16, 8}, Conveyor{.direction = Direction::West});
  // The largest unsigned 32-bit value, which would come back as -1 if it passed through a signed
  // integer.
  u["marker_a"] = place(game, Team::A, {16, 6}, Marker{.value = 4294967295u});
  // A bridge stores a target tile, not a direction, so get_direction refuses it and
  // get_bridge_target gives (15, 11).
  u["bridge"] = place(game, Team::A, {15, 9}, Bridge{.target = {15, 11}});
  // An enemy in sight, 4 + 1 = 5 away, whose direction bot_a may read.
  u["gunner_b"] = place(game, Team::B, {17, 6}, Gunner{.direction = Direction::Northeast});
  // In sight at 1 + 1 = 2, so the refusal to read it comes from its team and not from the
  // distance.
  u["marker_b"] = place(game, Team::B, {14, 6}, Marker{.value = 12});
  // Neither a marker nor of bot_a's team: the kind check answers first, with "Entity is not a
  // marker".
  u["road_b"] = place(game, Team::B, {15, 5}, Road{});
  // It has no direction and no ammo. The ammo getters still accept it, giving None and 0, because
  // it is a turret.
  u["launcher_b"] = place(game, Team::B, {13, 5}, Launcher{});
  // The vision radius of 32 can be read although the sentinel belongs to the enemy. It has a
  // direction too, but get_gunner_target still refuses it.
  u["sentinel_b"] = place(game, Team::B, {12, 8}, Sentinel{.direction = Direction::South});
  // Unlike an empty conveyor, a harvester has no resource slot at all, so the getters raise
  // instead of giving None.
  u["harvester_b"] = place(game, Team::B, {14, 8}, Harvester{});
  // The stack id 99 is set by hand and is unlike the entity ids of this scene, so a getter that
  // mixed up the two would be noticed.
  u["foundry_b"] = place(game, Team::B, {17, 8}, Foundry{.stack = ResourceStack{99, ResourceType::RefinedAxionite}});
  u["bot_hidden"] = place(game, Team::B, {15, 12}, BuilderBot{});
  // The wall is two tiles along its line, at x 27, so get_gunner_target gives None.
  u["gunner_walled"] = place(game, Team::A, {25, 15}, Gunner{.direction = Direction::East});
  // This road lies behind the wall, so the line of fire is not empty and None has to come from the
  // wall.
  place(game, Team::B, {28, 15}, Road{});
  // The same aim on a row without a wall. Its attackable tiles are x 26 to 28, and the tile behind
  // the bot is listed too.
  u["gunner_open"] = place(game, Team::A, {25, 17}, Gunner{.direction = Direction::East});
  // The target gunner_open has to find, two tiles away.
  place(game, Team::B, {27, 17}, BuilderBot{});
  // The cooldowns 2 and 3 differ from each other and from bot_a's 4 and 1, so swapped fields or
  // the wrong unit would show in the Cooldowns case.
  u["breach_a"] = place(game, Team::A, {5, 15},
                        Breach{.ammo = {5, ResourceType::RefinedAxionite}, .unit = {.action_cooldown = 2, .move_cooldown = 3}});
  // Cooldowns are written straight into the stored entity, as no turn is played to earn them.
  entity_as<BuilderBot>(game, u["bot_a"]).unit = {.action_cooldown = 4, .move_cooldown = 1};
  // Below the maximum of 40, so that get_hp and get_max_hp cannot be confused.
  entity_as<BuilderBot>(game, u["bot_a"]).common.hp = 17;
  // Each team now has six units. Team A has its core, two builder bots, two gunners and the
  // breach; team B has its core, a gunner, a launcher, a sentinel and two builder bots. Roads,
  // markers, the conveyor, bridge, harvester and foundry do not count, so adding a turret or bot
  // here changes the expected unit counts.
  return scene;
}

// entity_scene with bot_a destroyed: its Controller is kept from an earlier turn.
Scene entity_scene_bot_gone() {
  Scene scene = entity_scene();
  // The name stays in scene.units after the entity is gone, so the snippet still gets a bot_a
  // Controller, now with an id that finds nothing.
  destroy_entity(scene.game, scene.units["bot_a"]);
  return scene;
}

// Reads the id of the entity a Controller was made for: get_id needs no state.
std::string id_of(const std::string& name) { return name + ".get_id()"; }

// The rows follow the order in which a query can fail. The argument is converted first (2**31
// overflows, a str is a TypeError), then the id is looked up, then vision is checked, and last the
// kind of entity. Leaving the id out or passing None means the unit itself, except for
// get_bridge_target, which requires one. Ids other than the cores' are read inside the snippet
// through get_id.
const std::vector<SnippetCase> kVisibleEntity = {
    {"OwnUnitWithoutId", entity_scene,
     "(bot_a.get_team().name, bot_a.get_position(), bot_a.get_hp(), bot_a.get_max_hp(), "
     "bot_a.get_entity_type().name, bot_a.get_vision_radius_sq(), bot_a.get_team(None) is orlix.Team.A, "
     "bot_a.get_hp(id=None))",
     value("('A', Position(x=15, y=7), 17, 40, 'BUILDER_BOT', 20, True, 17)")},
    {"CoreSeesItselfAndIsACore", entity_scene,
     "(core_b.get_position(), core_b.get_entity_type() is orlix.EntityType.CORE, core_b.get_vision_radius_sq(), "
     "core_a.get_team(1).name)",
     value("(Position(x=20, y=10), True, 36, 'A')")},
    {"CoreSeenThroughOneTileCentreUnseen", entity_scene,
     "(bot_a.is_in_vision((20, 10)), bot_a.is_in_vision((19, 9)), bot_a.get_hp(2), bot_a.get_position(2), "
     "bot_a.get_team(2).name, bot_a.get_vision_radius_sq(2))",
     value("(False, True, 500, Position(x=20, y=10), 'B', 36)")},
    {"CoreWhollyOutOfVision", entity_scene, "bot_far.get_hp(2)", raises("GameError", "Entity out of vision range")},
    {"BotJustOutOfVision", entity_scene, "bot_a.get_team(" + id_of("bot_hidden") + ")",
     raises("GameError", "Position out of vision range")},
    {"NegativeId", entity_scene, "bot_a.get_hp(-1)", raises("GameError", "Unknown id")},
    {"IdOfNoEntity", entity_scene, "bot_a.get_position(10**6)", raises("GameError", "Unknown id")},
    {"IdBeyondInt32", entity_scene, "bot_a.get_hp(2**31)",
     raises("OverflowError", "out of range integral type conversion attempted")},
    {"IdOfWrongType", entity_scene, "bot_a.get_team('2')",
     raises("TypeError", "argument 'id': 'str' object cannot be interpreted as an integer")},
    {"DirectionOfGunnerAndConveyor", entity_scene,
     "(bot_a.get_direction(" + id_of("gunner_b") + ").name, bot_a.get_direction(" + id_of("conveyor") +
         ") is orlix.Direction.WEST, bot_a.get_direction(" + id_of("sentinel_b") + ").name)",
     value("('NORTHEAST', True, 'SOUTH')")},
    {"DirectionOfLauncher", entity_scene, "bot_a.get_direction(" + id_of("launcher_b") + ")",
     raises("GameError", "Entity has no direction")},
    {"DirectionOfBridge", entity_scene, "bot_a.get_direction(" + id_of("bridge") + ")",
     raises("GameError", "Entity has no direction")},
    {"DirectionOfOwnBuilderBot", entity_scene, "bot_a.get_direction()", raises("GameError", "Entity has no direction")},
    {"EmptyConveyorHoldsNothing", entity_scene,
     "(bot_a.get_stored_resource(" + id_of("conveyor") + "), bot_a.get_stored_resource_id(" + id_of("conveyor") + "))",
     value("(None, None)")},
    {"FoundryStack", entity_scene,
     "(bot_a.get_stored_resource(" + id_of("foundry_b") + ") is orlix.ResourceType.REFINED_AXIONITE, "
     "bot_a.get_stored_resource_id(" + id_of("foundry_b") + "))",
     value("(True, 99)")},
    {"HarvesterHasNoStoredResource", entity_scene, "bot_a.get_stored_resource(" + id_of("harvester_b") + ")",
     raises("GameError", "Entity has no stored resource")},
    {"HarvesterHasNoStoredResourceId", entity_scene, "bot_a.get_stored_resource_id(" + id_of("harvester_b") + ")",
     raises("GameError", "Entity has no stored resource")},
    {"BridgeTarget", entity_scene, "bot_a.get_bridge_target(" + id_of("bridge") + ")", value("Position(x=15, y=11)")},
    {"BridgeTargetOfConveyor", entity_scene, "bot_a.get_bridge_target(" + id_of("conveyor") + ")",
     raises("GameError", "Entity is not a bridge")},
    {"BridgeTargetNeedsId", entity_scene, "bot_a.get_bridge_target()",
     raises("TypeError", "Controller.get_bridge_target() missing 1 required positional argument: 'id'")},
    {"VisionRadiusOfEnemySentinel", entity_scene, "bot_a.get_vision_radius_sq(" + id_of("sentinel_b") + ")",
     value("32")},
    {"VisionRadiusOfConveyor", entity_scene, "bot_a.get_vision_radius_sq(" + id_of("conveyor") + ")",
     raises("GameError", "Unit is not a unit")},
    {"OwnMarkerAtTheLimit", entity_scene, "bot_a.get_marker_value(" + id_of("marker_a") + ")", value("4294967295")},
    {"EnemyMarker", entity_scene, "bot_a.get_marker_value(" + id_of("marker_b") + ")",
     raises("GameError", "Marker belongs to enemy team")},
    {"EnemyRoadIsNoMarker", entity_scene, "bot_a.get_marker_value(" + id_of("road_b") + ")",
     raises("GameError", "Entity is not a marker")},
    {"MarkerOfABuildingController", entity_scene, "conveyor.get_marker_value(" + id_of("marker_a") + ")",
     raises("GameError", "Unit is not a unit")},
    {"BuildingControllerSeesNoCore", entity_scene, "conveyor.get_team(1)",
     raises("GameError", "Entity out of vision range")},
    {"EnemyLauncherAndKind", entity_scene,
     "(bot_a.get_entity_type(" + id_of("launcher_b") + ") is orlix.EntityType.LAUNCHER, bot_a.get_max_hp(" +
         id_of("launcher_b") + "), bot_a.get_team(" + id_of("launcher_b") + ") is orlix.Team.B)",
     value("(True, 30, True)")},
};
ORLIX_SNIPPET_CASES(VisibleEntity, kVisibleEntity);

// LauncherAttackableTiles can be checked by hand. Within squared distance 26 of (13, 5) lie 89
// tiles, all on the map, and leaving out the launcher's own gives 88. They come row by row from
// the top: row y 0 is 5 away, which leaves 1 for x, so the first tile is (12, 0).
const std::vector<SnippetCase> kOwnUnit = {
    {"Cooldowns", entity_scene,
     "(bot_a.get_action_cooldown(), bot_a.get_move_cooldown(), breach_a.get_action_cooldown(), "
     "breach_a.get_move_cooldown(), core_a.get_action_cooldown())",
     value("(4, 1, 2, 3, 0)")},
    {"CooldownOfBuilding", entity_scene, "conveyor.get_move_cooldown()", raises("GameError", "Unit is not a unit")},
    {"LauncherHoldsNoAmmo", entity_scene, "(launcher_b.get_ammo_type(), launcher_b.get_ammo_amount())",
     value("(None, 0)")},
    {"BreachAmmo", entity_scene,
     "(breach_a.get_ammo_type() is orlix.ResourceType.REFINED_AXIONITE, breach_a.get_ammo_amount())",
     value("(True, 5)")},
    {"BuilderBotAmmoType", entity_scene, "bot_a.get_ammo_type()", raises("GameError", "Unit is not a turret")},
    {"BuilderBotAmmoAmount", entity_scene, "bot_a.get_ammo_amount()", raises("GameError", "Unit is not a turret")},
    {"CoreAttackableTiles", entity_scene, "core_a.get_attackable_tiles()", raises("GameError", "Unit is not a turret")},
    {"GunnerAttackableTiles", entity_scene, "gunner_open.get_attackable_tiles()",
     value("[Position(x=26, y=17), Position(x=27, y=17), Position(x=28, y=17)]")},
    {"LauncherAttackableTiles", entity_scene,
     "tiles = launcher_b.get_attackable_tiles()\nresult = (len(tiles), tiles[0], type(tiles[0]) is orlix.Position)",
     value("(88, Position(x=12, y=0), True)")},
    {"GunnerTargetBlockedByWall", entity_scene, "gunner_walled.get_gunner_target()", value("None")},
    {"GunnerTargetIsTheBot", entity_scene, "gunner_open.get_gunner_target()", value("Position(x=27, y=17)")},
    {"SentinelIsNoGunner", entity_scene, "sentinel_b.get_gunner_target()", raises("GameError", "Unit is not a gunner")},
    {"UnitCountsOfEachTeam", entity_scene,
     "(bot_a.get_unit_count(), core_b.get_unit_count(), gunner_b.get_unit_count())", value("(6, 6, 6)")},
    {"UnitCountAtTheStart", [] {
       // A game with nothing but two cores. The expected count of 1 shows that a core counts as a
       // unit of its team.
       Scene scene{game_with_turn(open_rows(12, 10), {{2, 2, Team::A}, {9, 7, Team::B}}), {}};
       // The snippet speaks through core_a alone, so core B needs no name.
       scene.units = {{"core_a", 1}};
       return scene;
     },
     "core_a.get_unit_count()", value("1")},
    {"UnitCountTakesNoArgument", entity_scene, "bot_a.get_unit_count(1)",
     raises("TypeError", "Controller.get_unit_count() takes no arguments (1 given)")},
};
ORLIX_SNIPPET_CASES(OwnUnitQueries, kOwnUnit);

// A Controller kept from an earlier turn of a unit destroyed since.
const std::vector<SnippetCase> kGoneUnit = {
    {"OwnHp", entity_scene_bot_gone, "bot_a.get_hp()", raises("GameError", "Unknown id")},
    {"HpOfABuilding", entity_scene_bot_gone, "bot_a.get_hp(" + id_of("conveyor") + ")",
     raises("GameError", "Unknown id")},
    {"HpOfACore", entity_scene_bot_gone, "bot_a.get_hp(2)", raises("GameError", "Entity out of vision range")},
    {"ActionCooldown", entity_scene_bot_gone, "bot_a.get_action_cooldown()", raises("GameError", "Unknown id")},
    {"AmmoType", entity_scene_bot_gone, "bot_a.get_ammo_type()", raises("GameError", "Unknown id")},
    {"GunnerTarget", entity_scene_bot_gone, "bot_a.get_gunner_target()", raises("GameError", "Unknown id")},
    {"UnitCount", entity_scene_bot_gone, "bot_a.get_unit_count()", raises("GameError", "Unit is not a unit")},
    {"MarkerValue", entity_scene_bot_gone, "bot_a.get_marker_value(" + id_of("marker_a") + ")",
     raises("GameError", "Unknown id")},
    {"OthersStillAnswer", entity_scene_bot_gone,
     "(bot_a.get_id(), core_a.get_unit_count(), bot_far.get_hp())", value("(3, 5, 40)")},
};
// With bot_a gone, most getters fail at the lookup of its own id. The exceptions show other paths:
// a core is reported as out of vision, the unit count as "Unit is not a unit", and get_id still
// gives 3. Team A is down from six units to five, which core_a reports.
ORLIX_SNIPPET_CASES(GoneUnit, kGoneUnit);

// A bot may replace GameError's constructor: it runs only once the call has
// given the game back, so it can call Controller methods, actions included.
const std::vector<SnippetCase> kErrorsAfterBorrow = {
    {"GameErrorConstructorRunsWithoutBorrow", entity_scene,
     "G = orlix.GameError\nseen = []\norig = G.__init__\n"
     "def init(self, *args):\n    seen.append((probe.write_borrow(bot_a), bot_a.get_hp(), args))\n"
     "    orig(self, *args)\nG.__init__ = init\n"
     "try:\n    bot_a.get_hp(" + id_of("bot_hidden") + ")\nexcept G as e:\n    caught = e.args\nfinally:\n"
     "    del G.__init__\nresult = (seen, caught)",
     value("([(None, 17, ('Position out of vision range',))], ('Position out of vision range',))")},
};
// The replaced constructor tries a write borrow and reads hp from inside the error. None and 17 in
// the expected value mean that both worked, and the single entry in seen means that it ran once.
// The finally block deletes the replacement, so later snippets get the inherited constructor back.
ORLIX_SNIPPET_CASES(EntityErrorsAfterBorrow, kErrorsAfterBorrow);

}  // namespace
}  // namespace orlix::testing::py
