/*
 * Checks which tiles a unit sees and how ids that cannot see are refused. Each test builds its own
 * small game, places an entity and passes the id from place to unit_can_see, whose answer should
 * follow the squared distance to the target and the radius of the entity's kind. The result holds
 * either a bool or a rule failure, so it is unwrapped before comparing.
 */
#include "bindings/controller/work/vision.h"

#include <gtest/gtest.h>

#include <climits>

#include "work_test_support.h"

namespace orlix::bindings {
namespace {

struct VisionCase {
  const char* name;
  Pos target;
  bool seen;
};

class BuilderVision : public ::testing::TestWithParam<VisionCase> {};

// A builder bot at (10, 10) with radius squared 20.
TEST_P(BuilderVision, SeesWithinItsRadius) {
  Game game = game_with_turn(open_rows(30, 30), {{2, 2, Team::A}, {27, 27, Team::B}});
  const std::uint32_t bot = place(game, Team::A, Pos{10, 10}, BuilderBot{});
  const RuleResult<bool> seen = unit_can_see(game, bot, GetParam().target);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(*seen, GetParam().seen);
}

// Squared distances decide the near cases: (14, 12) gives 16 + 4 = 20 and is still seen, (14, 13)
// gives 16 + 9 = 25 and is not. In WrapsIn32Bits dx is 65536, whose square is 2^32 and becomes 0
// in 32 bits. In Int32Corner dx itself is below INT32_MIN, and the two squares add up to slightly
// more than 2^63, beyond a signed 64-bit sum.
INSTANTIATE_TEST_SUITE_P(
    Vision, BuilderVision,
    ::testing::Values(VisionCase{"OwnTile", {10, 10}, true}, VisionCase{"OnTheRadius", {14, 12}, true},
                      VisionCase{"OneStepBeyond", {14, 13}, false}, VisionCase{"StraightEdge", {10, 6}, true},
                      VisionCase{"StraightBeyond", {10, 5}, false},
                      VisionCase{"FarEast", {10 + 70000, 10}, false},
                      VisionCase{"Int32Corner", {INT32_MIN, INT32_MIN}, false},
                      VisionCase{"Int32MaxCorner", {INT32_MAX, INT32_MAX}, false},
                      // Wrap-around of (dx * dx) in 32 bits would make this look near.
                      VisionCase{"WrapsIn32Bits", {10 + 65536, 10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Vision, RadiusOfEachUnitKindAndNoneForBuildings) {
  EXPECT_EQ(vision_radius_sq(EntityKind::BuilderBot), 20);
  EXPECT_EQ(vision_radius_sq(EntityKind::Core), 36);
  EXPECT_EQ(vision_radius_sq(EntityKind::Gunner), 13);
  EXPECT_EQ(vision_radius_sq(EntityKind::Sentinel), 32);
  EXPECT_EQ(vision_radius_sq(EntityKind::Breach), 2);
  EXPECT_EQ(vision_radius_sq(EntityKind::Launcher), 26);
  for (EntityKind kind : {EntityKind::Conveyor, EntityKind::Splitter, EntityKind::ArmouredConveyor,
                          EntityKind::Bridge, EntityKind::Harvester, EntityKind::Foundry, EntityKind::Road,
                          EntityKind::Barrier, EntityKind::Marker}) {
    EXPECT_FALSE(vision_radius_sq(kind).has_value()) << static_cast<int>(kind);
  }
}

TEST(Vision, BreachSeesExactlyItsNineTiles) {
  Game game = game_with_turn(open_rows(12, 12), {{1, 1, Team::A}, {10, 10, Team::B}});
  const std::uint32_t breach = place(game, Team::A, Pos{5, 5}, Breach{});
  int seen = 0;
  for (std::int32_t y = 0; y < 12; ++y) {
    for (std::int32_t x = 0; x < 12; ++x) {
      const bool in = unit_can_see(game, breach, {x, y}).value();
      seen += in;
      // Radius squared 2 takes in the diagonal neighbours (1 + 1 = 2) but not a tile two steps
      // straight away (4), which leaves a 3 by 3 square.
      EXPECT_EQ(in, std::abs(x - 5) <= 1 && std::abs(y - 5) <= 1) << x << "," << y;
    }
  }
  EXPECT_EQ(seen, 9);
}

TEST(Vision, NoBoundsTest) {
  Game game = game_with_turn(open_rows(12, 12), {{5, 5, Team::A}, {10, 10, Team::B}});
  const std::uint32_t bot = place(game, Team::A, Pos{0, 1}, BuilderBot{});
  // Seen from (0, 1) this tile is 4 left and 2 up, 16 + 4 = 20, so it counts although it is off
  // the map; one column further gives 25 + 4 = 29.
  EXPECT_TRUE(unit_can_see(game, bot, {-4, -1}).value());
  EXPECT_FALSE(unit_can_see(game, bot, {-5, -1}).value());
}

TEST(Vision, GoneUnitAndBuildingAreRefused) {
  Game game = game_with_turn(open_rows(12, 12), {{1, 1, Team::A}, {10, 10, Team::B}});
  const std::uint32_t road = place(game, Team::A, Pos{5, 5}, Road{});
  EXPECT_EQ(unit_can_see(game, 999, {5, 5}).error().message, "Unknown id");
  // The road does exist, so it is refused for its kind and not for its id.
  EXPECT_EQ(unit_can_see(game, road, {5, 5}).error().message, "Unit is not a unit");
}

}  // namespace
}  // namespace orlix::bindings
