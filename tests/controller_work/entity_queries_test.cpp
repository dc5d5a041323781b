/*
 * Puts the entity queries to a small match through one asking unit and checks either the value or
 * the exact failure text. The answer depends on whether the target id exists, whether the asker
 * can see it, and whether its kind offers the property asked for. Cores follow a vision rule of
 * their own: one footprint tile in range is enough, and they fail with a different text. The asker
 * itself can also be gone or be a building, and then the failure depends on the target.
 */
#include "bindings/controller/work/entity_queries.h"

#include <gtest/gtest.h>

#include "bindings/controller/work/own_unit_queries.h"
#include "game/removal.h"
#include "work_test_support.h"

namespace orlix::bindings {
namespace {

// A 30 x 30 open map: core A (id 1) centred at (3, 3), core B (id 2) at
// (20, 10), and the builder bot of team A at (15, 7), radius squared 20.
struct Scene {
  // Members are initialised in declaration order, so the game must stay above the bot that is
  // placed into it. The cores take ids 1 and 2, which the tests pass as plain numbers.
  Game game = game_with_turn(open_rows(30, 30), {{3, 3, Team::A}, {20, 10, Team::B}});
  std::uint32_t bot = place(game, Team::A, Pos{15, 7}, BuilderBot{});
  OwnUnit unit() const { return look_up_own_unit(game, bot); }
  OwnUnit unit_of(std::uint32_t id) const { return look_up_own_unit(game, id); }
};

TEST(EntityQueries, NoIdMeansTheOwnUnit) {
  Scene s;
  // 17 differs from the bot's full health, so the hp query and the max hp query below cannot both
  // pass by returning the same number.
  entity_as<BuilderBot>(s.game, s.bot).common.hp = 17;
  EXPECT_EQ(get_team(s.game, s.unit(), std::nullopt).value(), Team::A);
  EXPECT_EQ(get_position(s.game, s.unit(), std::nullopt).value(), (Pos{15, 7}));
  EXPECT_EQ(get_hp(s.game, s.unit(), std::nullopt).value(), 17);
  EXPECT_EQ(get_max_hp(s.game, s.unit(), std::nullopt).value(), cost_of(EntityKind::BuilderBot).hp);
  EXPECT_EQ(get_entity_type(s.game, s.unit(), std::nullopt).value(), EntityKind::BuilderBot);
  EXPECT_EQ(get_vision_radius_sq(s.game, s.unit(), std::nullopt).value(), 20);
  EXPECT_EQ(failure(get_direction(s.game, s.unit(), std::nullopt)), "Entity has no direction");
}

TEST(EntityQueries, CoreSeesItselfThroughItsNorthTile) {
  Scene s;
  const OwnUnit core = s.unit_of(1);
  EXPECT_EQ(get_position(s.game, core, std::nullopt).value(), (Pos{3, 3}));
  EXPECT_EQ(get_entity_type(s.game, core, 1).value(), EntityKind::Core);
}

// Core B's footprint is x 19..21, y 9..11. A bot at (15, 7) sees (19, 9) only
// (16 + 4 = 20); (19, 10) is 16 + 9 = 25 away and the centre 25 + 9 = 34.
TEST(EntityQueries, CoreSeenThroughOneTileWithItsCentreOutOfVision) {
  Scene s;
  EXPECT_EQ(get_hp(s.game, s.unit(), 2).value(), kCoreHp);
  // The position reported is the core's centre, although the bot sees only the corner at (19, 9).
  // One visible tile opens up the whole entity.
  EXPECT_EQ(get_position(s.game, s.unit(), 2).value(), (Pos{20, 10}));
  EXPECT_EQ(get_team(s.game, s.unit(), 2).value(), Team::B);
}

TEST(EntityQueries, CoreWhollyOutOfVision) {
  Scene s;
  // One step further west than the Scene's bot is enough: 29 exceeds 20 at the nearest core tile,
  // so no tile of the core is seen.
  const std::uint32_t far_bot = place(s.game, Team::A, Pos{14, 7}, BuilderBot{});  // (19, 9): 25 + 4
  EXPECT_EQ(failure(get_hp(s.game, s.unit_of(far_bot), 2)), "Entity out of vision range");
}

TEST(EntityQueries, PositionJustOutsideVision) {
  Scene s;
  // The limit is inclusive, as a distance of 20 passes at a radius squared of 20. A bot is judged
  // by its one tile, hence a text that speaks of a position and not of an entity.
  const std::uint32_t edge = place(s.game, Team::B, Pos{19, 9}, BuilderBot{});  // 16 + 4 = 20: seen
  const std::uint32_t beyond = place(s.game, Team::B, Pos{15, 12}, BuilderBot{});  // 25
  EXPECT_EQ(get_hp(s.game, s.unit(), static_cast<std::int32_t>(edge)).value(), cost_of(EntityKind::BuilderBot).hp);
  EXPECT_EQ(failure(get_hp(s.game, s.unit(), static_cast<std::int32_t>(beyond))), "Position out of vision range");
}

TEST(EntityQueries, UnknownIds) {
  Scene s;
  // Existence is settled before the kind, so even the resource and marker queries answer "Unknown
  // id" and do not complain about what the entity is. Negative ids and both 32-bit extremes must
  // miss the look-up and not wrap round to a real id.
  for (std::int32_t id : {-1, 0, 999, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(failure(get_team(s.game, s.unit(), id)), "Unknown id") << id;
    EXPECT_EQ(failure(get_stored_resource(s.game, s.unit(), id)), "Unknown id") << id;
    EXPECT_EQ(failure(get_marker_value(s.game, s.unit(), id)), "Unknown id") << id;
  }
}

// A Controller kept from an earlier turn of a unit since destroyed.
TEST(EntityQueries, GoneOwnUnitSplitsByTargetKind) {
  Scene s;
  const std::uint32_t road = place(s.game, Team::A, Pos{15, 8}, Road{});
  const OwnUnit before = s.unit();
  destroy_entity(s.game, s.bot);
  const OwnUnit gone = s.unit();
  // This pointer was taken before the destruction. It is only compared with null, to prove that
  // the bot had existed, and must not be followed any more.
  ASSERT_NE(before.entity, nullptr);
  EXPECT_EQ(failure(get_hp(s.game, gone, std::nullopt)), "Unknown id");
  EXPECT_EQ(failure(get_hp(s.game, gone, static_cast<std::int32_t>(road))), "Unknown id");
  EXPECT_EQ(failure(get_hp(s.game, gone, 2)), "Entity out of vision range");
  EXPECT_EQ(failure(get_action_cooldown(s.game, gone)), "Unknown id");
  EXPECT_EQ(failure(get_unit_count(s.game, gone)), "Unit is not a unit");
}

// A Controller whose id names a building: the vision rule refuses it, except
// for a core target, which is then simply not seen.
TEST(EntityQueries, BuildingAsOwnUnit) {
  Scene s;
  const std::uint32_t road = place(s.game, Team::A, Pos{15, 8}, Road{});
  const OwnUnit as_road = s.unit_of(road);
  EXPECT_EQ(failure(get_team(s.game, as_road, std::nullopt)), "Unit is not a unit");
  // From (15, 8) the core tile (19, 9) is 16 + 1 = 17 away, within a builder bot's 20. The core is
  // still not seen, because a road has no vision of its own.
  EXPECT_EQ(failure(get_team(s.game, as_road, 2)), "Entity out of vision range");
  EXPECT_EQ(failure(get_unit_count(s.game, as_road)), "Unit is not a unit");
  EXPECT_EQ(failure(get_action_cooldown(s.game, as_road)), "Unit is not a unit");
}

struct KindCase {
  const char* name;
  Entity fields;
  const char* direction;       // the failure, or "" for a facing
  const char* stored;          // likewise for the stack
  const char* vision;          // likewise for the radius
};

TEST(EntityQueries, WhatEachKindOffers) {
  const std::vector<KindCase> cases = {
      {"Conveyor", Conveyor{.direction = Direction::West}, "", "", "Unit is not a unit"},
      {"Splitter", Splitter{.direction = Direction::South}, "", "", "Unit is not a unit"},
      {"ArmouredConveyor", ArmouredConveyor{.direction = Direction::East}, "", "", "Unit is not a unit"},
      {"Bridge", Bridge{.target = {16, 9}}, "Entity has no direction", "", "Unit is not a unit"},
      {"Harvester", Harvester{}, "Entity has no direction", "Entity has no stored resource", "Unit is not a unit"},
      {"Foundry", Foundry{}, "Entity has no direction", "", "Unit is not a unit"},
      {"Road", Road{}, "Entity has no direction", "Entity has no stored resource", "Unit is not a unit"},
      {"Barrier", Barrier{}, "Entity has no direction", "Entity has no stored resource", "Unit is not a unit"},
      {"Marker", Marker{}, "Entity has no direction", "Entity has no stored resource", "Unit is not a unit"},
      {"Gunner", Gunner{.direction = Direction::Northeast}, "", "Entity has no stored resource", ""},
      {"Sentinel", Sentinel{.direction = Direction::North}, "", "Entity has no stored resource", ""},
      {"Breach", Breach{.direction = Direction::Southwest}, "", "Entity has no stored resource", ""},
      {"Launcher", Launcher{}, "Entity has no direction", "Entity has no stored resource", ""},
      {"BuilderBot", BuilderBot{}, "Entity has no direction", "Entity has no stored resource", ""},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    // std::visit unwraps the variant, so place receives the concrete type of the row. The tile is
    // 1 + 1 = 2 away, in plain sight, and the entity belongs to team B, so these queries answer
    // for enemies too. A fresh Scene for each row keeps the tile free.
    const std::uint32_t id = std::visit([&](const auto& f) { return place(s.game, Team::B, Pos{16, 8}, f); }, c.fields);
    const auto target = static_cast<std::int32_t>(id);
    const RuleResult<Direction> direction = get_direction(s.game, s.unit(), target);
    EXPECT_EQ(failure(direction), *c.direction ? c.direction : "<no failure>");
    if (direction) {
      EXPECT_EQ(*direction, *facing(c.fields));
    }
    EXPECT_EQ(failure(get_stored_resource(s.game, s.unit(), target)), *c.stored ? c.stored : "<no failure>");
    EXPECT_EQ(failure(get_stored_resource_id(s.game, s.unit(), target)), *c.stored ? c.stored : "<no failure>");
    if (!*c.stored) {
      // A kind that can hold a stack but holds none succeeds with an empty optional; failure is
      // kept for kinds that cannot hold one.
      EXPECT_EQ(get_stored_resource(s.game, s.unit(), target).value(), std::nullopt);
    }
    EXPECT_EQ(failure(get_vision_radius_sq(s.game, s.unit(), target)), *c.vision ? c.vision : "<no failure>");
    EXPECT_EQ(get_entity_type(s.game, s.unit(), target).value(), entity_kind(c.fields));
    EXPECT_EQ(failure(get_bridge_target(s.game, s.unit(), target)),
              entity_kind(c.fields) == EntityKind::Bridge ? "<no failure>" : "Entity is not a bridge");
  }
}

TEST(EntityQueries, StackAndBridgeTargetAndRadius) {
  Scene s;
  // The stack has an id of its own, 77, apart from the foundry's entity id; the two stored
  // resource queries read the two halves of the same stack.
  const std::uint32_t foundry = place(s.game, Team::B, Pos{16, 8}, Foundry{.stack = ResourceStack{77, ResourceType::RefinedAxionite}});
  const std::uint32_t bridge = place(s.game, Team::A, Pos{14, 8}, Bridge{.target = {14, 11}});
  const std::uint32_t sentinel = place(s.game, Team::B, Pos{13, 5}, Sentinel{});
  EXPECT_EQ(get_stored_resource(s.game, s.unit(), static_cast<std::int32_t>(foundry)).value(),
            ResourceType::RefinedAxionite);
  EXPECT_EQ(get_stored_resource_id(s.game, s.unit(), static_cast<std::int32_t>(foundry)).value(), 77u);
  EXPECT_EQ(get_bridge_target(s.game, s.unit(), static_cast<std::int32_t>(bridge)).value(), (Pos{14, 11}));
  EXPECT_EQ(get_vision_radius_sq(s.game, s.unit(), static_cast<std::int32_t>(sentinel)).value(), 32);
  EXPECT_EQ(get_vision_radius_sq(s.game, s.unit(), 2).value(), 36);
}

TEST(EntityQueries, MarkerValues) {
  Scene s;
  const std::uint32_t own = place(s.game, Team::A, Pos{16, 8}, Marker{.value = 4294967295u});
  const std::uint32_t enemy = place(s.game, Team::B, Pos{14, 8}, Marker{.value = 5});
  const std::uint32_t enemy_road = place(s.game, Team::B, Pos{15, 9}, Road{});
  // Placed 25 away, past the limit of 20. It is a marker of the own team, so vision is the only
  // ground left for refusing it.
  const std::uint32_t far = place(s.game, Team::A, Pos{15, 12}, Marker{.value = 1});
  EXPECT_EQ(get_marker_value(s.game, s.unit(), static_cast<std::int32_t>(own)).value(), 4294967295u);
  EXPECT_EQ(failure(get_marker_value(s.game, s.unit(), static_cast<std::int32_t>(enemy))), "Marker belongs to enemy team");
  // The kind is checked before the team: an enemy road is refused for not being a marker, not for
  // whose it is.
  EXPECT_EQ(failure(get_marker_value(s.game, s.unit(), static_cast<std::int32_t>(enemy_road))), "Entity is not a marker");
  EXPECT_EQ(failure(get_marker_value(s.game, s.unit(), static_cast<std::int32_t>(far))), "Position out of vision range");
  EXPECT_EQ(failure(get_marker_value(s.game, s.unit(), 2)), "Entity is not a marker");
}

TEST(EntityQueries, StoredResourceOfLooksUpWithoutVision) {
  Scene s;
  // At 13 * 13 + 21 * 21 = 610 the conveyor is far out of the bot's sight. stored_resource_of
  // takes no asking unit and reads it all the same, so a caller that must respect vision has to
  // call check_entity_visible itself.
  const std::uint32_t conveyor = place(s.game, Team::B, Pos{28, 28}, Conveyor{.stack = ResourceStack{9, ResourceType::Titanium}});
  EXPECT_EQ(stored_resource_of(s.game, conveyor).value(), (ResourceStack{9, ResourceType::Titanium}));
  EXPECT_EQ(failure(stored_resource_of(s.game, 1)), "Entity has no stored resource");
  EXPECT_EQ(failure(stored_resource_of(s.game, -5)), "Unknown id");
  EXPECT_EQ(failure(check_entity_visible(s.game, s.unit(), conveyor)), "Position out of vision range");
  EXPECT_TRUE(check_entity_visible(s.game, s.unit(), s.bot).has_value());
}

}  // namespace
}  // namespace orlix::bindings
