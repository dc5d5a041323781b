// The work of the build methods: the shared tests, each kind's own rule, the
// commit through the rules, the generic pair's dispatch, and one table of
// refusal reasons that the typed check and the generic path must agree on.

#include "bindings/controller/work/build_actions.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/build_refusals.h"
#include "support/state_digest.h"

namespace orlix::bindings {
namespace {

using orlix::testing::BuildScene;
using orlix::testing::build_refusals;
using orlix::testing::build_scene;
using orlix::testing::digest_of;
using orlix::testing::entity_as;
using orlix::testing::fill_units;
using orlix::testing::place;
using orlix::testing::put_builder;

// Looked up anew at every call, so a check after a commit starts from the state the commit left.
OwnUnit own(const Game& game, std::uint32_t id) { return look_up_own_unit(game, id); }

// The typed check of each kind, as the typed methods reach it.
RuleResult<BuildPlan> typed_check(const Game& game, OwnUnit unit, EntityKind kind, Pos at,
                                  const BuildExtra& extra) {
  // Runs only in the cases that take a direction. For the other kinds extra holds a target or
  // nothing, and std::get would throw.
  const auto dir = [&] { return std::get<Direction>(extra); };
  switch (kind) {
    case EntityKind::Road: return check_build_road(game, unit, at);
    case EntityKind::Barrier: return check_build_barrier(game, unit, at);
    case EntityKind::Foundry: return check_build_foundry(game, unit, at);
    case EntityKind::Harvester: return check_build_harvester(game, unit, at);
    case EntityKind::Launcher: return check_build_launcher(game, unit, at);
    case EntityKind::Conveyor: return check_build_conveyor(game, unit, at, dir());
    case EntityKind::Splitter: return check_build_splitter(game, unit, at, dir());
    case EntityKind::ArmouredConveyor: return check_build_armoured_conveyor(game, unit, at, dir());
    case EntityKind::Gunner: return check_build_gunner(game, unit, at, dir());
    case EntityKind::Sentinel: return check_build_sentinel(game, unit, at, dir());
    case EntityKind::Breach: return check_build_breach(game, unit, at, dir());
    case EntityKind::Bridge: return check_build_bridge(game, unit, at, std::get<Pos>(extra));
    default: ADD_FAILURE() << "not a buildable kind"; return rule_failure("none");
  }
}

// An extra argument that each kind accepts from the builder at (5, 5).
BuildExtra usable_extra(const BuildKind& kind) {
  // North passes both direction rules, being cardinal and not Centre. The target (5, 7) is within
  // a bridge's reach from each tile used below: squared distance 4 from (5, 5), 2 from (6, 6), 1
  // from (5, 6) and 5 from (6, 5), with 9 the most allowed.
  switch (kind.extra) {
    case BuildExtraKind::Direction: return Direction::North;
    case BuildExtraKind::Target: return Pos{5, 7};
    case BuildExtraKind::None: break;
  }
  return {};
}

// ---- can_build_check, test by test ----

struct SharedCase {
  const char* name;
  std::function<std::uint32_t(BuildScene&)> setup;  // gives the asking unit
  Pos at;
  bool expected;
  // Defaults for rows that test something else: a price the scene's team can pay, no axionite, no
  // unit cap and no building over a bot. The two flags stand for what differs between kinds, as
  // turrets are capped and a road may go under a bot.
  std::int32_t titanium = 1;
  std::int32_t axionite = 0;
  bool capped = false;
  bool over_builder_bot = false;
};

std::uint32_t builder_of(BuildScene& s) { return s.builder; }

// Turns a change to the scene into a setup that still answers with the builder's id. The change is
// copied into the lambda, because the temporary passed in is gone by the time the row runs.
template <typename Change>
std::function<std::uint32_t(BuildScene&)> after(Change change) {
  return [change](BuildScene& s) {
    change(s);
    return s.builder;
  };
}

// Many rows sit on the two sides of a limit. Range: (4, 4) is at squared distance 2 from the
// builder and allowed, (7, 5) is at 4 and refused. Cooldown: 1 refuses and -2 does not. Unit cap:
// 49 passes and 50 is refused, for capped kinds only and counting only the asker's own team.
TEST(CanBuildCheck, EachTestInTurn) {
  // Prices are scaled and truncated before they are compared. At scale 1500 a price of 3 becomes
  // 4, so 4 titanium is enough and 3 is not; a price of 5 becomes 7 in either resource. An
  // axionite price of 0 is compared as well, so a stock of -1 refuses the build. Positions at the
  // ends of the int32 range must be refused without the distance overflowing.
  const SharedCase cases[] = {
      {"ReadyBuilderOnOpenGround", builder_of, {6, 6}, true},
      {"CoreIsNoBuilderBot", [](BuildScene&) { return 1u; }, {4, 4}, false},
      {"GoneUnit", after([](BuildScene& s) { destroy_entity(s.game, s.builder); }), {6, 6}, false},
      {"CooldownOne", after([](BuildScene& s) { entity_as<BuilderBot>(s.game, s.builder).unit.action_cooldown = 1; }),
       {6, 6}, false},
      {"CooldownBelowZero",
       after([](BuildScene& s) { entity_as<BuilderBot>(s.game, s.builder).unit.action_cooldown = -2; }), {6, 6},
       true},
      {"DiagonalNeighbourIsInRange", builder_of, {4, 4}, true},
      {"TwoAlongARowIsOutOfRange", builder_of, {7, 5}, false},
      {"FarCornerWithoutOverflow", builder_of, {INT32_MAX, INT32_MAX}, false},
      {"MostNegativeX", builder_of, {INT32_MIN, 5}, false},
      {"MostNegativeY", builder_of, {5, INT32_MIN}, false},
      {"LastColumn", after([](BuildScene& s) { put_builder(s.game, s.builder, {11, 9}); }), {11, 9}, true,
       1, 0, false, true},
      {"PastTheLastColumn", after([](BuildScene& s) { put_builder(s.game, s.builder, {11, 9}); }), {12, 9},
       false},
      {"PastTheLastRow", after([](BuildScene& s) { put_builder(s.game, s.builder, {11, 9}); }), {11, 10},
       false},
      {"Wall", after([](BuildScene& s) { s.game.tile_at(6, 6).env = Environment::Wall; }), {6, 6}, false},
      {"OwnTileWhereTheKindAllowsIt", builder_of, {5, 5}, true, 1, 0, false, true},
      {"OwnTileWhereTheKindDoesNot", builder_of, {5, 5}, false},
      {"OtherBuilderBotWhereTheKindAllowsIt",
       after([](BuildScene& s) { place(s.game, Team::B, {6, 6}, BuilderBot{}); }), {6, 6}, true, 1, 0, false,
       true},
      {"OwnMarker", after([](BuildScene& s) { place(s.game, Team::A, {6, 6}, Marker{}); }), {6, 6}, true},
      {"EnemyMarker", after([](BuildScene& s) { place(s.game, Team::B, {6, 6}, Marker{}); }), {6, 6}, true},
      {"OwnRoad", after([](BuildScene& s) { place(s.game, Team::A, {6, 6}, Road{}); }), {6, 6}, false},
      {"CoreFootprint", after([](BuildScene& s) { put_builder(s.game, s.builder, {4, 3}); }), {3, 3}, false},
      {"CappedAt49Units", after([](BuildScene& s) { fill_units(s.game, Team::A, 49); }), {6, 6}, true, 1, 0,
       true},
      {"CappedAt50Units", after([](BuildScene& s) { fill_units(s.game, Team::A, 50); }), {6, 6}, false, 1, 0,
       true},
      {"UncappedAt50Units", after([](BuildScene& s) { fill_units(s.game, Team::A, 50); }), {6, 6}, true},
      {"EnemyUnitsDoNotCount", after([](BuildScene& s) { fill_units(s.game, Team::B, 50); }), {6, 6}, true, 1,
       0, true},
      {"TitaniumExactly", after([](BuildScene& s) { s.game.team_resources(Team::A).titanium = 40; }), {6, 6},
       true, 40},
      {"TitaniumOneShort", after([](BuildScene& s) { s.game.team_resources(Team::A).titanium = 39; }), {6, 6},
       false, 40},
      {"ScaledTitaniumTruncated",
       after([](BuildScene& s) { s.game.team_resources(Team::A) = {.titanium = 4, .cost_scale = 1500}; }),
       {6, 6}, true, 3},
      {"ScaledTitaniumOneShort",
       after([](BuildScene& s) { s.game.team_resources(Team::A) = {.titanium = 3, .cost_scale = 1500}; }),
       {6, 6}, false, 3},
      {"ScaledAxioniteExactly",
       after([](BuildScene& s) { s.game.team_resources(Team::A) = {.titanium = 7, .axionite = 7, .cost_scale = 1500}; }),
       {6, 6}, true, 5, 5},
      {"ScaledAxioniteOneShort",
       after([](BuildScene& s) { s.game.team_resources(Team::A) = {.titanium = 7, .axionite = 6, .cost_scale = 1500}; }),
       {6, 6}, false, 5, 5},
      // Without an axionite price the test still asks for no debt.
      {"NoAxionitePriceButInDebt", after([](BuildScene& s) { s.game.team_resources(Team::A).axionite = -1; }),
       {6, 6}, false},
  };
  for (const SharedCase& c : cases) {
    BuildScene scene = build_scene();
    // The id can have no entity behind it, as in GoneUnit, or belong to the core; the check must
    // answer false for both.
    const std::uint32_t asker = c.setup(scene);
    // Taken after the setup, so the comparison below covers the check alone.
    const auto before = digest_of(scene.game);
    EXPECT_EQ(can_build_check(scene.game, own(scene.game, asker), c.at, c.titanium, c.axionite, c.capped,
                              c.over_builder_bot),
              c.expected)
        << c.name;
    EXPECT_TRUE(digest_of(scene.game) == before) << c.name << " changed the game";
  }
}

// ---- Each kind's test ----

TEST(BuildKindCheck, OwnTileByKind) {
  // The builder stands on (5, 5) itself. The kinds named here may share a tile with a bot;
  // barriers, foundries and turrets may not, and for the harvester the tile has no ore either.
  for (const BuildKind& kind : kBuildKinds) {
    BuildScene scene = build_scene();
    const bool expected = kind.kind == EntityKind::Road || kind.kind == EntityKind::Conveyor ||
                          kind.kind == EntityKind::Splitter || kind.kind == EntityKind::ArmouredConveyor ||
                          kind.kind == EntityKind::Bridge;
    EXPECT_EQ(check_build(scene.game, own(scene.game, scene.builder), kind, {5, 5}, usable_extra(kind)).has_value(),
              expected)
        << kind.value;
  }
}

TEST(BuildKindCheck, DirectionRules) {
  for (const BuildKind& kind : kBuildKinds) {
    if (kind.extra != BuildExtraKind::Direction) continue;
    const bool conveyor_kind = kind.direction_rule == DirectionRule::Cardinal;
    for (std::uint8_t d = 0; d < 9; ++d) {
      const auto direction = static_cast<Direction>(d);
      // The cardinal rule keeps the even numbers and then takes out Centre, so a conveyor cannot
      // face a diagonal. Under the other rule Centre alone is refused.
      const bool expected = conveyor_kind ? d % 2 == 0 && direction != Direction::Centre
                                          : direction != Direction::Centre;
      BuildScene scene = build_scene();
      EXPECT_EQ(check_build(scene.game, own(scene.game, scene.builder), kind, {6, 6}, direction).has_value(),
                expected)
          << kind.value << " facing " << int{d};
    }
  }
  // The loop takes its expectation from the rule in the table, so a wrong rule there would simply
  // be expected. These lines state the rule independently for three kinds.
  EXPECT_EQ(build_kind(EntityKind::Conveyor).direction_rule, DirectionRule::Cardinal);
  EXPECT_EQ(build_kind(EntityKind::ArmouredConveyor).direction_rule, DirectionRule::Cardinal);
  EXPECT_EQ(build_kind(EntityKind::Breach).direction_rule, DirectionRule::NotCentre);
}

// A refused direction is refused before any state is read: even a gone unit
// and an off-map position answer the same.
TEST(BuildKindCheck, DirectionIsTestedFirst) {
  BuildScene scene = build_scene();
  // The unit is put together by hand with no entity behind it. Centre has to be refused before the
  // null pointer or the extreme x is used.
  const auto result = check_build_gunner(scene.game, OwnUnit{77, nullptr}, {INT32_MIN, 0}, Direction::Centre);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message, "Cannot build gunner");
}

TEST(BuildKindCheck, BridgeTargets) {
  struct Target {
    Pos offset;
    bool allowed;
  };
  // Offsets from the bridge at (6, 5). The squared distance may be 1 to 9: (0, 3) gives 9 and (2,
  // 2) gives 8, while (3, 1) and (-3, -1) give 10, and (0, 0) would aim the bridge at itself.
  const Target targets[] = {{{0, 3}, true},   {{2, 2}, true},  {{1, 2}, true},  {{-3, 0}, true},
                            {{0, -1}, true},  {{0, 0}, false}, {{3, 1}, false}, {{2, -3}, false},
                            {{0, -4}, false}, {{-3, -1}, false}};
  for (const Target& t : targets) {
    BuildScene scene = build_scene();
    // Whatever stands on the target tile does not matter.
    const Pos target{6 + t.offset.x, 5 + t.offset.y};
    if (scene.game.game_map.in_bounds(target)) scene.game.tile_at(target.x, target.y).env = Environment::Wall;
    EXPECT_EQ(check_build_bridge(scene.game, own(scene.game, scene.builder), {6, 5}, target).has_value(),
              t.allowed)
        << t.offset.x << ", " << t.offset.y;
  }
  BuildScene scene = build_scene();
  // In the map's corner, both refused targets are within reach of (0, 1), at squared distance 1
  // and 4. Being off the map is what refuses them; (0, 0) is as near and passes.
  put_builder(scene.game, scene.builder, {1, 1});
  EXPECT_FALSE(check_build_bridge(scene.game, own(scene.game, scene.builder), {0, 1}, {-1, 1}).has_value());
  EXPECT_FALSE(check_build_bridge(scene.game, own(scene.game, scene.builder), {0, 1}, {0, -1}).has_value());
  EXPECT_TRUE(check_build_bridge(scene.game, own(scene.game, scene.builder), {0, 1}, {0, 0}).has_value());
}

TEST(BuildKindCheck, HarvesterGround) {
  BuildScene scene = build_scene();
  // From (5, 4) the four tiles asked about for the harvester are direct neighbours, so range never
  // decides and the ground does.
  put_builder(scene.game, scene.builder, {5, 4});
  scene.game.tile_at(5, 3).env = Environment::Wall;
  const OwnUnit unit = own(scene.game, scene.builder);
  EXPECT_TRUE(check_build_harvester(scene.game, unit, {4, 4}).has_value());   // titanium ore
  EXPECT_TRUE(check_build_harvester(scene.game, unit, {6, 4}).has_value());   // axionite ore
  EXPECT_FALSE(check_build_harvester(scene.game, unit, {5, 5}).has_value());  // empty
  EXPECT_FALSE(check_build_harvester(scene.game, unit, {5, 3}).has_value());  // wall
  // Ore matters to the harvester only.
  EXPECT_TRUE(check_build_road(scene.game, unit, {5, 5}).has_value());
}

TEST(BuildKindCheck, PricesAtScale1500) {
  BuildScene scene = build_scene();
  // A reference into the game: each assignment below is seen by the next check, although unit was
  // looked up before them.
  TeamResources& a = scene.game.team_resources(Team::A);
  const OwnUnit unit = own(scene.game, scene.builder);
  // The conveyor's 3 becomes 4, exactly the stock. The armoured conveyor needs 7 of each resource,
  // which the second assignment provides to the unit; the third is one titanium short of a
  // conveyor.
  a = {.titanium = 4, .axionite = 0, .cost_scale = 1500};
  EXPECT_TRUE(check_build_conveyor(scene.game, unit, {6, 5}, Direction::East).has_value());
  EXPECT_FALSE(check_build_armoured_conveyor(scene.game, unit, {6, 5}, Direction::East).has_value());
  a = {.titanium = 7, .axionite = 7, .cost_scale = 1500};
  EXPECT_TRUE(check_build_armoured_conveyor(scene.game, unit, {6, 5}, Direction::East).has_value());
  a = {.titanium = 3, .axionite = 7, .cost_scale = 1500};
  EXPECT_FALSE(check_build_conveyor(scene.game, unit, {6, 5}, Direction::East).has_value());
  EXPECT_TRUE(check_build_road(scene.game, unit, {6, 5}).has_value());  // 1.5 truncated is 1
}

// ---- Commits ----

TEST(CommitBuild, ACheckedBuildGoesThroughTheRules) {
  BuildScene scene = build_scene();
  // Checking and building are two steps: the check only reads the game and gives a plan, and
  // commit_build carries the plan out. The plan answers for the game as it was at the check, so
  // commit it before anything else changes.
  const auto plan = check_build_foundry(scene.game, own(scene.game, scene.builder), {6, 6});
  ASSERT_TRUE(plan.has_value());
  // Counted beforehand, so that events already in the scene do not matter; the build adds two, the
  // cooldown and the snapshot.
  const std::size_t events = orlix::testing::current_events(scene.game).size();
  const std::uint32_t id = commit_build(scene.game, *plan);

  const Entity* foundry = scene.game.get_entity(id);
  ASSERT_NE(foundry, nullptr);
  EXPECT_EQ(entity_kind(*foundry), EntityKind::Foundry);
  EXPECT_EQ(entity_common(*foundry).pos(), (Pos{6, 6}));
  EXPECT_EQ(scene.game.tile_at(6, 6).building, id);
  EXPECT_EQ(scene.game.team_resources(Team::A).titanium, 460);
  EXPECT_EQ(scene.game.team_resources(Team::A).cost_scale, 1500);
  EXPECT_EQ(entity_as<BuilderBot>(scene.game, scene.builder).unit.action_cooldown, 1);
  EXPECT_EQ(orlix::testing::current_events(scene.game).size(), events + 2);

  // One build a round: the next check of the same turn is refused.
  EXPECT_FALSE(check_build_road(scene.game, own(scene.game, scene.builder), {4, 4}).has_value());
}

TEST(CommitBuild, EveryKindTakesItsExtraAlong) {
  for (const BuildKind& kind : kBuildKinds) {
    BuildScene scene = build_scene();
    // The harvester needs ore, and (6, 4) holds axionite ore; the other kinds go on (5, 6). Both
    // touch the builder at (5, 5).
    const Pos at = kind.kind == EntityKind::Harvester ? Pos{6, 4} : Pos{5, 6};
    BuildExtra extra = usable_extra(kind);
    // West is cardinal, so conveyors accept it as well as turrets, and it differs from the North
    // that usable_extra gives.
    if (kind.extra == BuildExtraKind::Direction) extra = Direction::West;
    const auto plan = check_build(scene.game, own(scene.game, scene.builder), kind, at, extra);
    ASSERT_TRUE(plan.has_value()) << kind.value;
    const Entity& built = *scene.game.get_entity(commit_build(scene.game, *plan));
    EXPECT_EQ(entity_kind(built), kind.kind);
    EXPECT_EQ(entity_common(built).pos(), at);
    if (kind.extra == BuildExtraKind::Direction) {
      EXPECT_EQ(*facing(built), Direction::West) << kind.value;
    }
    if (kind.kind == EntityKind::Bridge) {
      EXPECT_EQ(std::get<Bridge>(built).target, (Pos{5, 7}));
    }
  }
}

TEST(CommitBuild, ATurretBuiltThisTurnCountsTowardTheCap) {
  BuildScene scene = build_scene();
  fill_units(scene.game, Team::A, 48);
  // fill_units has brought the team to 48, core and builder included, and this bot makes 49. A
  // second bot is needed because the first has a cooldown of 1 after its build, which would refuse
  // the launcher for another reason.
  const std::uint32_t second = place(scene.game, Team::A, {4, 6}, BuilderBot{});
  ASSERT_EQ(scene.game.unit_count(Team::A), 49);

  // Passes at 49 and brings the count to 50 on commit. The launcher check then sees 50 in the same
  // turn and refuses, while a road is not capped.
  const auto gunner = check_build_gunner(scene.game, own(scene.game, scene.builder), {6, 6}, Direction::East);
  ASSERT_TRUE(gunner.has_value());
  commit_build(scene.game, *gunner);
  EXPECT_FALSE(check_build_launcher(scene.game, own(scene.game, second), {3, 6}).has_value());
  EXPECT_TRUE(check_build_road(scene.game, own(scene.game, second), {3, 6}).has_value());
}

TEST(CommitBuild, AMarkerOfEitherTeamMakesWay) {
  for (const Team team : {Team::A, Team::B}) {
    BuildScene scene = build_scene();
    const std::uint32_t marker = place(scene.game, team, {6, 6}, Marker{});
    // The check treats a marker of either team as free ground, and the commit removes it, so its
    // id leads to no entity afterwards.
    const auto plan = check_build_barrier(scene.game, own(scene.game, scene.builder), {6, 6});
    ASSERT_TRUE(plan.has_value());
    const std::uint32_t id = commit_build(scene.game, *plan);
    EXPECT_EQ(scene.game.get_entity(marker), nullptr);
    EXPECT_EQ(scene.game.tile_at(6, 6).building, id);
  }
}

// ---- The generic pair's dispatch ----

TEST(DispatchBuild, KindsByTheirValuesAndTheExtraRule) {
  struct Case {
    GenericBuild method;
    std::string_view value;
    // Tells only whether an extra argument was passed. The dispatch does not see its type or
    // value.
    bool extra;
    std::string expected;  // the kind's value, or the refusal message
  };
  // An unknown value is reported as such even when an extra came with it, as for 'armoured
  // conveyor', so the value is looked up before the extra is judged. Values match exactly: 'Road'
  // is not 'road'. Each message starts with the method the caller used, build or can_build.
  const Case cases[] = {
      {GenericBuild::Build, "road", false, "road"},
      {GenericBuild::Build, "armoured_conveyor", true, "armoured_conveyor"},
      {GenericBuild::CanBuild, "bridge", true, "bridge"},
      {GenericBuild::Build, "road", true, "build: road does not take an extra argument"},
      {GenericBuild::CanBuild, "launcher", true, "can_build: launcher does not take an extra argument"},
      {GenericBuild::Build, "conveyor", false, "build: direction required for conveyor"},
      {GenericBuild::CanBuild, "armoured_conveyor", false, "can_build: direction required for armoured_conveyor"},
      {GenericBuild::Build, "breach", false, "build: direction required for breach"},
      {GenericBuild::Build, "bridge", false, "build: target position required for bridge"},
      {GenericBuild::CanBuild, "bridge", false, "can_build: target position required for bridge"},
      {GenericBuild::Build, "Road", false, "build: unsupported entity type 'Road'"},
      {GenericBuild::CanBuild, "armoured conveyor", true, "can_build: unsupported entity type 'armoured conveyor'"},
      {GenericBuild::Build, "builder_bot", false, "build: unsupported entity type 'builder_bot'"},
      {GenericBuild::Build, "", true, "build: unsupported entity type ''"},
  };
  for (const Case& c : cases) {
    const auto kind = dispatch_build(c.method, c.value, c.extra);
    EXPECT_EQ(kind ? std::string((*kind)->value) : kind.error(), c.expected) << c.value;
  }
  // Every entry must be found by its own value, with an extra exactly when it takes one. Comparing
  // addresses shows that the dispatch hands out the table's own entry and not a copy.
  for (const BuildKind& kind : kBuildKinds) {
    const auto found = dispatch_build(GenericBuild::Build, kind.value, kind.extra != BuildExtraKind::None);
    ASSERT_TRUE(found.has_value()) << kind.value;
    EXPECT_EQ(*found, &kind);
  }
}

// ---- One table of refusals, through every path ----

TEST(BuildRefusals, TypedCheckAndGenericPathAgreeAndChangeNothing) {
  for (const auto& c : build_refusals()) {
    BuildScene scene = build_scene();
    // Makes the change that spoils the build and gives the id of the asking unit.
    const std::uint32_t asker = c.refuse(scene);
    const auto before = digest_of(scene.game);
    const OwnUnit unit = own(scene.game, asker);
    const BuildKind& kind = build_kind(c.kind);

    // The typed check is chosen by the kind and the generic path by the kind's text value; both
    // must end in the kind's one refusal message, whatever the reason.
    const auto typed = typed_check(scene.game, unit, c.kind, c.at, c.extra);
    ASSERT_FALSE(typed.has_value()) << c.name;
    EXPECT_EQ(typed.error().message, kind.refusal) << c.name;

    const auto dispatched =
        dispatch_build(GenericBuild::Build, kind.value, !std::holds_alternative<std::monostate>(c.extra));
    // The dispatch itself must succeed in each case, so that the refusal compared below comes from
    // check_build.
    ASSERT_TRUE(dispatched.has_value()) << c.name;
    const auto generic = check_build(scene.game, unit, **dispatched, c.at, c.extra);
    ASSERT_FALSE(generic.has_value()) << c.name;
    EXPECT_EQ(generic.error().message, typed.error().message) << c.name;

    EXPECT_TRUE(digest_of(scene.game) == before) << c.name << " changed the game";
  }
}

// The scene itself allows each refused kind somewhere, so every refusal above
// comes from the one change its case makes.
TEST(BuildRefusals, TheSceneAllowsEveryKind) {
  for (const BuildKind& kind : kBuildKinds) {
    BuildScene scene = build_scene();
    // (6, 5) is next to the builder and takes the other kinds; the harvester goes to the ore at
    // (6, 4).
    const Pos at = kind.kind == EntityKind::Harvester ? Pos{6, 4} : Pos{6, 5};
    EXPECT_TRUE(check_build(scene.game, own(scene.game, scene.builder), kind, at, usable_extra(kind)).has_value())
        << kind.value;
  }
}

}  // namespace
}  // namespace orlix::bindings
