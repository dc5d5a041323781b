// Converting, spawning, destroying, markers, self-destruction, resignation and
// indicator marks: the checks' verdicts and what each commit changes and
// records.

#include "bindings/controller/work/core_actions.h"

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "game/removal.h"

namespace orlix::bindings::work_testing {
namespace {

// Exercises each core action in two halves: a check that yields either a plan or a refusal text,
// and a commit that carries out the plan. The table runs the checks, each row on a fresh match,
// and compares the text that comes back. The commit tests hand a check's plan to its commit, then
// read the game state and the recorded events. Entity ids are part of what they expect: the cores
// take the lowest ids, so in a two-core match the first entity a test adds is 3. Anything added
// earlier in a test's setup shifts the ids in its event texts.
constexpr std::uint32_t kCoreA = 1;  // centre (2, 2)

std::uint32_t marker_at(Game& game, Pos pos, Team team = Team::A) { return place(game, team, pos, Marker{}); }

// These four wrappers take an id and look the unit up at the moment of the call, so a case must
// finish placing or altering the unit first. A check that yields a plan reads as "<no failure>";
// otherwise the refusal text comes back.
std::string convert(Game& g, std::uint32_t id, std::int32_t amount) { return failure(check_convert(g, own(g, id), amount)); }
// The caller is fixed to core A, which is why the case with a builder bot as spawner goes to
// can_spawn_check directly.
std::string spawn(Game& g, Pos p) { return failure(can_spawn_check(g, own(g, kCoreA), p)); }
std::string destroy(Game& g, std::uint32_t id, Pos p) { return failure(can_destroy_check(g, own(g, id), p)); }
std::string mark(Game& g, std::uint32_t id, Pos p) { return failure(can_place_marker_check(g, own(g, id), p)); }

// Fills team A up to `units` units with builder bots on row 9.
void fill_units(Game& g, std::int32_t units) {
  // The stop condition re-reads the team's unit count, so units already present count towards the
  // target; x only picks the tile. After twelve bots the row above is used: x = 12 gives (0, 8),
  // and even x = 49 gives (1, 5), which stays clear of core A's tiles in rows 1 to 3.
  for (std::int32_t x = 0; g.unit_count(Team::A) < units; ++x) {
    bot_at(g, {x % 12, 9 - x / 12});
  }
}

class CoreActionCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CoreActionCheck, Verdict) {
  Game game = open_match();
  EXPECT_EQ(GetParam().run(game), GetParam().expected);
}

// Each lambda sets up the match and returns the verdict text. A bot_at or place nested in the
// arguments runs before the helper's body, so the unit exists when it is looked up. D2 in a name
// is the squared distance from the acting unit, measured for a core from its centre: (5, 5) to
// (10, 4) is 25 + 1 = 26 and to (10, 3) is 25 + 4 = 29, while core A at (2, 2) reaches (4, 4) at 8
// but not (5, 2) at 9. Limits are pinned by pairs on either side, such as 49 and 50 units or 45
// and 44 titanium.
const std::vector<CheckCase> kChecks = {
    // ---- convert ----
    {"ConvertZero", [](Game& g) { return convert(g, kCoreA, 0); }, "<no failure>"},
    {"ConvertNegativeByABuilderBot", [](Game& g) { return convert(g, bot_at(g, {5, 5}), -1); },
     "Cannot convert a negative amount of axionite"},
    {"ConvertByABuilderBot", [](Game& g) { return convert(g, bot_at(g, {5, 5}), 0); }, "Unit is not a core"},
    {"ConvertByAGoneUnit", [](Game& g) { return failure(check_convert(g, OwnUnit{99, nullptr}, 1)); }, "Unit is not a core"},
    {"ConvertAllAxionite", [](Game& g) { g.team_resources(Team::A).axionite = 7; return convert(g, kCoreA, 7); }, "<no failure>"},
    {"ConvertMoreThanHeld", [](Game& g) { g.team_resources(Team::A).axionite = 7; return convert(g, kCoreA, 8); },
     "Cannot convert more axionite than you have"},

    // ---- spawn ----
    {"SpawnOnACornerOfTheCore", [](Game& g) { return spawn(g, {3, 3}); }, "<no failure>"},
    {"SpawnOnTheCentre", [](Game& g) { return spawn(g, {2, 2}); }, "<no failure>"},
    {"SpawnBesideTheCore", [](Game& g) { return spawn(g, {4, 2}); }, "Cannot spawn"},
    {"SpawnUnderABuilderBot", [](Game& g) { bot_at(g, {1, 1}); return spawn(g, {1, 1}); }, "Cannot spawn"},
    {"SpawnWith49Units", [](Game& g) { fill_units(g, 49); return spawn(g, {3, 3}); }, "<no failure>"},
    {"SpawnWith50Units", [](Game& g) { fill_units(g, 50); return spawn(g, {3, 3}); }, "Cannot spawn"},
    {"SpawnAtScale1500With45",
     [](Game& g) { g.team_resources(Team::A) = {.titanium = 45, .cost_scale = 1500}; return spawn(g, {3, 3}); }, "<no failure>"},
    {"SpawnAtScale1500With44",
     [](Game& g) { g.team_resources(Team::A) = {.titanium = 44, .cost_scale = 1500}; return spawn(g, {3, 3}); },
     "Cannot spawn"},
    {"SpawnInAxioniteDebt", [](Game& g) { g.team_resources(Team::A).axionite = -1; return spawn(g, {3, 3}); }, "Cannot spawn"},
    {"SpawnWithCooldown", [](Game& g) { entity_as<Core>(g, kCoreA).unit.action_cooldown = 1; return spawn(g, {3, 3}); },
     "Cannot spawn"},
    {"SpawnByABuilderBot", [](Game& g) { return failure(can_spawn_check(g, own(g, bot_at(g, {3, 3})), {2, 2})); },
     "Cannot spawn"},

    // ---- destroy ----
    {"BuilderDestroysOwnTurretRoadAndMarker",
     [](Game& g) {
       place(g, Team::A, {6, 6}, Gunner{});
       place(g, Team::A, {5, 6}, Road{});
       marker_at(g, {4, 4});
       const auto bot = bot_at(g, {5, 5});
       // One bot asks about all three tiles, at squared distances 2, 1 and 2, and the verdicts are
       // joined with commas so that a refusal shows which building caused it.
       return destroy(g, bot, {6, 6}) + "," + destroy(g, bot, {5, 6}) + "," + destroy(g, bot, {4, 4});
     },
     "<no failure>,<no failure>,<no failure>"},
    {"BuilderDestroysItsTile", [](Game& g) { place(g, Team::A, {5, 5}, Road{}); return destroy(g, bot_at(g, {5, 5}), {5, 5}); },
     "<no failure>"},
    {"BuilderDestroysOwnCore", [](Game& g) { return destroy(g, bot_at(g, {3, 3}), {3, 3}); }, "Cannot destroy"},
    {"BuilderDestroysEnemyRoad", [](Game& g) { place(g, Team::B, {5, 6}, Road{}); return destroy(g, bot_at(g, {5, 5}), {5, 6}); },
     "Cannot destroy"},
    {"BuilderDestroysOutOfReach", [](Game& g) { place(g, Team::A, {5, 7}, Road{}); return destroy(g, bot_at(g, {5, 5}), {5, 7}); },
     "Cannot destroy"},
    {"BuilderDestroysBareGround", [](Game& g) { return destroy(g, bot_at(g, {5, 5}), {5, 6}); }, "Cannot destroy"},
    {"GunnerDestroysOwnMarkerAtD2Two",
     [](Game& g) { marker_at(g, {6, 6}); return destroy(g, place(g, Team::A, {5, 5}, Gunner{}), {6, 6}); }, "<no failure>"},
    {"GunnerDestroysOwnRoad",
     [](Game& g) { place(g, Team::A, {6, 6}, Road{}); return destroy(g, place(g, Team::A, {5, 5}, Gunner{}), {6, 6}); },
     "Cannot destroy"},
    {"GunnerDestroysEnemyMarker",
     [](Game& g) { marker_at(g, {6, 6}, Team::B); return destroy(g, place(g, Team::A, {5, 5}, Gunner{}), {6, 6}); },
     "Cannot destroy"},
    {"GunnerDestroysMarkerAtD2Four",
     [](Game& g) { marker_at(g, {7, 5}); return destroy(g, place(g, Team::A, {5, 5}, Gunner{}), {7, 5}); }, "Cannot destroy"},
    {"LauncherDestroysMarkerAtD2TwentySix",
     [](Game& g) { marker_at(g, {10, 4}); return destroy(g, place(g, Team::A, {5, 5}, Launcher{}), {10, 4}); }, "<no failure>"},
    {"LauncherDestroysMarkerAtD2TwentyNine",
     [](Game& g) { marker_at(g, {10, 3}); return destroy(g, place(g, Team::A, {5, 5}, Launcher{}), {10, 3}); },
     "Cannot destroy"},
    {"CoreDestroysMarkerAtD2Eight", [](Game& g) { marker_at(g, {4, 0}); return destroy(g, kCoreA, {4, 0}); }, "<no failure>"},
    {"GoneUnitDestroys", [](Game& g) { marker_at(g, {4, 0}); return failure(can_destroy_check(g, OwnUnit{99, nullptr}, {4, 0})); },
     "Cannot destroy"},

    // ---- place_marker ----
    {"MarkerOnOpenGround", [](Game& g) { return mark(g, bot_at(g, {5, 5}), {6, 6}); }, "<no failure>"},
    {"MarkerOverOwnMarker", [](Game& g) { marker_at(g, {6, 6}); return mark(g, bot_at(g, {5, 5}), {6, 6}); }, "<no failure>"},
    {"MarkerOverEnemyMarker", [](Game& g) { marker_at(g, {6, 6}, Team::B); return mark(g, bot_at(g, {5, 5}), {6, 6}); },
     "Cannot place marker"},
    {"MarkerOverARoad", [](Game& g) { place(g, Team::A, {6, 6}, Road{}); return mark(g, bot_at(g, {5, 5}), {6, 6}); },
     "Cannot place marker"},
    {"MarkerOnAWall",
     [](Game& g) { g.tile_at(6, 6).env = Environment::Wall; return mark(g, bot_at(g, {5, 5}), {6, 6}); }, "Cannot place marker"},
    {"MarkerUnderABuilderBot", [](Game& g) { bot_at(g, {6, 6}, Team::B); return mark(g, bot_at(g, {5, 5}), {6, 6}); },
     "Cannot place marker"},
    {"MarkerOnItsOwnTile", [](Game& g) { return mark(g, bot_at(g, {5, 5}), {5, 5}); }, "Cannot place marker"},
    {"MarkerOutOfReach", [](Game& g) { return mark(g, bot_at(g, {5, 5}), {7, 5}); }, "Cannot place marker"},
    {"MarkerOffTheMap", [](Game& g) { return mark(g, bot_at(g, {0, 5}), {-1, 5}); }, "Cannot place marker"},
    {"SecondMarkerInARound",
     [](Game& g) {
       const auto bot = bot_at(g, {5, 5});
       // The flag is set by hand, without committing a first marker. The same bot and tile pass in
       // MarkerOnOpenGround, so the flag alone decides this verdict.
       entity_as<BuilderBot>(g, bot).unit.marker_placed = true;
       return mark(g, bot, {6, 6});
     },
     "Cannot place marker"},
    {"CoreMarksAtD2Eight", [](Game& g) { return mark(g, kCoreA, {4, 4}); }, "<no failure>"},
    {"CoreMarksAtD2Nine", [](Game& g) { return mark(g, kCoreA, {5, 2}); }, "Cannot place marker"},
    {"LauncherMarksAtD2TwentySix", [](Game& g) { return mark(g, place(g, Team::A, {5, 5}, Launcher{}), {10, 4}); }, "<no failure>"},
    {"GoneUnitMarks", [](Game& g) { return failure(can_place_marker_check(g, OwnUnit{99, nullptr}, {5, 5})); },
     "Cannot place marker"},
    {"RoadMarks", [](Game& g) { return mark(g, place(g, Team::A, {5, 5}, Road{}), {5, 6}); }, "Cannot place marker"},

    // ---- self_destruct and resign ----
    {"GoneUnitSelfDestructs", [](Game& g) { return failure(check_self_destruct(g, OwnUnit{99, nullptr})); }, "Unknown unit"},
    {"BuildingSelfDestructs", [](Game& g) { return failure(check_self_destruct(g, own(g, place(g, Team::A, {5, 5}, Road{})))); },
     "Unit is not a unit"},
    {"GoneUnitResigns", [](Game& g) { return failure(check_resign(g, OwnUnit{99, nullptr}, std::nullopt)); }, "Unknown unit"},
    {"ResignWithoutACore",
     [](Game& g) {
       // The caller has to outlive the core. If the core itself asked after being destroyed, it
       // would be a gone unit and the answer would be "Unknown unit".
       const auto bot = bot_at(g, {5, 5});
       destroy_entity(g, kCoreA);
       return failure(check_resign(g, own(g, bot), "gg"));
     },
     "No core found"},
};

// check_case_name supplies the test names, and GoogleTest needs those to be unique within the
// suite and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Checks, CoreActionCheck, ::testing::ValuesIn(kChecks), check_case_name);

// ---- Commits ----

TEST(CoreActionCommit, ConvertMovesStockAndCollectedTotals) {
  Game game = open_match();
  game.team_resources(Team::A) = {.titanium = 10, .axionite = 5, .titanium_collected = 100, .axionite_collected = 50};
  commit_convert(game, *check_convert(game, own(game, kCoreA), 5));
  // Converting 5 axionite adds 20 titanium, four for one: 10 becomes 30 and the collected total
  // 100 becomes 120. Collected axionite drops by the same 5, from 50 to 45. Comparing the whole
  // struct also holds the fields not named here to their defaults.
  EXPECT_EQ(game.team_resources(Team::A),
            (TeamResources{.titanium = 30, .axionite = 0, .titanium_collected = 120, .axionite_collected = 45}));
  EXPECT_TRUE(current_events(game).empty());
}

TEST(CoreActionCommit, SpawnAtScale1500) {
  Game game = open_match();
  game.team_resources(Team::A) = {.titanium = 45, .cost_scale = 1500};
  const std::uint32_t bot = commit_spawn(game, *can_spawn_check(game, own(game, kCoreA), {1, 3}));
  EXPECT_EQ(bot, 3u);
  EXPECT_EQ(game.tile_at(1, 3).builder_bot, bot);
  // The price is taken at the scale before the spawn raises it: 45 at scale 1500, which empties
  // the stock. Only then does the new bot add 200 to the scale.
  EXPECT_EQ(game.team_resources(Team::A).titanium, 0);
  EXPECT_EQ(game.team_resources(Team::A).cost_scale, 1700);
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"EntitySnapshot 3 BuilderBot", "ActionCooldown 1 1"}));
  EXPECT_EQ(spawn(game, {3, 3}), "Cannot spawn");  // cooling down now
}

