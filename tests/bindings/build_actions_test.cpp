// The 26 build methods from Python: the typed actions and their can_ twins,
// the generic pair with its wrapped errors, and the shared table of refusal
// reasons run through all of them with the game checked untouched.

#include <cctype>
#include <optional>
#include <variant>

#include "snippet_test.h"
#include "support/build_refusals.h"
#include "support/state_digest.h"

namespace orlix::testing::py {
namespace {

// The shared build scene with its units named: `bot` (A's builder bot, id 3,
// at (5, 5)), `core` (A's core, id 1) and `gunner` (id 4). New ids start at 5.
Scene named(BuildScene scene) {
  // Only `game` is moved out of `scene`; the ids read on the next line are separate members and
  // still hold their values.
  Scene named{std::move(scene.game), {}};
  // The keys are the variable names a snippet uses for its units, so renaming one here breaks each
  // snippet that mentions it.
  named.units = {{"bot", scene.builder}, {"core", 1}, {"gunner", scene.gunner}};
  return named;
}

// Makes a scene builder for cases that need a variation. `change` works on the BuildScene, before
// named() repacks it, because it needs the unit ids as well as the game.
template <typename Change>
SceneBuilder scene_after(Change change) {
  // `change` is captured by value because the returned lambda is stored in a table and called long
  // after this function has returned. Each call builds a new scene, so no run sees what an earlier
  // one did to its game.
  return [change] {
    BuildScene scene = build_scene();
    change(scene);
    return named(std::move(scene));
  };
}
// The unmodified scene. A first successful build in it returns id 5, which is the number most
// expected values below rely on.
Scene plain() { return named(build_scene()); }

// Team A at 49 units, one of them `bot2`, a second builder bot at (4, 6).
Scene with_second_builder_at_49_units() {
  // The order matters: fill up to 48, add the second builder as the 49th unit, then name
  // everything. A gunner built by `bot` brings the team to 50, at which point `bot2` may still
  // build a road but no launcher.
  BuildScene scene = build_scene();
  fill_units(scene.game, Team::A, 48);
  // The id is kept from place() because the filler units were added first, so it can't be written
  // as a fixed number. `bot2` stands at (4, 6), which puts the (3, 6) used by the snippet within
  // its reach.
  const std::uint32_t second = place(scene.game, Team::A, {4, 6}, BuilderBot{});
  Scene result = named(std::move(scene));
  // named() knows just the three standard units, so the extra one is added to the finished scene.
  result.units["bot2"] = second;
  return result;
}

// The snippet with the enums at hand as D and E.
std::string py(const std::string& body) {
  // The import takes the first line, so a body must start at column 0. It binds D, E and Position
  // but not `orlix` itself; bodies that catch orlix.GameError get that name from the snippet's
  // globals.
  return "from orlix import Direction as D, EntityType as E, Position\n" + body;
}

// Expected values are the Python text of `result`. Reach is a squared distance: from (5, 5), (6,
// 6) is at 1 + 1 = 2 and allowed, while (7, 5) is at 4 and refused. A successful build uses up the
// unit's action for the turn, so in a result tuple, which Python evaluates left to right, the can_
// calls that should answer True must stand before the build. In the Scale1500 pair the armoured
// conveyor takes exactly 7 of each resource: 7 and 7 leave (0, 0), and 6 titanium is one short.
const std::vector<SnippetCase> kTyped = {
    {"OwnTileByKind", plain,
     py("p = (5, 5)\nresult = (bot.can_build_road(p), bot.can_build_conveyor(p, D.NORTH), "
        "bot.can_build_splitter(p, D.EAST), bot.can_build_armoured_conveyor(p, D.SOUTH), "
        "bot.can_build_bridge(p, (5, 7)), bot.can_build_barrier(p), bot.can_build_foundry(p), "
        "bot.can_build_harvester(p), bot.can_build_launcher(p), bot.can_build_gunner(p, D.NORTH), "
        "bot.can_build_sentinel(p, D.NORTH), bot.can_build_breach(p, D.NORTH))"),
     value("(True, True, True, True, True, False, False, False, False, False, False, False)")},
    {"RoadUnderItsOwnBuilder", plain,
     py("result = (bot.build_road(Position(5, 5)), bot.get_global_resources())"), value("(5, (499, 100))")},
    {"RangeTwoAndFour", plain, py("result = (bot.can_build_road((6, 6)), bot.can_build_road((7, 5)))"),
     value("(True, False)")},
    {"OutOfRangeRaises", plain, py("bot.build_barrier((7, 5))"), raises("GameError", "Cannot build barrier")},
    {"EnemyMarkerMakesWay", scene_after([](BuildScene& s) { place(s.game, Team::B, {6, 6}, Marker{}); }),
     py("result = (bot.build_foundry((6, 6)), bot.get_global_resources())"), value("(6, (460, 100))")},
    {"OwnMarkerMakesWay", scene_after([](BuildScene& s) { place(s.game, Team::A, {6, 6}, Marker{}); }),
     py("result = bot.build_conveyor((6, 6), D.WEST)"), value("6")},
    {"OwnRoadDoesNot", scene_after([](BuildScene& s) { place(s.game, Team::A, {6, 6}, Road{}); }),
     py("result = (bot.can_build_road((6, 6)), bot.can_build_conveyor((6, 6), D.EAST))"),
     value("(False, False)")},
    {"CapWith49UnitsCoresCounted", scene_after([](BuildScene& s) { fill_units(s.game, Team::A, 49); }),
     py("result = (bot.can_build_gunner((6, 6), D.EAST), bot.can_build_sentinel((6, 6), D.EAST), "
        "bot.can_build_breach((6, 6), D.EAST), bot.can_build_launcher((6, 6)))"),
     value("(True, True, True, True)")},
    {"CapWith50Units", scene_after([](BuildScene& s) { fill_units(s.game, Team::A, 50); }),
     py("result = (bot.can_build_gunner((6, 6), D.EAST), bot.can_build_sentinel((6, 6), D.EAST), "
        "bot.can_build_breach((6, 6), D.EAST), bot.can_build_launcher((6, 6)), bot.can_build_road((6, 6)), "
        "bot.can_build_foundry((6, 6)))"),
     value("(False, False, False, False, True, True)")},
    {"TurretBuiltThisTurnCounts", with_second_builder_at_49_units,
     py("g = bot.build_gunner((6, 6), D.EAST)\n"
        "result = (type(g).__name__, bot2.can_build_launcher((3, 6)), bot2.can_build_road((3, 6)))"),
     value("('int', False, True)")},
    {"DirectionsOfConveyorKinds", plain,
     py("result = [(bot.can_build_conveyor((6, 6), d), bot.can_build_splitter((6, 6), d), "
        "bot.can_build_armoured_conveyor((6, 6), d)) for d in D]"),
     value("[(True, True, True), (False, False, False), (True, True, True), (False, False, False), "
           "(True, True, True), (False, False, False), (True, True, True), (False, False, False), "
           "(False, False, False)]")},
    {"DirectionsOfTurrets", plain,
     py("result = [(bot.can_build_gunner((6, 6), d), bot.can_build_sentinel((6, 6), d), "
        "bot.can_build_breach((6, 6), d)) for d in (D.NORTHEAST, D.SOUTHWEST, D.CENTRE)]"),
     value("[(True, True, True), (True, True, True), (False, False, False)]")},
    {"ConveyorFacingNortheastRaises", plain, py("bot.build_armoured_conveyor((6, 6), D.NORTHEAST)"),
     raises("GameError", "Cannot build armoured conveyor")},
    {"BridgeOffsets",
     scene_after([](BuildScene& s) {
       // (6, 8) is the first target tried: (6, 5) plus (0, 3). The squared lengths of the five
       // offsets are 9, 8, 5, 0 and 10, so the first three pass, a bridge onto its own tile is
       // refused, and 10 is too far.
       s.game.tile_at(6, 8).env = Environment::Wall;  // nothing on the target tile matters
     }),
     py("result = [bot.can_build_bridge((6, 5), (6 + dx, 5 + dy)) "
        "for dx, dy in ((0, 3), (2, 2), (1, 2), (0, 0), (3, 1))]"),
     value("[True, True, True, False, False]")},
    {"BridgeTargetOffTheMap",
     scene_after([](BuildScene& s) { put_builder(s.game, s.builder, {1, 1}); }),
     py("result = (bot.can_build_bridge((0, 1), (-1, 1)), bot.can_build_bridge((0, 1), (0, 0)))"),
     value("(False, True)")},
    {"BridgeKeepsItsTarget", plain,
     py("result = (bot.build_bridge(target=(4, 7), position=(5, 6)), bot.get_global_resources())"),
     value("(5, (480, 100))")},
    {"HarvesterGround", scene_after([](BuildScene& s) { s.game.tile_at(5, 4).env = Environment::Wall; }),
     py("result = (bot.can_build_harvester((6, 6)), bot.can_build_harvester((5, 4)), "
        "bot.can_build_harvester((6, 4)), bot.build_harvester((4, 4)))"),
     value("(False, False, True, 5)")},
    {"Scale1500Truncates",
     scene_after([](BuildScene& s) { s.game.team_resources(Team::A) = {.titanium = 7, .axionite = 7, .cost_scale = 1500}; }),
     py("result = (bot.can_build_conveyor((6, 6), D.NORTH), bot.can_build_armoured_conveyor((6, 6), D.NORTH), "
        "bot.build_armoured_conveyor((6, 6), D.NORTH), bot.get_global_resources())"),
     value("(True, True, 5, (0, 0))")},
    {"Scale1500OneShort",
     scene_after([](BuildScene& s) { s.game.team_resources(Team::A) = {.titanium = 6, .axionite = 7, .cost_scale = 1500}; }),
     py("result = (bot.can_build_armoured_conveyor((6, 6), D.NORTH), bot.can_build_conveyor((6, 6), D.NORTH))"),
     value("(False, True)")},
    {"CooldownOneRefusesEveryKind",
     scene_after([](BuildScene& s) { entity_as<BuilderBot>(s.game, s.builder).unit.action_cooldown = 1; }),
     py("p = (6, 6)\nresult = (bot.can_build_road(p), bot.can_build_conveyor(p, D.NORTH), "
        "bot.can_build_splitter(p, D.EAST), bot.can_build_armoured_conveyor(p, D.SOUTH), "
        "bot.can_build_bridge(p, (6, 8)), bot.can_build_barrier(p), bot.can_build_foundry(p), "
        "bot.can_build_harvester((6, 4)), bot.can_build_launcher(p), bot.can_build_gunner(p, D.NORTH), "
        "bot.can_build_sentinel(p, D.NORTH), bot.can_build_breach(p, D.NORTH))"),
     value("(False, False, False, False, False, False, False, False, False, False, False, False)")},
    {"OneBuildPerTurn", plain,
     py("first = bot.build_road((6, 6))\ntry:\n    bot.build_road((4, 4))\nexcept orlix.GameError as e:\n"
        "    second = str(e)\nresult = (first, second, bot.can_build_road((4, 4)), bot.get_global_resources())"),
     value("(5, 'Cannot build road', False, (499, 100))")},
    {"CoreCannotBuild", plain, py("core.build_road((4, 4))"), raises("GameError", "Cannot build road")},
    {"CoreTestsFalse", plain, py("result = (core.can_build_road((4, 4)), gunner.can_build_road((3, 7)))"),
     value("(False, False)")},
    {"TurretCannotBuild", plain, py("gunner.build_launcher((3, 7))"), raises("GameError", "Cannot build launcher")},
    {"GoneUnitRefusesEveryBuild", scene_after([](BuildScene& s) { destroy_entity(s.game, s.builder); }),
     py("result = (bot.can_build_road((5, 5)), bot.can_build_bridge((5, 5), (5, 7)))"), value("(False, False)")},
    {"EachKindRefusesWithItsOwnText", scene_after([](BuildScene& s) { destroy_entity(s.game, s.builder); }),
     py("def error(call):\n    try:\n        call()\n    except orlix.GameError as e:\n        return str(e)\n"
        "p = (5, 5)\nresult = [error(lambda: bot.build_road(p)), error(lambda: bot.build_barrier(p)), "
        "error(lambda: bot.build_foundry(p)), error(lambda: bot.build_harvester(p)), "
        "error(lambda: bot.build_launcher(p)), error(lambda: bot.build_conveyor(p, D.NORTH)), "
        "error(lambda: bot.build_splitter(p, D.NORTH)), error(lambda: bot.build_armoured_conveyor(p, D.NORTH)), "
        "error(lambda: bot.build_gunner(p, D.NORTH)), error(lambda: bot.build_sentinel(p, D.NORTH)), "
        "error(lambda: bot.build_breach(p, D.NORTH)), error(lambda: bot.build_bridge(p, (5, 6)))]"),
     value("['Cannot build road', 'Cannot build barrier', 'Cannot build foundry', 'Cannot build harvester', "
           "'Cannot build launcher', 'Cannot build conveyor', 'Cannot build splitter', "
           "'Cannot build armoured conveyor', 'Cannot build gunner', 'Cannot build sentinel', "
           "'Cannot build breach', 'Cannot build bridge']")},
    {"GoneUnitRaises", scene_after([](BuildScene& s) { destroy_entity(s.game, s.builder); }),
     py("bot.build_splitter((5, 5), D.EAST)"), raises("GameError", "Cannot build splitter")},
    // Arguments come before every rule, in signature order.
    {"BadPositionFirst", plain, py("core.build_conveyor('here', 'north')"),
     raises("TypeError", "argument 'position': 'str' object cannot be converted to 'PyTuple'")},
    {"DirectionValueNotAStr", plain, py("core.can_build_gunner((4, 4), 'north')"),
     raises("AttributeError", "'str' object has no attribute 'value'")},
    {"DirectionValueOfWrongType", plain,
     py("class V:\n    value = 3\nresult = bot.can_build_conveyor((6, 6), V())"),
     raises("TypeError", "argument 'direction': 'int' object cannot be converted to 'PyString'")},
    {"InvalidDirection", plain, py("class V:\n    value = 'North'\nresult = bot.can_build_conveyor((6, 6), V())"),
     raises("ValueError", "invalid direction")},
    {"DirectionWithALoneSurrogate", plain,
     py("class V:\n    value = '\\ud83d'\nresult = bot.build_gunner((6, 6), V())"),
     raises("ValueError", "invalid direction")},
    {"BadTarget", plain, py("bot.can_build_bridge((6, 6), [6, 8])"),
     raises("TypeError", "argument 'target': 'list' object cannot be converted to 'PyTuple'")},
    {"MissingTarget", plain, py("bot.build_bridge((6, 6))"),
     raises("TypeError", "Controller.build_bridge() missing 1 required positional argument: 'target'")},
    // Python that a conversion runs comes before the game is borrowed: a
    // direction whose `value` builds is no conflict, and the outer build then
    // finds the cooldown spent.
    {"ConversionThatBuilds", plain,
     py("class Sly:\n    @property\n    def value(self):\n        bot.build_road((4, 4))\n        return 'north'\n"
        "result = (bot.can_build_conveyor((6, 6), Sly()), bot.get_global_resources())"),
     value("(False, (499, 100))")},
    {"RefusalWithoutCache", plain,
     py("probe.remove_type_cache()\ntry:\n    bot.build_road((7, 5))\nfinally:\n    probe.install_type_cache()"),
     raises("ValueError", "Cannot build road")},
};
// These rows also run once per interpreter kind, and each run calls the row's scene builder for a
// game of its own.
ORLIX_SNIPPET_CASES(TypedBuilds, kTyped);

// The generic pair separates a bad request from a refused one. can_build() answers False when the
// game's rules say no, but raises when the kind is unsupported or `extra` doesn't fit it. Errors
// met while reading the kind or `extra` come out as GameError with the original type in front, as
// in "ValueError: invalid direction". Three things escape that wrapping: a bad `position`, which
// is converted before the kind is looked at, missing arguments, and SystemExit or
// KeyboardInterrupt. With the type cache removed, the wrapped error is raised as a ValueError
// instead.
const std::vector<SnippetCase> kGeneric = {
    {"BuildsTheChosenKind", plain,
     py("result = (bot.build(E.SPLITTER, (6, 6), D.SOUTH), bot.can_build(E.ROAD, (4, 4)), "
        "bot.get_global_resources())"),
     value("(5, False, (494, 100))")},
    {"BridgeTakesItsTarget", plain, py("result = bot.build(E.BRIDGE, (6, 5), Position(6, 7))"), value("5")},
    {"KeywordArguments", plain,
     py("result = (bot.can_build(position=(6, 6), entity_type=E.BARRIER), "
        "bot.can_build(E.GUNNER, extra=D.NORTH, position=(6, 6)))"),
     value("(True, True)")},
    {"RefusalIsWrapped", scene_after([](BuildScene& s) { place(s.game, Team::A, {6, 5}, Road{}); }),
     py("bot.build(E.ROAD, (6, 5))"), raises("GameError", "GameError: Cannot build road")},
    {"RefusedTestIsFalse", plain,
     py("result = (bot.can_build(E.CONVEYOR, (6, 6), D.NORTHEAST), bot.can_build(E.ROAD, (7, 5)), "
        "core.can_build(E.ROAD, (4, 4)))"),
     value("(False, False, False)")},
    {"NoneExtraIsAbsent", plain, py("result = bot.build(E.ROAD, (6, 6), None)"), value("5")},
    {"ExtraRefused", plain, py("bot.build(E.ROAD, (6, 6), D.NORTH)"),
     raises("GameError", "GameError: build: road does not take an extra argument")},
    {"ExtraRefusedByTheTest", plain, py("bot.can_build(E.HARVESTER, (6, 4), (6, 5))"),
     raises("GameError", "GameError: can_build: harvester does not take an extra argument")},
    {"DirectionRequired", plain, py("bot.can_build(E.CONVEYOR, (6, 6))"),
     raises("GameError", "GameError: can_build: direction required for conveyor")},
    {"DirectionRequiredToBuild", plain, py("bot.build(E.ARMOURED_CONVEYOR, (6, 6), None)"),
     raises("GameError", "GameError: build: direction required for armoured_conveyor")},
    {"TargetRequired", plain, py("bot.build(E.BRIDGE, (6, 6))"),
     raises("GameError", "GameError: build: target position required for bridge")},
    {"UnsupportedValue", plain, py("class T:\n    value = 'Road'\nbot.build(T(), (6, 6))"),
     raises("GameError", "GameError: build: unsupported entity type 'Road'")},
    // A text that UTF-8 cannot hold names no kind; the refusal shows it as
    // Python writes it.
    {"LoneSurrogateValue", plain, py("class T:\n    value = '\\ud800'\nbot.can_build(T(), (6, 6))"),
     raises("GameError", "GameError: can_build: unsupported entity type '\\ud800'")},
    {"NameWithALoneSurrogate", plain,
     py("class T:\n    value = 'road\\udc80\\u00e9'\nbot.build(T(), (6, 6))"),
     raises("GameError", "GameError: build: unsupported entity type 'road\\udc80\xC3\xA9'")},
    {"UnbuildableKind", plain, py("bot.can_build(E.CORE, (6, 6))"),
     raises("GameError", "GameError: can_build: unsupported entity type 'core'")},
    // A kind is refused before anything is asked of `extra`.
    {"UnsupportedBeforeExtra", plain, py("bot.build(E.MARKER, (6, 6), object())"),
     raises("GameError", "GameError: build: unsupported entity type 'marker'")},
    {"NoValueAttribute", plain, py("bot.build(object(), (6, 6))"),
     raises("GameError", "AttributeError: 'object' object has no attribute 'value'")},
    {"ValueNotAStr", plain, py("class T:\n    value = 7\nbot.can_build(T(), (6, 6))"),
     raises("GameError", "TypeError: 'int' object cannot be converted to 'PyString'")},
    {"SystemExitWhileReadingValue", plain,
     py("class T:\n    @property\n    def value(self):\n        raise SystemExit('leaving')\n"
        "bot.build(T(), (6, 6))"),
     raises("SystemExit", "leaving")},
    {"KeyboardInterruptWhileReadingValue", plain,
     py("class T:\n    @property\n    def value(self):\n        raise KeyboardInterrupt('stop')\n"
        "bot.can_build(T(), (6, 6))"),
     raises("KeyboardInterrupt", "stop")},
    {"LoneSurrogateDirectionWrapped", plain,
     py("class V:\n    value = '\\ud800'\nbot.can_build(E.CONVEYOR, (6, 6), V())"),
     raises("GameError", "ValueError: invalid direction")},
    {"InvalidDirectionWrapped", plain, py("class V:\n    value = 'North'\nbot.build(E.GUNNER, (6, 6), V())"),
     raises("GameError", "ValueError: invalid direction")},
    // The conversion of `extra` carries no argument name.
    {"ExtraWithoutValueWrapped", plain, py("bot.can_build(E.SENTINEL, (6, 6), 4)"),
     raises("GameError", "AttributeError: 'int' object has no attribute 'value'")},
    {"BadTargetWrapped", plain, py("bot.build(E.BRIDGE, (6, 6), [6, 8])"),
     raises("GameError", "TypeError: 'list' object cannot be converted to 'PyTuple'")},
    {"ShortTargetTupleWrapped", plain, py("bot.can_build(E.BRIDGE, (6, 6), (6,))"),
     raises("GameError", "ValueError: expected tuple of length 2, but got tuple of length 1")},
    {"BadPositionUnwrapped", plain, py("bot.build(E.ROAD, 'here')"),
     raises("TypeError", "argument 'position': 'str' object cannot be converted to 'PyTuple'")},
    {"BadPositionBeforeEntityType", plain, py("bot.can_build(object(), (1, 2, 3))"),
     raises("ValueError", "expected tuple of length 2, but got tuple of length 3")},
    {"MissingArguments", plain, py("bot.build()"),
     raises("TypeError", "Controller.build() missing 2 required positional arguments: 'entity_type' and 'position'")},
    {"WrappedWithoutCache", plain,
     py("probe.remove_type_cache()\ntry:\n    bot.build(E.ROAD, (6, 6), 1)\nfinally:\n    probe.install_type_cache()"),
     raises("ValueError", "ValueError: build: road does not take an extra argument")},
};
// The separate prefix keeps these cases apart from the typed ones in the test names, so a failure
// shows which form of the call went wrong.
ORLIX_SNIPPET_CASES(GenericBuilds, kGeneric);

// ---- The shared refusal table through the typed action, its twin and the
// generic pair, in the main interpreter and in a sub-interpreter ----

std::string py_position(Pos pos) { return "(" + std::to_string(pos.x) + ", " + std::to_string(pos.y) + ")"; }

// Indexed by the numeric value of Direction, so the order must match the enum's. Swapping two
// entries would still compile and would make the snippets ask about the wrong direction.
constexpr const char* kDirectionNames[] = {"NORTH", "NORTHEAST", "EAST", "SOUTHEAST", "SOUTH",
                                           "SOUTHWEST", "WEST", "NORTHWEST", "CENTRE"};

// The typed methods' arguments after `position`, and the generic pair's extra.
std::string py_extra(const bindings::BuildExtra& extra) {
  // get_if gives null when the variant holds another alternative, so each test falls through to
  // the next.
  if (const Direction* d = std::get_if<Direction>(&extra)) {
    // The "D." prefix resolves through the import that py() puts in front of the snippet. Index 2,
    // for instance, gives "D.EAST".
    return std::string("D.") + kDirectionNames[static_cast<int>(*d)];
  }
  // A bridge target is passed as a plain tuple, such as "(6, 8)", which the methods accept as well
  // as a Position.
  if (const Pos* target = std::get_if<Pos>(&extra)) return py_position(*target);
  // The empty text means the kind has no further argument; refusal_snippet() tests for it to
  // decide whether a comma is needed.
  return "";
}

// Turns a kind's value into the name of its EntityType member: "armoured_conveyor" becomes
// "ARMOURED_CONVEYOR", with the underscore left as it is.
std::string upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required because std::toupper has undefined behaviour for a
  // negative char value.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Each path's outcome as one line: the typed action's error, the twin's
// answer, the generic action's error and the generic test's answer.
std::string refusal_snippet(const BuildRefusal& c) {
  // kind.value supplies both the method suffix, as in build_road, and the enum member, as in
  // E.ROAD. The refusal text is a separate field because it is worded differently: "armoured
  // conveyor" has a space where the value has an underscore.
  const bindings::BuildKind& kind = bindings::build_kind(c.kind);
  const std::string at = py_position(c.at);
  const std::string extra = py_extra(c.extra);
  // At (6, 6) facing north this gives "(6, 6), D.NORTH"; without an extra it is just "(6, 6)",
  // with no trailing comma.
  const std::string typed_args = extra.empty() ? at : at + ", " + extra;
  // The typed arguments can be reused unchanged because the generic methods take position and
  // extra in the same order, right after the kind.
  const std::string generic_args = "E." + upper(kind.value) + ", " + typed_args;
  // Each build is wrapped in a lambda so that it runs inside error(), where its exception can be
  // caught. Only GameError is caught; any other exception ends the snippet and shows up as a
  // different outcome. A build that wrongly succeeds yields 'no error'. The four calls run in
  // order on the same game, which works because a refusal leaves the state as it was for the next
  // call. `unit` is the name the test gives to the asking unit.
  return py("def error(call):\n    try:\n        call()\n    except orlix.GameError as e:\n"
            "        return str(e)\n    return 'no error'\n"
            "result = (error(lambda: unit.build_" + std::string(kind.value) + "(" + typed_args + ")), "
            "unit.can_build_" + std::string(kind.value) + "(" + typed_args + "), "
            "error(lambda: unit.build(" + generic_args + ")), unit.can_build(" + generic_args + "))");
}

// The parameter is just the interpreter kind. The refusal rows are looped over inside the test, so
// each check prints c.name to show which row failed.
class BuildRefusalPaths : public ::testing::TestWithParam<Where> {};

// Each row gets its own scene and, for Where::Sub, its own sub-interpreter. The checks use EXPECT
// rather than ASSERT, so one failing row doesn't hide the rows after it.
TEST_P(BuildRefusalPaths, AllFourPathsRefuseAndChangeNothing) {
  ensure_python();
  for (const BuildRefusal& c : build_refusals()) {
    BuildScene scene = build_scene();
    // refuse() adjusts the scene so that the build will be turned down and returns the id of the
    // unit that will ask. It has to run before the game is moved out of `scene`.
    const std::uint32_t asker = c.refuse(scene);
    // The game passes through `names` on its way into the handle. Afterwards `names` is needed
    // only for its unit map, and the game is reached through `game`.
    Scene names{std::move(scene.game), {{"unit", asker}}};
    const GameHandle game(std::move(names.game));
    // Taken after refuse(), so the changes that set up the refusal are part of the baseline and
    // only the snippet's own effects could show.
    const StateDigest before = digest_of(*game.read());
    // Compared on its own as well as beside the digest, so a mismatch is reported for the cooldown
    // itself. It is read by the asker's id because the asking unit differs between rows.
    const auto cooldown_before = action_cooldown_of(*game.read(), asker);

    // Stays empty for Where::Main. It is declared before `globals`, so even on an early exit the
    // Python objects are released before the sub-interpreter ends.
    std::optional<SubInterpreter> sub;
    if (GetParam() == Where::Sub) {
      // The sub-interpreter has to exist before prepare_interpreter() is called, the same order as
      // in run_on_scene().
      sub.emplace();
      prepare_interpreter();
    }
    PyRef globals = snippet_globals(names, game);
    const Outcome outcome = run_snippet(refusal_snippet(c), globals.get());
    // Dropping the reference to the dictionary would not be enough: the snippet's error() function
    // refers to its globals, and the globals hold the function. Clearing the dictionary breaks
    // that cycle.
    PyDict_Clear(globals.get());
    // Assigning an empty PyRef releases the dictionary now, while the interpreter it belongs to
    // still exists.
    globals = PyRef();
    // Ends the sub-interpreter before the checks below, so they see the game after its teardown
    // too. On an empty optional this does nothing.
    sub.reset();

    const std::string refusal(bindings::build_kind(c.kind).refusal);
    // One comparison covers all four paths. For a road the text is "value ('Cannot build road',
    // False, 'GameError: Cannot build road', False)": the typed action gives the bare refusal, the
    // generic one puts the error type in front, and both tests answer False.
    EXPECT_EQ(describe(outcome), "value ('" + refusal + "', False, 'GameError: " + refusal + "', False)")
        << c.name;
    // Compares digests with == inside EXPECT_TRUE, so a failure says only that something changed;
    // the row's name is the starting point for finding out what.
    EXPECT_TRUE(digest_of(*game.read()) == before) << c.name << " changed the game";
    EXPECT_EQ(action_cooldown_of(*game.read(), asker), cooldown_before) << c.name;
  }
}

// The lambda supplies the last part of the test name, so the two runs end in /Main and /Sub
// instead of an index.
INSTANTIATE_TEST_SUITE_P(BuildRefusals, BuildRefusalPaths, ::testing::Values(Where::Main, Where::Sub),
                         [](const auto& info) { return info.param == Where::Main ? "Main" : "Sub"; });

}  // namespace
}  // namespace orlix::testing::py
