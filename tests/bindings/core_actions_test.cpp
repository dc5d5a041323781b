// convert, spawn_builder, destroy, markers, self_destruct, resign and the
// indicator marks with their can_ twins, as bots see them: results, GameError
// texts, the events recorded and what is stored.
//
// The standard scene: core_a 1 at (2, 2), core_b 2 at (9, 7), bot_a 3 at
// (5, 5), bot_b 4 at (6, 5), gunner_a 5 at (2, 7), launcher_b 6 at (9, 3);
// entities a case adds take 7, 8, ...

#include "action_snippets.h"
#include "game/removal.h"
#include "scene_changes.h"

namespace orlix::testing::py {
namespace {

// The game's own rule failures reach a bot under this one class name, so the cases tell them apart
// by message. Arguments that cannot be converted fail under Python's own classes instead
// (OverflowError, TypeError, UnicodeEncodeError), and the cases spell those names out.
const std::string kGameError = "GameError";
// A successful action hands None back to the bot, so this stands for success where a case runs a
// single action. What the action did has to show in the events and in the check on the game.
Expect none() { return value("None"); }

// Replaces the team's whole stock instead of adding to it. Fields left out of the braces take the
// defaults of TeamResources, so a case that sets titanium 45 and cost_scale 1500 inherits nothing
// from the standard scene.
Change resources(Team team, TeamResources stock) {
  // The stock is captured by value because the change runs later, when the arguments of this call
  // are gone.
  return [=](Scene& s) { s.game.team_resources(team) = stock; };
}

// Builder bots of team A on free tiles until the team holds `units` units.
Change team_a_units(std::int32_t units) {
  // How many bots are added depends on the scene. The standard one gives team A three units
  // (core_a, bot_a and gunner_a), so a target of 49 adds 46 bots with ids 7 to 52, and the next
  // spawn gets id 53.
  return [=](Scene& s) {
    for (const Tile& tile : s.game.game_map.tiles()) {
      // The count is read again before each tile because every placement below raises it. A target
      // already met adds nothing, and if the free tiles run out first the change ends with fewer
      // units than asked.
      if (s.game.unit_count(Team::A) >= units) return;
      // The core's tiles hold a building and are passed over, so (2, 2) stays free of bots. That
      // tile takes a spawn at 49 units, which leaves the unit limit as the reason for the refusal
      // at 50.
      if (!tile.building && !tile.builder_bot) place(s.game, Team::A, tile.pos(), BuilderBot{});
    }
  };
}

// The marker takes the next id, 7 when it is the first thing added, and the expected events name
// that id. Where changes are nested, their order sets the ids: gunner 7, road 8 and marker 9 in
// the first destroy case.
Change marker(Team team, Pos pos, std::uint32_t value) { return build(team, pos, Marker{.value = value}); }

// The marker standing on a tile after the snippet.
std::function<void(const Game&)> marker_is(Pos pos, std::uint32_t id, std::uint32_t value) {
  // Copies of the position, id and value are kept because the check runs after the snippet. The id
  // is compared as well as the value, so MarkerRewritesOwnMarker proves that the marker keeps id 7
  // while its value goes from 1 to 9.
  return [=](const Game& game) {
    const Tile& tile = game.tile_at(pos.x, pos.y);
    // An ASSERT, since it leaves the lambda on failure: the next line dereferences the entity and
    // must not run when the tile holds nothing or something else.
    ASSERT_EQ(tile.building, id);
    // std::get throws if the entity is not a Marker, so the kind is checked along with the value.
    EXPECT_EQ(std::get<Marker>(*game.get_entity(id)).value, value);
  };
}

// An empty optional means resigning without a message, which is not the same as resigning with an
// empty string.
std::function<void(const Game&)> resigned(std::optional<std::string> message) {
  return [=](const Game& game) {
    // Team A is fixed here because the cases that use this check resign through bot_a, core_a or
    // gunner_a, all of that team.
    EXPECT_EQ(game.resigned_team, Team::A);
    // Optionals are compared whole, so an expected nullopt fails if the "earlier" message set up
    // by one case is still stored.
    EXPECT_EQ(game.resign_message, message);
  };
}

// A row holds a name, a scene, the snippet, its expected outcome, the expected events and, where
// stored state matters, a check on the game. Tuple items run left to right, so later ones see what
// earlier ones did: after spawn_builder the second can_spawn is False and the price is 36. An
// error ends the snippet but keeps earlier events, as in SecondMarkerInARound. Several rows come
// in pairs around a limit: 45 and 44 titanium at scale 1500, or squared distances 26 (25 + 1) and
// 29 (25 + 4) for launcher_b at (9, 3).
const std::vector<ActionCase> kCases = {
    // ---- convert ----
    {"ConvertAllAxionite", with(resources(Team::A, {.titanium = 10, .axionite = 5})),
     "(core_a.convert(5), core_a.get_global_resources())", value("(None, (30, 0))"), {},
     [](const Game& g) {
       // Converting 5 axionite yields 20 titanium, 4 for each. That takes the stock from 10 to 30,
       // and the gain also counts as collected.
       EXPECT_EQ(g.team_resources(Team::A).titanium_collected, 20);
       // The spent axionite is taken off its collected counter, which may go below zero: nothing
       // was collected beforehand, so 5 spent leaves -5. The counter has to stay signed and
       // unclamped.
       EXPECT_EQ(g.team_resources(Team::A).axionite_collected, -5);
     }},
    {"ConvertZero", plain(), "(core_a.convert(0), core_a.convert(amount=0), core_a.get_global_resources())",
     value("(None, None, (500, 0))"), {}},
    {"ConvertNegativeByABuilderBot", plain(), "bot_a.convert(-1)",
     raises(kGameError, "Cannot convert a negative amount of axionite"), {}},
    {"ConvertByABuilderBot", plain(), "bot_a.convert(0)", raises(kGameError, "Unit is not a core"), {}},
    {"ConvertMoreThanHeld", with(resources(Team::A, {.titanium = 10, .axionite = 5})), "core_a.convert(6)",
     raises(kGameError, "Cannot convert more axionite than you have"), {}},
    {"ConvertBeyondInt32", plain(), "core_a.convert(2**31)",
     raises("OverflowError", "out of range integral type conversion attempted"), {}},

    // ---- spawn_builder ----
    {"SpawnOnACornerOfTheCore", plain(),
     "(core_a.can_spawn((3, 3)), core_a.spawn_builder((3, 3)), core_a.can_spawn((1, 1)), core_a.get_builder_bot_cost())",
     value("(True, 7, False, (36, 0))"), {"EntitySnapshot 7 BuilderBot", "ActionCooldown 1 1"}},
    {"SpawnAtScale1500With45", with(resources(Team::A, {.titanium = 45, .cost_scale = 1500})),
     "(core_a.spawn_builder(position=orlix.Position(1, 2)), core_a.get_global_resources())", value("(7, (0, 0))"),
     {"EntitySnapshot 7 BuilderBot", "ActionCooldown 1 1"}},
    {"SpawnAtScale1500With44", with(resources(Team::A, {.titanium = 44, .cost_scale = 1500})),
     "(core_a.can_spawn((1, 2)), core_a.spawn_builder((1, 2)))", raises(kGameError, "Cannot spawn"), {}},
    {"SpawnBesideTheCore", plain(), "core_a.spawn_builder((4, 2))", raises(kGameError, "Cannot spawn"), {}},
    {"SpawnUnderABuilderBot", with(build(Team::B, {1, 1}, BuilderBot{})), "core_a.spawn_builder((1, 1))",
     raises(kGameError, "Cannot spawn"), {}},
    {"SpawnWith49Units", with(team_a_units(49)), "core_a.spawn_builder((2, 2))", value("53"),
     {"EntitySnapshot 53 BuilderBot", "ActionCooldown 1 1"}},
    {"SpawnWith50Units", with(team_a_units(50)), "(core_a.can_spawn((2, 2)), core_a.spawn_builder((2, 2)))",
     raises(kGameError, "Cannot spawn"), {}},
    {"SpawnByABuilderBot", plain(), "(bot_a.can_spawn((5, 5)), bot_a.spawn_builder((5, 5)))",
     raises(kGameError, "Cannot spawn"), {}},

    // ---- destroy ----
    {"BuilderDestroysOwnTurretRoadAndMarker",
     with(both(build(Team::A, {6, 6}, Gunner{}), both(build(Team::A, {5, 6}, Road{}), marker(Team::A, {4, 4}, 1)))),
     "(bot_a.can_destroy((6, 6)), bot_a.destroy((6, 6)), bot_a.destroy((5, 6)), bot_a.destroy((4, 4)), "
     "bot_a.can_destroy((6, 6)))",
     value("(True, None, None, None, False)"), {"Remove 7", "Remove 8", "Remove 9"},
     [](const Game& g) { EXPECT_EQ(g.team_resources(Team::A).cost_scale, 895); }},
    {"BuilderDestroysOwnCore", with(add("runner", Team::A, {4, 4}, BuilderBot{})),
     "(runner.can_destroy((3, 3)), runner.destroy((3, 3)))", raises(kGameError, "Cannot destroy"), {}},
    {"BuilderDestroysEnemyRoad", with(build(Team::B, {5, 6}, Road{})), "bot_a.destroy((5, 6))",
     raises(kGameError, "Cannot destroy"), {}},
    {"BuilderDestroysOutOfReach", with(build(Team::A, {5, 7}, Road{})), "bot_a.destroy((5, 7))",
     raises(kGameError, "Cannot destroy"), {}},
    {"GunnerDestroysOwnMarker", with(marker(Team::A, {3, 8}, 1)), "gunner_a.destroy((3, 8))", none(), {"Remove 7"}},
    {"GunnerDestroysOwnRoad", with(build(Team::A, {3, 8}, Road{})), "gunner_a.destroy((3, 8))",
     raises(kGameError, "Cannot destroy"), {}},
    {"LauncherDestroysMarkerAtD2TwentySix", with(marker(Team::B, {4, 2}, 1)),
     "(launcher_b.destroy((4, 2)), launcher_b.can_destroy((4, 2)))", value("(None, False)"), {"Remove 7"}},
    {"LauncherDestroysMarkerAtD2TwentyNine", with(marker(Team::B, {4, 1}, 1)), "launcher_b.destroy((4, 1))",
     raises(kGameError, "Cannot destroy"), {}},

    // ---- place_marker ----
    {"MarkerOfTheLargestValue", plain(), "(bot_a.can_place_marker((5, 6)), bot_a.place_marker((5, 6), 4294967295))",
     value("(True, None)"), {"EntitySnapshot 7 Marker"}, marker_is({5, 6}, 7, 4294967295u)},
    {"MarkerValueTooLarge", plain(), "bot_a.place_marker((5, 6), 4294967296)",
     raises("OverflowError", "out of range integral type conversion attempted"), {}},
    {"MarkerValueNegative", plain(), "bot_a.place_marker((5, 6), -1)",
     raises("OverflowError", "can't convert negative int to unsigned"), {}},
    {"MarkerRewritesOwnMarker", with(marker(Team::A, {5, 6}, 1)), "bot_a.place_marker(value=9, position=(5, 6))",
     none(), {"EntitySnapshot 7 Marker"}, marker_is({5, 6}, 7, 9)},
    {"SecondMarkerInARound", plain(), "bot_a.place_marker((5, 6), 1)\nbot_a.place_marker((4, 4), 2)",
     raises(kGameError, "Cannot place marker"), {"EntitySnapshot 7 Marker"}},
    {"MarkerOverEnemyMarker", with(marker(Team::B, {5, 6}, 1)),
     "(bot_a.can_place_marker((5, 6)), bot_a.place_marker((5, 6), 2))", raises(kGameError, "Cannot place marker"), {}},
    {"MarkerOnAWall", with([](Scene& s) { s.game.tile_at(5, 6).env = Environment::Wall; }),
     "bot_a.place_marker((5, 6), 2)", raises(kGameError, "Cannot place marker"), {}},
    {"MarkerUnderABuilderBot", plain(), "bot_a.place_marker((6, 5), 2)", raises(kGameError, "Cannot place marker"), {}},
    {"CoreMarksAtD2Eight", plain(), "core_a.place_marker((4, 4), 3)", none(), {"EntitySnapshot 7 Marker"}},
    {"CoreMarksAtD2Nine", plain(), "core_a.place_marker((5, 2), 3)", raises(kGameError, "Cannot place marker"), {}},
    {"CanPlaceMarkerTakesNoValue", plain(), "bot_a.can_place_marker((5, 6), 1)",
     raises("TypeError", "Controller.can_place_marker() takes 1 positional arguments but 2 were given"), {}},

    // ---- self_destruct ----
    {"SelfDestruct", plain(), "bot_a.self_destruct()", raises("SystemExit", ""), {"Remove 3"},
     [](const Game& g) {
       // The bot must be gone from the entity store, so its old id looks up to a null pointer.
       EXPECT_EQ(g.get_entity(3), nullptr);
       // The tile keeps its own record of the bot standing on it. If that were left behind, the
       // tile would still look occupied by an entity that no longer exists.
       EXPECT_FALSE(g.tile_at(5, 5).builder_bot);
       // The cost scale is stored per team and has to be brought up to date by the removal, just
       // as the destroy case expects 895 after its gunner, road and marker are gone.
       EXPECT_EQ(g.team_resources(Team::A).cost_scale, 800);
     }},
    {"SelfDestructWithAnArgument", plain(), "bot_a.self_destruct(1)",
     raises("TypeError", "Controller.self_destruct() takes no arguments (1 given)"), {}},

    // ---- resign ----
    {"ResignByABuilderBot", plain(), "bot_a.resign('gg')", raises("SystemExit", ""), {"Remove 1"}, resigned("gg")},
    {"ResignWithoutMessageReplacesAnEarlierOne",
     with([](Scene& s) { s.game.resign_message = "earlier"; }), "core_a.resign()", raises("SystemExit", ""),
     {"Remove 1"}, resigned(std::nullopt)},
    {"ResignWithNone", plain(), "gunner_a.resign(message=None)", raises("SystemExit", ""), {"Remove 1"},
     resigned(std::nullopt)},
    {"ResignKeepsTheFirst500Characters", plain(), "bot_a.resign('\\u00e9x' * 300)", raises("SystemExit", ""),
     {"Remove 1"}, [](const Game& g) {
       // The snippet sends 300 pairs, 600 characters, and the limit counts characters, not bytes:
       // 500 characters are 250 pairs, which take 750 bytes in UTF-8.
       std::string kept;
       // The accented letter is two bytes in UTF-8, C3 A9. The x after it is no hex digit, so it
       // ends the escape and stands as a plain letter.
       for (int i = 0; i < 250; ++i) kept += "\xC3\xA9x";
       // A missing message would also fail here, since an empty optional equals no string.
       EXPECT_EQ(g.resign_message, kept);
     }},
    {"ResignWithAnInt", plain(), "bot_a.resign(5)",
     raises("TypeError", "argument 'message': 'int' object cannot be converted to 'PyString'"), {}},
    // A message that UTF-8 cannot hold is refused and changes nothing.
    {"ResignWithALoneSurrogate", plain(), "bot_a.resign('gg\\ud800')",
     raises("UnicodeEncodeError",
            "'utf-8' codec can't encode character '\\ud800' in position 2: surrogates not allowed"),
     {}},
    {"ResignDestroysOneOfSeveralCores", with(build(Team::A, {6, 1}, Core{})), "bot_a.resign('one')",
     raises("SystemExit", ""), {"Remove 1"}, [](const Game& g) { EXPECT_NE(g.get_entity(7), nullptr); }},
    {"ResignWithoutACore", with([](Scene& s) { destroy_entity(s.game, 1); }), "bot_a.resign('too late')",
     raises(kGameError, "No core found"), {}},

    // ---- indicators ----
    {"DotOffTheMapWithWildColours", plain(), "bot_a.draw_indicator_dot((-1, 40), 300, -1, 0)", none(),
     {"IndicatorDot 3 -1,40 300,-1,0"}},
    {"LineAndDot", plain(),
     "(core_b.draw_indicator_line(orlix.Position(0, 0), (11, 9), 1, 2, 3), core_b.draw_indicator_dot((4, 4), r=7, g=8, b=9))",
     value("(None, None)"), {"IndicatorLine 2 0,0 11,9 1,2,3", "IndicatorDot 2 4,4 7,8,9"}},
    {"ColourBeyondInt32", plain(), "bot_a.draw_indicator_dot((1, 1), 2**31, 0, 0)",
     raises("OverflowError", "out of range integral type conversion attempted"), {}},

    // ---- a Controller whose unit has died ----
    {"GoneUnitDraws", ghostly(), "(ghost.draw_indicator_dot((1, 1), 1, 2, 3), ghost.draw_indicator_line((1, 1), (2, 2), 4, 5, 6))",
     value("(None, None)"), {"IndicatorDot 7 1,1 1,2,3", "IndicatorLine 7 1,1 2,2 4,5,6"}},
    {"GoneUnitSelfDestructs", ghostly(), "ghost.self_destruct()", raises(kGameError, "Unknown unit"), {}},
    {"GoneUnitResigns", ghostly(), "ghost.resign('x')", raises(kGameError, "Unknown unit"), {}},
    {"GoneUnitConverts", ghostly(), "ghost.convert(1)", raises(kGameError, "Unit is not a core"), {}},
    {"GoneUnitDestroys", ghostly(), "ghost.destroy((4, 8))", raises(kGameError, "Cannot destroy"), {}},
    {"GoneUnitMarks", ghostly(), "ghost.place_marker((4, 8), 1)", raises(kGameError, "Cannot place marker"), {}},
    {"GoneUnitSpawns", ghostly(), "ghost.spawn_builder((4, 8))", raises(kGameError, "Cannot spawn"), {}},
    {"GoneUnitCanDoNothing", ghostly(),
     "(ghost.can_spawn((4, 8)), ghost.can_destroy((4, 8)), ghost.can_place_marker((4, 8)))",
     value("(False, False, False)"), {}},
};

// The last group of rows pins which check answers for a unit that has died. self_destruct and
// resign report "Unknown unit", convert says the unit is not a core, and destroy, place_marker and
// spawn_builder give their usual refusal. The can_ twins return False without raising, and drawing
// still works, recorded under the old id 7.
ORLIX_ACTION_CASES(CoreActions, kCases);

}  // namespace
}  // namespace orlix::testing::py