TEST(CoreActionCommit, DestroyRemovesAndLowersTheScale) {
  Game game = open_match();
  const auto gunner = place(game, Team::A, {6, 6}, Gunner{});
  const auto bot = bot_at(game, {5, 5});
  // The gunner was placed before the bot, so it is entity 3, the id expected in the Remove event.
  commit_destroy(game, *can_destroy_check(game, own(game, bot), {6, 6}));
  EXPECT_EQ(game.get_entity(gunner), nullptr);
  // The tile keeps its own reference to the building, so it must be cleared along with the entity.
  EXPECT_FALSE(game.tile_at(6, 6).building);
  EXPECT_EQ(game.team_resources(Team::A).cost_scale, 900);
  // Remove is the sole event: unlike a spawn, destroying records no action cooldown.
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"Remove 3"}));
}

TEST(CoreActionCommit, DestroyFaultsWhenTheBuildingHasGoneSinceTheCheck) {
  Game game = open_match();
  place(game, Team::A, {6, 6}, Road{});
  const auto plan = can_destroy_check(game, own(game, bot_at(game, {5, 5})), {6, 6});
  ASSERT_TRUE(plan);
  // Makes the plan stale on purpose. The commit looks at the tile again and raises a fault, which
  // is a different outcome from the "Cannot destroy" a check would give.
  destroy_entity(game, *game.tile_at(6, 6).building);
  EXPECT_EQ(fault_text([&] { commit_destroy(game, *plan); }), "can_destroy was true but tile had no building");
}

