/*
 * Calls the build functions directly on a small 12 x 8 match and checks what one build does to the
 * game: the new entity, its tile, the team's resources and cost scale, the builder's cooldown, the
 * unit and harvester lists and the events. A table with hand-written prices drives the tests that
 * run over several kinds, and directions and bridge targets are bound beforehand so that its calls
 * share one signature. The later tests cover scaled prices, markers, bots on the tile, the unit
 * cap and the faults. Ids are given in placing order, and many expected values depend on that.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/build/build.h"
#include "game/build/build_steps.h"
#include "support/event_text.h"
#include "support/fault_text.h"
#include "support/game_fixture.h"
#include "support/state_digest.h"

namespace orlix {
namespace {

using testing::current_events;
using testing::digest_of;
using testing::entity_as;
using testing::event_texts;
using testing::expect_clean_fault;
using testing::fault_text;
using testing::kind_name;
using testing::place;
using testing::rows_from;

using Ids = std::vector<std::uint32_t>;
using Texts = std::vector<std::string>;

std::string n(std::uint32_t id) { return std::to_string(id); }

class Build : public ::testing::Test {
 protected:
  // Cores at (2, 2) for A and (9, 2) for B; titanium ore at (6, 5), axionite
  // ore at (7, 5).
  Game game = testing::game_with_turn(
      rows_from({"............", "............", "............", "............", "............",
                 "......tx....", "............", "............"}),
      {{2, 2, Team::A}, {9, 2, Team::B}});
  // The cores take ids 1 and 2, so this bot gets 3 and the enemy bot below gets 4. Swapping the
  // two members would change the expected unit order.
  std::uint32_t builder = place(game, Team::A, {5, 5}, BuilderBot{});
  std::uint32_t enemy_builder = place(game, Team::B, {8, 6}, BuilderBot{});

  TeamResources& a() { return game.team_resources(Team::A); }
  TeamResources& b() { return game.team_resources(Team::B); }
};

using BuildCall = std::function<std::uint32_t(Game&, std::uint32_t, std::int32_t, std::int32_t)>;

using DirectedBuild = std::uint32_t (*)(Game&, std::uint32_t, std::int32_t, std::int32_t,
                                        Direction);

// A directed build bound to one direction.
BuildCall facing(DirectedBuild build, Direction direction) {
  // Captures by value: kBuilds keeps the result long after facing has returned, so the function
  // pointer and the direction must be copied.
  return [=](Game& g, std::uint32_t b, std::int32_t x, std::int32_t y) {
    return build(g, b, x, y, direction);
  };
}

// One expected build. Prices are those at scale 1000, hp is expected as both current and maximum
// hit points, and increment is in thousandths: 500 moves the scale from 1000 to 1500.
struct BuildCase {
  BuildCall call;
  EntityKind kind;
  std::int32_t titanium, axionite, hp, increment;
};

// Prices, hit points and scale steps written out, so that the test does not
// restate the cost table.
const BuildCase kBuilds[] = {
    {build_road, EntityKind::Road, 1, 0, 5, 5},
    {build_barrier, EntityKind::Barrier, 3, 0, 30, 10},
    {facing(build_conveyor, Direction::East), EntityKind::Conveyor, 3, 0, 20, 10},
    {facing(build_splitter, Direction::West), EntityKind::Splitter, 6, 0, 20, 10},
    {facing(build_armoured_conveyor, Direction::South), EntityKind::ArmouredConveyor, 5, 5, 50, 10},
    {[](Game& g, std::uint32_t b, std::int32_t x, std::int32_t y) {
       return build_bridge(g, b, x, y, x + 2, y - 1);
     },
     EntityKind::Bridge, 20, 0, 20, 100},
    {build_harvester, EntityKind::Harvester, 20, 0, 30, 50},
    {build_foundry, EntityKind::Foundry, 40, 0, 50, 500},
    {facing(build_gunner, Direction::Northeast), EntityKind::Gunner, 10, 0, 40, 100},
    {facing(build_sentinel, Direction::Southwest), EntityKind::Sentinel, 30, 0, 30, 200},
    {facing(build_breach, Direction::North), EntityKind::Breach, 15, 10, 60, 100},
    {build_launcher, EntityKind::Launcher, 20, 0, 30, 100},
};

TEST_F(Build, EveryKindThroughTheSharedSteps) {
  for (const BuildCase& c : kBuilds) {
    SCOPED_TRACE(kind_name(c.kind));
    // A copy for each case, so that every build starts with 500 titanium and scale 1000 and finds
    // the tile free.
    Game fresh = game;
    Game& g = fresh;
    // next_id holds the last id given out, not the next free one: it is 4 here and the new entity
    // gets 5.
    const std::int32_t expected_id = g.next_id + 1;
    // Starting from 2 tells adding one to the cooldown apart from setting it to one; 3 is expected
    // afterwards.
    entity_as<BuilderBot>(g, builder).unit.action_cooldown = 2;

    const std::uint32_t id = c.call(g, builder, 6, 5);

    ASSERT_EQ(id, static_cast<std::uint32_t>(expected_id));
    EXPECT_EQ(g.next_id, expected_id);  // exactly one id
    const Entity& made = *g.get_entity(id);
    EXPECT_EQ(entity_kind(made), c.kind);
    const EntityCommon& common = entity_common(made);
    EXPECT_EQ(common.id, id);
    EXPECT_EQ(common.pos(), (Pos{6, 5}));
    EXPECT_EQ(common.team, Team::A);
    EXPECT_EQ(common.hp, c.hp);
    EXPECT_EQ(common.max_hp, c.hp);
    EXPECT_EQ(g.tile_at(6, 5).building, id);

    // Axionite starts at 0, so a breach leaves -10: the build does not stop at an empty stock. The
    // last field is the cost scale.
    EXPECT_EQ(g.team_resources(Team::A),
              (TeamResources{500 - c.titanium, -c.axionite, 0, 0, 1000 + c.increment}));
    EXPECT_EQ(g.team_resources(Team::B), (TeamResources{500, 0, 0, 0, 1000}));
    // Turrets join the unit order at its end; the other kinds leave the four starting units as
    // they are.
    Ids units{1, 2, builder, enemy_builder};
    if (is_turret(c.kind)) units.push_back(id);
    EXPECT_EQ(g.unit_order(), units);
    EXPECT_EQ(g.harvesters(), c.kind == EntityKind::Harvester ? Ids{id} : Ids{});

    EXPECT_EQ(entity_as<BuilderBot>(g, builder).unit.action_cooldown, 3);
    EXPECT_EQ(event_texts(current_events(g)),
              (Texts{"ActionCooldown " + n(builder) + " 3",
                     "EntitySnapshot " + n(id) + " " + kind_name(c.kind)}));
    const auto& snapshot = std::get<event::EntitySnapshot>(current_events(g).back());
    EXPECT_EQ(entity_common(snapshot.entity).hp, c.hp);
    EXPECT_EQ(entity_common(snapshot.entity).pos(), (Pos{6, 5}));
  }
}

// The bot at (5, 5) makes all four builds, although (4, 7) and (3, 6) are not next to it and its
// cooldown grows each time. The build functions test neither range nor cooldown, so a caller that
// needs those rules must check them first.
TEST_F(Build, KindFieldsComeFromTheCallAndStartEmpty) {
  const auto conveyor = build_conveyor(game, builder, 4, 6, Direction::West);
  EXPECT_EQ(entity_as<Conveyor>(game, conveyor).direction, Direction::West);
  EXPECT_EQ(entity_as<Conveyor>(game, conveyor).stack, std::nullopt);
  const auto bridge = build_bridge(game, builder, 4, 7, 1, 7);
  EXPECT_EQ(entity_as<Bridge>(game, bridge).target, (Pos{1, 7}));
  EXPECT_EQ(entity_as<Bridge>(game, bridge).stack, std::nullopt);
  const auto gunner = build_gunner(game, builder, 3, 6, Direction::Southeast);
  const Gunner& g = entity_as<Gunner>(game, gunner);
  EXPECT_EQ(g.direction, Direction::Southeast);
  EXPECT_EQ(g.ammo.ammo_amount, 0);
  EXPECT_EQ(g.ammo.ammo_type, std::nullopt);
  EXPECT_EQ(g.unit.action_cooldown, 0);
  EXPECT_EQ(g.unit.move_cooldown, 0);
  EXPECT_FALSE(g.unit.marker_placed);
  const auto launcher = build_launcher(game, builder, 3, 7);
  EXPECT_EQ(entity_as<Launcher>(game, launcher).ammo.ammo_amount, 0);
  EXPECT_EQ(entity_as<Launcher>(game, launcher).unit.action_cooldown, 0);
}

// No argument names the ore: it is read from the tile. harvesters() lists the two in the order
// built.
TEST_F(Build, HarvesterTakesItsOreFromTheGround) {
  const auto titanium = build_harvester(game, builder, 6, 5);
  const auto axionite = build_harvester(game, builder, 7, 5);
  EXPECT_EQ(entity_as<Harvester>(game, titanium).ore, ResourceType::Titanium);
  EXPECT_EQ(entity_as<Harvester>(game, axionite).ore, ResourceType::RawAxionite);
  EXPECT_EQ(entity_as<Harvester>(game, axionite).common.hp, 30);
  EXPECT_EQ(entity_as<Harvester>(game, axionite).cooldown, 0);
  EXPECT_EQ(game.harvesters(), (Ids{titanium, axionite}));
}

// ---- Charges and cost scale ----

TEST_F(Build, PricesAreTakenAtTheScaleBeforeTheBuildsOwnStep) {
  // 40 is paid at scale 1000, and only then does the step of 500 raise the scale. Had the step
  // come first, the foundry would have cost 60.
  build_foundry(game, builder, 4, 6);
  EXPECT_EQ(a().titanium, 460);
  EXPECT_EQ(a().cost_scale, 1500);

  // 3 x 1500 / 1000 = 4.5, so 4 is paid, and the scale then goes to 1510.
  build_conveyor(game, builder, 4, 7, Direction::North);  // 4.5 truncated
  EXPECT_EQ(a().titanium, 456);
  build_conveyor(game, enemy_builder, 8, 7, Direction::North);
  EXPECT_EQ(b().titanium, 497);
  build_road(game, builder, 3, 7);  // 1.5 truncated
  EXPECT_EQ(a().titanium, 455);

  // The conveyor and the road have brought the scale to 1515. Set back to 1500, both prices of 5
  // come to 7.5 and are cut to 7, and the scale ends at 1500 + 10.
  a().cost_scale = 1500;
  build_armoured_conveyor(game, builder, 3, 6, Direction::East);
  EXPECT_EQ(a().titanium, 448);
  EXPECT_EQ(a().axionite, -7);
  EXPECT_EQ(a().cost_scale, 1510);
}

TEST_F(Build, ChargesWithoutAskingWhetherTheTeamCanPay) {
  a().titanium = 5;
  // The gunner's 10 is taken from a stock of 5, which leaves -5 and raises no fault.
  build_gunner(game, builder, 4, 6, Direction::North);
  EXPECT_EQ(a().titanium, -5);
  EXPECT_EQ(a().axionite, 0);
}

// ---- Markers and builder bots on the tile ----

TEST_F(Build, ABuildOnAMarkerRemovesItFirst) {
  const auto enemy_marker = place(game, Team::B, {4, 6}, Marker{.value = 9});
  const auto own_marker = place(game, Team::A, {4, 7}, Marker{.value = 3});
  const TeamResources enemy_before = b();

  const auto barrier = build_barrier(game, builder, 4, 6);
  const auto road = build_road(game, builder, 4, 7);

  EXPECT_EQ(game.get_entity(enemy_marker), nullptr);
  EXPECT_EQ(game.get_entity(own_marker), nullptr);
  EXPECT_EQ(game.tile_at(4, 6).building, barrier);
  EXPECT_EQ(game.tile_at(4, 7).building, road);
  EXPECT_EQ(b(), enemy_before);        // the marker's team loses nothing else
  EXPECT_EQ(barrier, own_marker + 1);  // the markers' ids stay spent
  // Each removal is reported before the builder's cooldown and the new building's snapshot.
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"Remove " + n(enemy_marker), "ActionCooldown " + n(builder) + " 1",
                   "EntitySnapshot " + n(barrier) + " Barrier", "Remove " + n(own_marker),
                   "ActionCooldown " + n(builder) + " 2", "EntitySnapshot " + n(road) + " Road"}));
}

// A tile keeps its building and its builder bot in separate fields, so a build under a bot fills
// one and leaves the other. The bot may even be an enemy's, as here.
TEST_F(Build, ABuilderBotOnTheTileStaysThere) {
  const BuildCall walkable[] = {
      build_road,
      facing(build_conveyor, Direction::North),
      facing(build_splitter, Direction::North),
      facing(build_armoured_conveyor, Direction::North),
      [](Game& g, std::uint32_t b, std::int32_t x, std::int32_t y) {
        // (0, 0) is at squared distance 65 from (4, 7) and still accepted: build_bridge does not
        // test the target's reach.
        return build_bridge(g, b, x, y, 0, 0);
      },
  };
  std::int32_t x = 0;
  for (const BuildCall& call : walkable) {
    const auto standing = place(game, Team::B, {x, 7}, BuilderBot{});
    const auto id = call(game, builder, x, 7);
    EXPECT_EQ(game.tile_at(x, 7).building, id);
    EXPECT_EQ(game.tile_at(x, 7).builder_bot, standing);
    EXPECT_EQ(entity_as<BuilderBot>(game, standing).common.pos(), (Pos{x, 7}));
    ++x;
  }
}

// ---- The unit cap ----

TEST_F(Build, TurretsNeedFewerThanFiftyUnits) {
  // Team A holds its core and the builder; 47 more turrets on rows 0, 4, 6
  // and 7 make 49.
  for (int i = 0; i < 47; ++i) {
    // 47 = 3 x 12 + 11, so rows 0, 4 and 6 are full and row 7 ends at column 10. These rows stay
    // clear of the cores on rows 1 to 3 and of the ore tiles on row 5, which the builds below use.
    const int rows[] = {0, 4, 6, 7};
    place(game, Team::A, {i % 12, rows[i / 12]}, Launcher{});
  }
  ASSERT_EQ(game.unit_count(Team::A), 49);
  const auto fiftieth = build_sentinel(game, builder, 6, 5, Direction::East);
  EXPECT_EQ(game.unit_count(Team::A), 50);
  EXPECT_EQ(game.unit_order().back(), fiftieth);

  // Entries 8 to 11 of kBuilds are the gunner, sentinel, breach and launcher, so a row added above
  // them must move these indexes. Each call faults, which leaves (7, 5) free for the next one and
  // for the road.
  for (const BuildCall& turret :
       {kBuilds[8].call, kBuilds[9].call, kBuilds[10].call, kBuilds[11].call}) {
    expect_clean_fault(game, "team A is at the unit cap", [&] { turret(game, builder, 7, 5); });
  }
  // Other buildings are not capped.
  build_road(game, builder, 7, 5);
}

// ---- Broken preconditions ----

TEST_F(Build, UnknownBuilderFaultsBeforeAnyCharge) {
  expect_clean_fault(game, "unknown builder bot", [&] { build_road(game, 99, 6, 5); });
}

TEST_F(Build, OffTheMapFaultsWithThePosition) {
  // One past the last column of the 12-wide map: nothing is charged first.
  expect_clean_fault(game, "position out of bounds: Pos { x: 12, y: 5 }",
                     [&] { build_road(game, builder, 12, 5); });
  // The harvester reads the ore of its tile, so the bounds come first: the text names the position
  // and not the ore.
  EXPECT_EQ(fault_text([&] { build_harvester(game, builder, -1, 5); }),
            "position out of bounds: Pos { x: -1, y: 5 }");
}

TEST_F(Build, EveryBuildFaultsOnATileThatHoldsAnotherBuilding) {
  const auto barrier = place(game, Team::B, {4, 5}, Barrier{});
  for (const BuildCase& c : kBuilds) {
    if (c.kind == EntityKind::Harvester) continue;  // no ore under the barrier
    expect_clean_fault(game, "tile Pos { x: 4, y: 5 } already holds building " + n(barrier),
                       [&] { c.call(game, builder, 4, 5); });
  }
}

// The cases share one game, so each also shows that the earlier faults left nothing behind. The
// last one leaves next_id moved, which a case added after it would inherit.
TEST_F(Build, FaultsOfTheLastStepsLeaveNoTileBehind) {
  const struct {
    std::function<void()> call;
    std::string text;
  } cases[] = {
      {[&] { build_harvester(game, builder, 4, 5); },
       "build_harvester called on non-ore tile Pos { x: 4, y: 5 }: Empty"},
      {[&] { build_road(game, 1, 4, 5); }, "builder bot id is not a builder bot"},
      {[&] {
         // builder is 3, so the counter becomes 2 and the next id would be 3 again, which the
         // builder already has.
         game.next_id = static_cast<std::int32_t>(builder) - 1;  // a counter that went back
         build_road(game, builder, 4, 5);
       },
       "entity id already exists " + n(builder)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fault_text(c.call), c.text);
    EXPECT_EQ(game.tile_at(4, 5).building, std::nullopt) << c.text;
    EXPECT_EQ(a().titanium, 500) << c.text;  // checked before the charge
    EXPECT_EQ(a().cost_scale, 1000) << c.text;
    EXPECT_EQ(game.entities().size(), 4u) << c.text;
  }
}

// ---- The shared steps on their own ----

TEST_F(Build, ClearMarkerAtLeavesEverythingButMarkersAlone) {
  const auto road = place(game, Team::B, {4, 6}, Road{});
  game.tile_at(4, 7).building = 77;  // an id without entity
  const auto before = digest_of(game);
  clear_marker_at(game, 4, 6);
  clear_marker_at(game, 4, 7);
  clear_marker_at(game, 3, 3);  // open ground
  EXPECT_EQ(digest_of(game), before);
  EXPECT_EQ(game.tile_at(4, 6).building, road);
  EXPECT_EQ(fault_text([&] { clear_marker_at(game, 0, 8); }),
            "position out of bounds: Pos { x: 0, y: 8 }");
}

}  // namespace
}  // namespace orlix
