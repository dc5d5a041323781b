// The tile, vision and area queries as bots see them: vision before bounds,
// the tile readers and passability, the scan order and de-duplication of the
// area lists, and the turret geometry that answers for any place.

#include "game/removal.h"
#include "scenes.h"
#include "snippet_test.h"

namespace orlix::testing::py {
namespace {

// A 16 x 12 map with titanium ore at (6, 3) and a wall at (7, 3). Core A
// (id 1) centred at (2, 2), core B (id 2) at (12, 8). bot_a stands at (5, 3)
// (radius squared 20); on (6, 3) an enemy bot, on (5, 4) a marker of team A,
// on (4, 4) a road of team B, on (6, 4) a road of team A carrying a bot of
// team A; a gunner of team A at (11, 5) sees core B's tile (11, 7).
Scene tile_scene() {
  // Rows are indexed by y first and x second, the reverse of a Position: rows[3][6] is the tile
  // (6, 3).
  std::vector<EnvironmentRow> rows = open_rows(16, 12);
  rows[3][6] = Environment::OreTitanium;
  // The wall is directly east of the ore, so a gunner on row 3 firing east past x = 7 is stopped
  // here.
  rows[3][7] = Environment::Wall;
  // The cores take ids 1 and 2 in list order, and each covers the 3 x 3 tiles around its centre:
  // core A spans (1, 1) to (3, 3), core B (11, 7) to (13, 9). Snippets rely on those outer tiles,
  // for example (3, 1) must report building 1.
  Scene scene{game_with_turn(rows, {{2, 2, Team::A}, {12, 8, Team::B}}), {}};
  Game& game = scene.game;
  auto& u = scene.units;
  // This assignment replaces the whole map, so it has to come before the entries added by name
  // below.
  u = {{"core_a", 1}, {"core_b", 2}};
  // With a squared radius of 20 this bot sees x from 1 to 9 on rows 1 and 5, because 4 * 4 + 2 * 2
  // = 20 is still inside. All nine tiles of core A are in sight, while core B and the gunner are
  // not.
  u["bot_a"] = place(game, Team::A, {5, 3}, BuilderBot{});
  // The miner stands on the ore with no building under it, so the tile counts as empty and has no
  // building id, yet has a builder bot id.
  u["miner_b"] = place(game, Team::B, {6, 3}, BuilderBot{});
  u["marker_a"] = place(game, Team::A, {5, 4}, Marker{});
  u["road_b"] = place(game, Team::B, {4, 4}, Road{});
  u["road_a"] = place(game, Team::A, {6, 4}, Road{});
  // Road and rider share one tile, which makes it impassable although it has a road, and lets the
  // area lists show that a building comes before the bot on it.
  u["rider_a"] = place(game, Team::A, {6, 4}, BuilderBot{});
  // Core B's nearest tile, (11, 7), is at squared distance 4, so the gunner's area lists hold
  // itself and core B.
  u["gunner_a"] = place(game, Team::A, {11, 5}, Gunner{.direction = Direction::South});
  // The breach sees squared distances up to 2, which is the 3 x 3 block from (13, 0) to (15, 2).
  // It lies wholly on the map, so the expected count of nine loses nothing to the border.
  u["breach_b"] = place(game, Team::B, {14, 1}, Breach{.direction = Direction::West});
  return scene;
}

Scene tile_scene_bot_gone() {
  Scene scene = tile_scene();
  // Only the entity goes; the name bot_a stays in units with its old id, so the snippet still gets
  // a Controller, one whose unit no longer exists.
  destroy_entity(scene.game, scene.units["bot_a"]);
  return scene;
}

// A builder bot of team A in the corner (0, 0) of an open 12 x 10 map.
Scene corner_scene() {
  // Core B is on the map but is not bound to a name, so snippets on this scene can use only core_a
  // and corner.
  Scene scene{game_with_turn(open_rows(12, 10), {{6, 6, Team::A}, {9, 2, Team::B}}), {}};
  scene.units = {{"core_a", 1}};
  // From the corner, tiles with negative coordinates can be within vision yet off the map: (-2,
  // -4) is at 4 + 16 = 20 and is seen, (-3, -4) is at 25 and is not.
  scene.units["corner"] = place(scene.game, Team::A, {0, 0}, BuilderBot{});
  return scene;
}

// A builder bot of team A far from the origin, beyond every 16-bit offset
// and near the int32 limits of the arguments.
const std::string kFar = "(2**31 - 1, 3)";

// Vision is checked before bounds, so an off-map tile in sight gives the bounds error and a
// farther one the vision error. The int32 cases guard the distance arithmetic: from (5, 3) to
// (-2**31, -2**31) the x offset is -(2**31 + 5), too big for int32, and the sum of the squares
// passes 2**63, too big for int64. A wrapped result could make such a tile look near. The value
// 2**31 itself fails earlier, when the argument is converted. Positions may be tuples or
// orlix.Position, and a tuple must have exactly two items.
const std::vector<SnippetCase> kTileReaders = {
    {"Environment", tile_scene,
     "(bot_a.get_tile_env((6, 3)).name, bot_a.get_tile_env(orlix.Position(7, 3)) is orlix.Environment.WALL, "
     "bot_a.get_tile_env(pos=(5, 5)).name)",
     value("('ORE_TITANIUM', True, 'EMPTY')")},
    {"Emptiness", tile_scene,
     "(bot_a.is_tile_empty((6, 3)), bot_a.is_tile_empty((7, 3)), bot_a.is_tile_empty((5, 4)), "
     "bot_a.is_tile_empty((3, 3)), bot_a.is_tile_empty((5, 5)))",
     value("(True, False, False, False, True)")},
    {"Ids", tile_scene,
     "(bot_a.get_tile_building_id((5, 4)) == marker_a.get_id(), bot_a.get_tile_building_id((3, 1)), "
     "bot_a.get_tile_building_id((6, 3)), bot_a.get_tile_builder_bot_id((6, 3)) == miner_b.get_id(), "
     "bot_a.get_tile_builder_bot_id((5, 3)) == bot_a.get_id(), bot_a.get_tile_builder_bot_id((5, 4)))",
     value("(True, 1, None, True, True, None)")},
    {"OutOfVision", tile_scene, "bot_a.get_tile_env((5, 8))", raises("GameError", "Position out of vision range")},
    {"FarEastOutOfVision", tile_scene, "(bot_a.is_in_vision((5 + 70000, 3)), bot_a.is_in_vision(" + kFar + "))",
     value("(False, False)")},
    {"FarEastTileEnv", tile_scene, "bot_a.get_tile_env((5 + 70000, 3))",
     raises("GameError", "Position out of vision range")},
    {"Int32LimitsAreNotSeen", tile_scene,
     "(bot_a.is_in_vision((-2**31, -2**31)), bot_a.is_in_vision((2**31 - 1, -2**31)), "
     "bot_a.is_in_vision(orlix.Position(-2**31, 3)))",
     value("(False, False, False)")},
    {"Int32LimitTileEnv", tile_scene, "bot_a.get_tile_building_id((-2**31, 2**31 - 1))",
     raises("GameError", "Position out of vision range")},
    {"BeyondInt32", tile_scene, "bot_a.get_tile_env((2**31, 3))",
     raises("OverflowError", "out of range integral type conversion attempted")},
    {"OffMapWithinVision", corner_scene,
     "(corner.is_in_vision((-2, -4)), corner.is_tile_passable((-2, -4)), corner.is_in_vision((-3, -4)))",
     value("(True, False, False)")},
    {"OffMapTileEnv", corner_scene, "corner.get_tile_env((-2, -4))", raises("GameError", "Position out of bounds")},
    {"OffMapIsTileEmpty", corner_scene, "corner.is_tile_empty((0, -1))", raises("GameError", "Position out of bounds")},
    {"OffMapBuildingId", corner_scene, "corner.get_tile_building_id((-1, 0))",
     raises("GameError", "Position out of bounds")},
    {"OffMapBuilderBotId", corner_scene, "corner.get_tile_builder_bot_id((-4, -2))",
     raises("GameError", "Position out of bounds")},
    {"OffMapPassableOutOfVision", corner_scene, "corner.is_tile_passable((-5, 0))",
     raises("GameError", "Position out of vision range")},
    {"PosOfWrongType", tile_scene, "bot_a.get_tile_env('a')",
     raises("TypeError", "argument 'pos': 'str' object cannot be converted to 'PyTuple'")},
    {"PosTupleOfThree", tile_scene, "bot_a.is_in_vision((1, 2, 3))",
     raises("ValueError", "expected tuple of length 2, but got tuple of length 3")},
    {"OwnPositionSeenByEveryKind", tile_scene,
     "tuple(u.is_in_vision(u.get_position()) for u in (bot_a, core_a, gunner_a, breach_b))",
     value("(True, True, True, True)")},
    {"BreachSeesItsNineTiles", tile_scene,
     "sum(breach_b.is_in_vision((x, y)) for x in range(10, 16) for y in range(0, 5))", value("9")},
    {"RadiusEdge", tile_scene, "(bot_a.is_in_vision((9, 5)), bot_a.is_in_vision((9, 6)), bot_a.is_in_vision((1, 1)))",
     value("(True, False, True)")},
};
// Each case becomes two tests, one per interpreter. The prefix keeps tables apart, so OutOfVision
// can be a case name both here and in the passability table.
ORLIX_SNIPPET_CASES(TileReaders, kTileReaders);

// Passability depends on who asks. In ByTile the False answers are bare ground, a road with a bot
// on it, a marker and the wall; the True ones are an enemy road and a tile of the asker's own
// core. The core B tile (11, 7) is closed to the team A gunner and open to core B. A tile out of
// vision raises instead of answering False: (12, 8) is at 49 + 25 = 74 from bot_a, beyond 20.
const std::vector<SnippetCase> kPassable = {
    {"ByTile", tile_scene,
     "(bot_a.is_tile_passable((5, 5)), bot_a.is_tile_passable((4, 4)), bot_a.is_tile_passable((6, 4)), "
     "bot_a.is_tile_passable((5, 4)), bot_a.is_tile_passable((3, 3)), bot_a.is_tile_passable((7, 3)))",
     value("(False, True, False, False, True, False)")},
    {"EnemyCoreForAGunner", tile_scene, "(gunner_a.is_tile_passable((11, 7)), core_b.is_tile_passable((11, 7)))",
     value("(False, True)")},
    {"OutOfVision", tile_scene, "bot_a.is_tile_passable((12, 8))", raises("GameError", "Position out of vision range")},
};
ORLIX_SNIPPET_CASES(TilePassable, kPassable);

// The unit is looked up before any other rule: get_nearby_units(100) would exceed the radius of
// 20, but a dead bot gets the unknown id error instead. Roads and markers do exist, so their
// Controllers fail with a different text. The turret geometry takes its place and facing from the
// arguments and still answers after the bot has gone. East of (5, 5) the gunner's ray has three
// tiles, x = 6 to 8.
const std::vector<SnippetCase> kGoneOrBuilding = {
    {"TileEnv", tile_scene_bot_gone, "bot_a.get_tile_env((5, 3))", raises("GameError", "Unknown id")},
    {"IsTileEmpty", tile_scene_bot_gone, "bot_a.is_tile_empty((5, 3))", raises("GameError", "Unknown id")},
    {"BuildingId", tile_scene_bot_gone, "bot_a.get_tile_building_id((5, 3))", raises("GameError", "Unknown id")},
    {"BuilderBotId", tile_scene_bot_gone, "bot_a.get_tile_builder_bot_id((5, 3))", raises("GameError", "Unknown id")},
    {"Passable", tile_scene_bot_gone, "bot_a.is_tile_passable((5, 3))", raises("GameError", "Unknown id")},
    {"InVision", tile_scene_bot_gone, "bot_a.is_in_vision((5, 3))", raises("GameError", "Unknown id")},
    {"NearbyTiles", tile_scene_bot_gone, "bot_a.get_nearby_tiles()", raises("GameError", "Unknown id")},
    {"NearbyEntities", tile_scene_bot_gone, "bot_a.get_nearby_entities(0)", raises("GameError", "Unknown id")},
    {"NearbyBuildings", tile_scene_bot_gone, "bot_a.get_nearby_buildings()", raises("GameError", "Unknown id")},
    {"NearbyUnits", tile_scene_bot_gone, "bot_a.get_nearby_units(100)", raises("GameError", "Unknown id")},
    {"GeometryStillAnswers", tile_scene_bot_gone,
     "(bot_a.get_attackable_tiles_from((5, 5), orlix.Direction.EAST, orlix.EntityType.GUNNER), "
     "bot_a.can_fire_from((5, 5), orlix.Direction.NORTH, orlix.EntityType.LAUNCHER, (5, 4)))",
     value("([Position(x=6, y=5), Position(x=7, y=5), Position(x=8, y=5)], True)")},
    {"BuildingController", tile_scene, "road_a.is_in_vision((6, 4))", raises("GameError", "Unit is not a unit")},
    {"BuildingControllerArea", tile_scene, "marker_a.get_nearby_units()", raises("GameError", "Unit is not a unit")},
};
ORLIX_SNIPPET_CASES(TileGoneOrBuilding, kGoneOrBuilding);

// Scans go row by row, x rising within a row. From the corner, rows 0 to 4 hold 5, 5, 5, 4 and 3
// tiles within squared distance 20, which makes the 22 expected. For core A at 36, rows 0 to 8
// hold 8, 8, 9, 8, 8, 8, 7, 6 and 1, which makes 63. A dist_sq of 0 leaves just the unit's own
// tile, a negative one gives an empty list, and one above the radius raises. Snippets map ids to
// names with get(i, i), so an unexpected entity shows up as a bare number.
const std::vector<SnippetCase> kAreaLists = {
    {"CornerScanOrder", corner_scene,
     "tiles = corner.get_nearby_tiles()\nresult = (tiles[:6], len(tiles), all(type(t) is orlix.Position for t in tiles))",
     value("([Position(x=0, y=0), Position(x=1, y=0), Position(x=2, y=0), Position(x=3, y=0), Position(x=4, y=0), "
           "Position(x=0, y=1)], 22, True)")},
    {"DistSqZeroAndNegative", tile_scene,
     "(bot_a.get_nearby_tiles(0), bot_a.get_nearby_tiles(-1), bot_a.get_nearby_tiles(-2**31), "
     "bot_a.get_nearby_entities(-1), bot_a.get_nearby_entities(0) == [bot_a.get_id()])",
     value("([Position(x=5, y=3)], [], [], [], True)")},
    {"DistSqAtTheRadius", tile_scene,
     "(bot_a.get_nearby_tiles(20) == bot_a.get_nearby_tiles(), bot_a.get_nearby_tiles(dist_sq=None) == "
     "bot_a.get_nearby_tiles(), len(core_a.get_nearby_tiles(36)), len(breach_b.get_nearby_tiles()))",
     value("(True, True, 63, 9)")},
    {"DistSqBeyondTheRadius", tile_scene, "bot_a.get_nearby_tiles(21)",
     raises("GameError", "dist_sq exceeds vision radius")},
    {"DistSqBeyondForEntities", tile_scene, "bot_a.get_nearby_entities(2**31 - 1)",
     raises("GameError", "dist_sq exceeds vision radius")},
    {"DistSqBeyondForBuildings", tile_scene, "breach_b.get_nearby_buildings(3)",
     raises("GameError", "dist_sq exceeds vision radius")},
    {"DistSqBeyondForUnits", tile_scene, "gunner_a.get_nearby_units(14)",
     raises("GameError", "dist_sq exceeds vision radius")},
    {"DistSqOfWrongType", tile_scene, "bot_a.get_nearby_units(1.5)",
     raises("TypeError", "argument 'dist_sq': 'float' object cannot be interpreted as an integer")},
    // Scan order around (5, 3): core A's tiles from (3, 1) on (row 1), then
    // row 3: the bot itself, the miner; row 4: road B, marker A, road A and
    // its rider, building before bot.
    {"EntitiesInScanOrderCoreOnce", tile_scene,
     "names = {u.get_id(): n for n, u in [('core_a', core_a), ('bot_a', bot_a), ('miner_b', miner_b), "
     "('marker_a', marker_a), ('road_b', road_b), ('road_a', road_a), ('rider_a', rider_a)]}\n"
     "result = [names.get(i, i) for i in bot_a.get_nearby_entities()]",
     value("['core_a', 'bot_a', 'miner_b', 'road_b', 'marker_a', 'road_a', 'rider_a']")},
    {"BuildingsHaveNoBuilderBots", tile_scene,
     "ids = {u.get_id(): n for n, u in [('core_a', core_a), ('marker_a', marker_a), ('road_b', road_b), "
     "('road_a', road_a)]}\nresult = [ids.get(i, i) for i in bot_a.get_nearby_buildings()]",
     value("['core_a', 'road_b', 'marker_a', 'road_a']")},
    {"UnitsHaveNoRoadsOrMarkers", tile_scene,
     "ids = {u.get_id(): n for n, u in [('core_a', core_a), ('bot_a', bot_a), ('miner_b', miner_b), "
     "('rider_a', rider_a)]}\nresult = [ids.get(i, i) for i in bot_a.get_nearby_units()]",
     value("['core_a', 'bot_a', 'miner_b', 'rider_a']")},
    {"CoreAndTurretInBothLists", tile_scene,
     "(gunner_a.get_nearby_buildings() == gunner_a.get_nearby_units() == [gunner_a.get_id(), 2])",
     value("True")},
    {"IdsAreInts", tile_scene, "all(type(i) is int for i in core_b.get_nearby_entities())", value("True")},
};
// Cores and turrets count both as buildings and as units, so these two lists overlap; roads and
// markers are only buildings, builder bots only units.
ORLIX_SNIPPET_CASES(AreaLists, kAreaLists);

// get_attackable_tiles_from ignores obstacles: the northeast ray from (5, 5) includes the wall at
// (7, 3). can_fire_from does respect them for a gunner: from (4, 3) it can hit bot_a on (5, 3) but
// not the miner behind it. A sentinel on (5, 5) reaches (5, 1) past the marker and bot_a. The
// launcher needs no facing, so CENTRE still gives 88 tiles, as many as lie at squared distances 1
// to 26, while sentinel and gunner get none.
const std::vector<SnippetCase> kGeometry = {
    {"GunnerRay", tile_scene,
     "bot_a.get_attackable_tiles_from((5, 5), orlix.Direction.NORTHEAST, orlix.EntityType.GUNNER)",
     value("[Position(x=6, y=4), Position(x=7, y=3)]")},
    {"CountsOnTheMap", tile_scene,
     "E, D = orlix.EntityType, orlix.Direction\n"
     "result = [len(core_b.get_attackable_tiles_from((7, 6), d, t)) for d, t in "
     "((D.NORTH, E.SENTINEL), (D.NORTHEAST, E.SENTINEL), (D.NORTH, E.BREACH), (D.NORTHEAST, E.BREACH), "
     "(D.CENTRE, E.LAUNCHER), (D.CENTRE, E.SENTINEL), (D.CENTRE, E.GUNNER))]",
     value("[17, 18, 25, 24, 88, 0, 0]")},
    {"FarOutsideVision", tile_scene,
     "(bot_a.get_attackable_tiles_from(" + kFar + ", orlix.Direction.EAST, orlix.EntityType.LAUNCHER), "
     "bot_a.can_fire_from(" + kFar + ", orlix.Direction.EAST, orlix.EntityType.LAUNCHER, (2**31 - 2, 3)), "
     "bot_a.can_fire_from((15, 11), orlix.Direction.NORTH, orlix.EntityType.LAUNCHER, (15, 10)))",
     value("([], False, True)")},
    // A wall stops the line of fire; the miner on (6, 3) is a target.
    {"GunnerLineOfFire", tile_scene,
     "E, D = orlix.EntityType, orlix.Direction\n"
     "result = (bot_a.can_fire_from((5, 3), D.EAST, E.GUNNER, (6, 3)), "
     "gunner_a.can_fire_from((6, 3), D.EAST, E.GUNNER, (8, 3)), "
     "gunner_a.can_fire_from((4, 3), D.EAST, E.GUNNER, (5, 3)), "
     "gunner_a.can_fire_from((4, 3), D.EAST, E.GUNNER, (6, 3)))",
     value("(True, False, True, False)")},
    {"SameForEveryAsker", tile_scene,
     "args = ((9, 9), orlix.Direction.WEST, orlix.EntityType.BREACH)\n"
     "result = bot_a.get_attackable_tiles_from(*args) == gunner_a.get_attackable_tiles_from(*args) == "
     "core_b.get_attackable_tiles_from(*args)",
     value("True")},
    {"KeywordsInAnyOrder", tile_scene,
     "bot_a.can_fire_from(target=(5, 1), turret_type=orlix.EntityType.SENTINEL, direction=orlix.Direction.NORTH, "
     "position=(5, 5))",
     value("True")},
    {"TurretTypeMustBeATurret", tile_scene,
     "bot_a.get_attackable_tiles_from((5, 5), orlix.Direction.EAST, orlix.EntityType.CORE)",
     raises("ValueError", "turret_type must be one of EntityType.GUNNER, EntityType.SENTINEL, EntityType.BREACH, or "
                          "EntityType.LAUNCHER")},
    {"TurretTypeWithALoneSurrogate", tile_scene,
     "bot_a.can_fire_from((5, 5), orlix.Direction.EAST, type('T', (), {'value': '\\udbff'})(), (5, 4))",
     raises("ValueError", "turret_type must be one of EntityType.GUNNER, EntityType.SENTINEL, EntityType.BREACH, or "
                          "EntityType.LAUNCHER")},
    {"DirectionWithALoneSurrogate", tile_scene,
     "bot_a.get_attackable_tiles_from((5, 5), type('D', (), {'value': '\\ud800'})(), orlix.EntityType.GUNNER)",
     raises("ValueError", "invalid direction")},
    {"DirectionMustBeADirection", tile_scene,
     "bot_a.can_fire_from((5, 5), 3, orlix.EntityType.GUNNER, (5, 4))",
     raises("AttributeError", "'int' object has no attribute 'value'")},
    {"MissingTarget", tile_scene, "bot_a.can_fire_from((5, 5), orlix.Direction.EAST, orlix.EntityType.GUNNER)",
     raises("TypeError", "Controller.can_fire_from() missing 1 required positional argument: 'target'")},
};
// The arguments are read through their value attribute, which is why a plain 3 fails with
// AttributeError and a made-up object with a value gets as far as the check of that value. A lone
// surrogate is a legal Python str that cannot be encoded as UTF-8; those cases require the
// ordinary ValueError instead of an encoding error. For the far launcher the list is empty and the
// neighbouring target is refused, since neither is on the map.
ORLIX_SNIPPET_CASES(TurretGeometry, kGeometry);

}  // namespace
}  // namespace orlix::testing::py