TEST(CoreActionCommit, MarkerIsPlacedThenRewrittenKeepingItsId) {
  Game game = open_match();
  const auto bot = bot_at(game, {5, 5});
  // The largest 32-bit unsigned value shows that a marker's value survives without being narrowed
  // or turned negative.
  commit_place_marker(game, *check_place_marker(game, own(game, bot), {6, 6}, 4294967295u));
  const std::uint32_t marker = *game.tile_at(6, 6).building;
  EXPECT_EQ(entity_as<Marker>(game, marker).value, 4294967295u);
  EXPECT_TRUE(entity_as<BuilderBot>(game, bot).unit.marker_placed);
  // (4, 4) is open ground within reach, so the refusal comes from the flag the commit has just
  // set.
  EXPECT_EQ(mark(game, bot, {4, 4}), "Cannot place marker");

  // No round ends in this test, so the flag is cleared by hand; otherwise the next check would
  // refuse and there would be no plan to commit.
  entity_as<BuilderBot>(game, bot).unit.marker_placed = false;  // as at the end of a round
  commit_place_marker(game, *check_place_marker(game, own(game, bot), {6, 6}, 7));
  EXPECT_EQ(*game.tile_at(6, 6).building, marker);
  EXPECT_EQ(entity_as<Marker>(game, marker).value, 7u);
  // Rewriting records a second snapshot under the same id 4, with no Remove in between.
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"EntitySnapshot 4 Marker", "EntitySnapshot 4 Marker"}));
}

TEST(CoreActionCommit, SelfDestructRemovesTheUnit) {
  Game game = open_match();
  const auto bot = bot_at(game, {5, 5});
  // Set after the bot is placed, so the starting figure is known whatever placing does to the
  // scale. Losing the bot takes off 200, the amount a spawn adds.
  game.team_resources(Team::A).cost_scale = 1200;
  commit_self_destruct(game, *check_self_destruct(game, own(game, bot)));
  EXPECT_EQ(game.get_entity(bot), nullptr);
  EXPECT_EQ(game.team_resources(Team::A).cost_scale, 1000);
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"Remove 3"}));
}

TEST(CoreActionCommit, ResignDestroysTheTeamsLowestIdCore) {
  // Team A owns cores 1 and 3; whichever order the entity table keeps, core
  // 1 goes.
  Game game = game_with_turn(open_rows(16, 10), {{2, 2, Team::A}, {9, 7, Team::B}, {13, 2, Team::A}});
  // A bot resigns because it is still there after each core falls, so it can ask again. The three
  // cores hold ids 1 to 3, and the bot follows them.
  const auto bot = bot_at(game, {5, 5});
  const auto plan = check_resign(game, own(game, bot), "gg");
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->core, 1u);
  commit_resign(game, *plan);
  EXPECT_EQ(game.get_entity(1), nullptr);
  EXPECT_NE(game.get_entity(3), nullptr);
  EXPECT_EQ(game.resigned_team, Team::A);
  EXPECT_EQ(game.resign_message, "gg");
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"Remove 1"}));

  // A second resignation takes the remaining core and replaces the message.
  commit_resign(game, *check_resign(game, own(game, bot), std::nullopt));
  EXPECT_EQ(game.get_entity(3), nullptr);
  // Resigning without a message clears the earlier "gg" instead of keeping it.
  EXPECT_FALSE(game.resign_message);
  EXPECT_EQ(failure(check_resign(game, own(game, bot), "again")), "No core found");
  // The refused check leaves the message empty: "again" would be stored only by a commit.
  EXPECT_FALSE(game.resign_message);
}

TEST(CoreActionCommit, ResignKeepsTheFirst500CodePoints) {
  Game game = open_match();
  std::string message;
  for (int i = 0; i < 300; ++i) message += "a\xC3\xA9";  // "aé" 300 times: 600 code points, 900 bytes
  commit_resign(game, *check_resign(game, own(game, kCoreA), message));
  ASSERT_TRUE(game.resign_message);
  // 500 code points are 250 pairs of 3 bytes each, 750 bytes. A cut at 500 bytes would fall after
  // 166 pairs, an "a" and the first byte of "é", leaving broken UTF-8.
  EXPECT_EQ(game.resign_message->size(), 750u);  // 250 "aé"
  EXPECT_EQ(*game.resign_message, message.substr(0, 750));
}

TEST(CoreActionCommit, FirstCodePointsCountsCharactersNotBytes) {
  EXPECT_EQ(first_code_points("", 3), "");
  EXPECT_EQ(first_code_points("abc", 3), "abc");
  EXPECT_EQ(first_code_points("abcd", 3), "abc");
  // A single four-byte character counts as one. The hex escape ends at "x", which is not a hex
  // digit; a following letter from a to f would be read as part of it.
  EXPECT_EQ(first_code_points("\xF0\x9F\x98\x80xy", 1), "\xF0\x9F\x98\x80");
  EXPECT_EQ(first_code_points("\xE2\x82\xAC\xE2\x82\xAC", 0), "");
}

TEST(CoreActionCommit, IndicatorsAreRecordedUnchangedForAGoneUnit) {
  Game game = open_match();
  // Nothing is validated or clamped: the unit is gone, (-5, 99) lies off the map, and 300 and -1
  // fall outside a byte, yet all are expected back as given.
  commit_draw_indicator_dot(game, *check_draw_indicator_dot(game, OwnUnit{42, nullptr}, {-5, 99}, 300, -1, 0));
  commit_draw_indicator_line(game, *check_draw_indicator_line(game, OwnUnit{42, nullptr}, {1, 2}, {100, -3}, 1, 2, 256));
  const auto& events = current_events(game);
  // Stops the test here if the count is wrong, since the lines below index both events.
  ASSERT_EQ(events.size(), 2u);
  // std::get throws if the event is of another kind, so this also checks the type and, with the
  // line event below, the order of recording.
  const auto& dot = std::get<event::IndicatorDot>(events[0]);
  EXPECT_EQ(dot.unit_id, 42u);
  EXPECT_EQ(dot.pos, (Pos{-5, 99}));
  EXPECT_EQ(std::tie(dot.r, dot.g, dot.b), std::make_tuple(300, -1, 0));
  const auto& line = std::get<event::IndicatorLine>(events[1]);
  EXPECT_EQ(line.unit_id, 42u);
  EXPECT_EQ(line.pos_a, (Pos{1, 2}));
  EXPECT_EQ(line.pos_b, (Pos{100, -3}));
  EXPECT_EQ(std::tie(line.r, line.g, line.b), std::make_tuple(1, 2, 256));
}

}  // namespace
}  // namespace orlix::bindings::work_testing
