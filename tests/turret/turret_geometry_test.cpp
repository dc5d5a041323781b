/*
 * Checks which tiles a turret can aim at, on small grids where the expected tiles can be worked
 * out by hand. The tests build a game with open_game, put entities on it with place, and compare
 * the targeting functions with tables of expected results. A gunner is tested as a ray that things
 * on the ground can cut short; the sentinel, breach and launcher as areas bounded by squared
 * distance (d2). Some functions take bare coordinates and a facing, while the lookups by entity id
 * read both from the stored entity and raise a fault on a bad id.
 */
#include "game/turret/turret_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "support/fault_text.h"
#include "support/game_fixture.h"

namespace orlix {
namespace {

using testing::fault_text;
using testing::open_rows;
using testing::entity_as;
using testing::place;

using Tiles = std::vector<Pos>;

// One-letter names for the tables below. North points towards smaller y: facing NE from (5, 5)
// leads to (6, 4).
constexpr Direction N = Direction::North, NE = Direction::Northeast, E = Direction::East,
                    SE = Direction::Southeast, S = Direction::South, SW = Direction::Southwest,
                    W = Direction::West, NW = Direction::Northwest, C = Direction::Centre;

// The default size makes 0 to 19 the valid range for both coordinates, which the edge cases below
// rely on.
Game open_game(int width = 20, int height = 20) {
  return testing::game_with_turn(open_rows(width, height), {});
}

// A ray leaves out the turret's own tile and runs from nearest to farthest. The first step off the
// grid ends it: from (18, 5) facing east only (19, 5) is left, as x = 20 is outside. A centre
// facing has no ray.
TEST(GunnerRay, RunsThreeTilesStraightTwoDiagonallyAndStopsAtTheEdge) {
  const struct {
    std::int32_t x, y;
    Direction direction;
    Tiles ray;
  } cases[] = {
      {5, 5, E, {{6, 5}, {7, 5}, {8, 5}}},
      {5, 5, S, {{5, 6}, {5, 7}, {5, 8}}},
      {5, 5, NE, {{6, 4}, {7, 3}}},
      {5, 5, SW, {{4, 6}, {3, 7}}},
      {1, 1, W, {{0, 1}}},
      {18, 5, E, {{19, 5}}},
      {0, 0, NW, {}},
      {5, 5, C, {}},
      // Far off the grid: the offsets must not overflow.
      {INT32_MAX, 5, E, {}},
      {5, INT32_MIN, N, {}},
  };
  for (const auto& c : cases) {
    // The vectors are compared in order, so the right tiles in the wrong order fail too.
    EXPECT_EQ(gunner_ray(20, 20, c.x, c.y, c.direction), c.ray)
        << "from (" << c.x << ", " << c.y << ") facing " << static_cast<int>(c.direction);
  }
}

// A road of team A and a conveyor of team B both block, so a building need not be hostile to stop
// a shot. In the last case a bot stands on a marker: the bot blocks although the marker alone
// would not.
TEST(LineOfFire, BotsAndBuildingsBlockButMarkersAndBareOreDoNot) {
  Game game = open_game();
  const struct {
    // The lambdas hold the game by reference and change it only when called, so building the table
    // places nothing.
    std::function<void(Pos)> set_up;
    bool blocks;
  } cases[] = {
      {[](Pos) {}, false},
      {[&](Pos p) { game.tile_at(p.x, p.y).env = Environment::OreTitanium; }, false},
      {[&](Pos p) { game.tile_at(p.x, p.y).env = Environment::Wall; }, true},
      {[&](Pos p) { place(game, Team::B, p, Marker{}); }, false},
      {[&](Pos p) { place(game, Team::A, p, Road{}); }, true},
      {[&](Pos p) { place(game, Team::B, p, Conveyor{}); }, true},
      {[&](Pos p) { place(game, Team::A, p, BuilderBot{}); }, true},
      {[&](Pos p) {
         place(game, Team::B, p, Marker{});
         place(game, Team::B, p, BuilderBot{});
       },
       true},
  };
  std::int32_t x = 0;
  for (const auto& c : cases) {
    // Each case gets its own column in row 3, so what one case placed cannot affect the next.
    const Pos pos{x++, 3};
    c.set_up(pos);
    EXPECT_EQ(blocks_line_of_fire(game, pos.x, pos.y), c.blocks) << "case at x = " << pos.x;
  }
}

// A gunner at (5, 5) facing EAST with the given things on its ray.
class GunnerAim : public ::testing::Test {
 protected:
  // Must stay above `gunner`: members are initialised in declaration order, and place needs a
  // finished game.
  Game game = open_game();
  std::uint32_t gunner = place(game, Team::A, {5, 5}, Gunner{.direction = E});

  // Reads the gunner as it is stored at the time of the call, so a test may turn it between two
  // calls.
  bool valid(Pos target) { return gunner_target_valid(game, gunner, target.x, target.y); }
};

TEST_F(GunnerAim, AMarkerIsATargetThatDoesNotBlockTheTileBehindIt) {
  place(game, Team::B, {6, 5}, Marker{});
  place(game, Team::B, {7, 5}, BuilderBot{});
  EXPECT_TRUE(valid({6, 5}));
  EXPECT_TRUE(valid({7, 5}));
  // Both tiles are valid, and the automatic choice is the nearer one.
  EXPECT_EQ(gunner_target(game, gunner), (Pos{6, 5}));
}

// Blocking takes effect only behind the blocking tile, which is itself a target. The bot at (7, 5)
// is within reach and still cannot be hit.
TEST_F(GunnerAim, ABarrierShieldsTheTileBehindIt) {
  place(game, Team::B, {6, 5}, Barrier{});
  place(game, Team::B, {7, 5}, BuilderBot{});
  EXPECT_TRUE(valid({6, 5}));
  EXPECT_FALSE(valid({7, 5}));
  EXPECT_EQ(gunner_target(game, gunner), (Pos{6, 5}));
}

// A wall belongs to the tile and is not an entity, so it stops the ray without offering anything
// to hit. The road behind it shows that the search ends there and does not skip ahead to the next
// occupied tile.
TEST_F(GunnerAim, BareWallEndsTheRayWithNoTarget) {
  game.tile_at(6, 5).env = Environment::Wall;
  place(game, Team::B, {7, 5}, Road{});
  EXPECT_FALSE(valid({6, 5}));
  EXPECT_FALSE(valid({7, 5}));
  EXPECT_EQ(gunner_target(game, gunner), std::nullopt);
}

// A target must be on the ray, within three steps and occupied; a friendly building counts as
// well. A target off the grid, such as x = -1, gives false and not a fault.
TEST_F(GunnerAim, OnlyOccupiedTilesOnTheRayWithinReachAreTargets) {
  place(game, Team::A, {8, 5}, Road{});  // its own team's, the last tile of the ray
  place(game, Team::B, {9, 5}, Road{});  // beyond reach
  place(game, Team::B, {6, 6}, Road{});  // off the ray
  EXPECT_FALSE(valid({7, 5}));           // empty ground on the ray
  EXPECT_TRUE(valid({8, 5}));
  EXPECT_FALSE(valid({9, 5}));
  EXPECT_FALSE(valid({6, 6}));
  EXPECT_FALSE(valid({5, 5}));  // its own tile
  EXPECT_FALSE(valid({-1, 5}));
  EXPECT_EQ(gunner_target(game, gunner), (Pos{8, 5}));

  // Changing the stored facing is enough, as the ray follows from the entity at each lookup. North
  // of (5, 5) lie (5, 4), (5, 3) and (5, 2), which are empty.
  entity_as<Gunner>(game, gunner).direction = N;
  EXPECT_FALSE(valid({8, 5}));
  EXPECT_EQ(gunner_target(game, gunner), std::nullopt);  // the ray ends with nothing on it
}

// Nothing stands on this grid, so these turrets, unlike the gunner, do not need an occupied
// target. The cases close in on each reach: a sentinel gets to d2 = 32 but not 36, a breach to 13
// but not 16, a launcher to 26 but not 29. A sentinel is also held to a strip along its facing:
// (12, 9) has d2 = 4 + 1 = 5 and fails.
TEST(AreaTargets, DistanceBandAndFacingDecide) {
  Game game = open_game();
  const struct {
    TurretType type;
    Direction direction;
    Pos target;  // the turret stands at (10, 10)
    bool valid;
  } cases[] = {
      {TurretType::Sentinel, N, {10, 5}, true},   // d2 = 25
      {TurretType::Sentinel, N, {11, 5}, true},   // d2 = 26
      {TurretType::Sentinel, N, {9, 10}, true},   // beside it
      {TurretType::Sentinel, N, {10, 11}, false},  // behind it
      {TurretType::Sentinel, N, {10, 4}, false},   // d2 = 36
      {TurretType::Sentinel, N, {12, 9}, false},   // two columns aside
      {TurretType::Sentinel, N, {10, 10}, false},  // its own tile
      {TurretType::Sentinel, NE, {14, 6}, true},   // k = 4 on the diagonal, d2 = 32
      {TurretType::Sentinel, NE, {15, 5}, false},  // one step further
      {TurretType::Sentinel, C, {10, 9}, false},
      {TurretType::Breach, E, {10, 7}, true},   // level with it, d2 = 9
      {TurretType::Breach, E, {13, 12}, true},  // d2 = 13
      {TurretType::Breach, E, {9, 10}, false},  // behind
      {TurretType::Breach, E, {14, 10}, false},  // d2 = 16
      {TurretType::Breach, E, {10, 10}, false},
      {TurretType::Breach, C, {11, 10}, false},
      {TurretType::Launcher, C, {15, 11}, true},  // d2 = 26
      {TurretType::Launcher, N, {5, 9}, true},    // the facing is ignored
      {TurretType::Launcher, C, {10, 10}, false},
      {TurretType::Launcher, C, {15, 12}, false},  // d2 = 29
      {TurretType::Launcher, C, {10, 20}, false},  // off the grid
  };
  for (const auto& c : cases) {
    EXPECT_EQ(target_valid_from(game, 10, 10, c.direction, c.type, c.target.x, c.target.y),
              c.valid)
        << "type " << static_cast<int>(c.type) << " facing " << static_cast<int>(c.direction)
        << " at (" << c.target.x << ", " << c.target.y << ")";
  }
  // A turret position off the grid makes every target invalid.
  EXPECT_FALSE(target_valid_from(game, -1, 5, C, TurretType::Launcher, 2, 5));
  // The target (19, 5) is on the grid and one tile straight ahead, so only the turret's own x = 20
  // can make this false.
  EXPECT_FALSE(target_valid_from(game, 20, 5, W, TurretType::Breach, 19, 5));
}

// From (15, 15) on a 30 by 30 grid the edge cuts nothing off, as no reach goes beyond 5 tiles
// along an axis.
TEST(AttackableTiles, CountsOnAnOpenGridForEveryFacing) {
  Game game = open_game(30, 30);
  for (Direction direction : kFootprintDirections) {
    const bool centre = direction == C;
    // Centre is ruled out first, because "not cardinal" alone would not tell it from a diagonal.
    const bool diagonal = !centre && !is_cardinal(direction);
    // A sentinel facing straight covers 3 columns by 6 rows less its own tile: 18 - 1 = 17. A
    // launcher covers the 89 points with d2 up to 26, less its own: 88. A breach has 45 points
    // with d2 up to 13. Facing straight, 7 of them are level with it, so it gets half of the other
    // 38 plus 6: 25. Facing diagonally, 5 are level, giving 20 + 4 = 24.
    const struct {
      TurretType type;
      std::size_t count;
    } expected[] = {
        {TurretType::Sentinel, centre ? 0u : diagonal ? 18u : 17u},
        {TurretType::Breach, centre ? 0u : diagonal ? 24u : 25u},
        {TurretType::Launcher, 88u},
        {TurretType::Gunner, centre ? 0u : diagonal ? 2u : 3u},
    };
    for (const auto& e : expected) {
      EXPECT_EQ(attackable_tiles_from(game, 15, 15, direction, e.type).size(), e.count)
          << "type " << static_cast<int>(e.type) << " facing " << static_cast<int>(direction);
    }
  }
}

TEST(AttackableTiles, ListTheRuleRowByRowFromTheTopLeft) {
  Game game = open_game();
  // The last row has two entries, not three, because the turret's own tile (10, 10) is left out.
  EXPECT_EQ(attackable_tiles_from(game, 10, 10, N, TurretType::Sentinel),
            (Tiles{{9, 5}, {10, 5}, {11, 5}, {9, 6}, {10, 6}, {11, 6}, {9, 7}, {10, 7}, {11, 7},
                   {9, 8}, {10, 8}, {11, 8}, {9, 9}, {10, 9}, {11, 9}, {9, 10}, {11, 10}}));

  // Every listed tile passes the rule, no other tile of the square does, and
  // the list runs by y, then x.
  const auto by_row = [](Pos a, Pos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
  for (TurretType type : {TurretType::Sentinel, TurretType::Breach, TurretType::Launcher}) {
    for (Direction direction : {SE, W}) {
      const Tiles tiles = attackable_tiles_from(game, 10, 10, direction, type);
      EXPECT_TRUE(std::is_sorted(tiles.begin(), tiles.end(), by_row));
      std::size_t passing = 0;
      // Asks the rule about the whole grid, each true adding 1. Comparing the totals catches a
      // list that is too short, and the loop after it catches a listed tile that the rule rejects.
      for (std::int32_t y = 0; y < 20; ++y) {
        for (std::int32_t x = 0; x < 20; ++x) {
          passing += target_valid_from(game, 10, 10, direction, type, x, y);
        }
      }
      EXPECT_EQ(tiles.size(), passing);
      for (Pos tile : tiles) {
        EXPECT_TRUE(target_valid_from(game, 10, 10, direction, type, tile.x, tile.y));
      }
    }
  }
}

TEST(AttackableTiles, TheGridCutsTheSquareAndAnOffGridTurretHasNone) {
  Game game = open_game(10, 10);
  // Two columns and six rows in the corner, less the sentinel's own tile.
  const Tiles corner = attackable_tiles_from(game, 0, 0, S, TurretType::Sentinel);
  EXPECT_EQ(corner.size(), 11u);
  // Row order would start at (0, 0), but that is the sentinel's own tile.
  EXPECT_EQ(corner.front(), (Pos{1, 0}));
  EXPECT_EQ(corner.back(), (Pos{1, 5}));
  // Both turrets stand one step outside the grid and face it, so (9, 3) and (0, 3) would be in
  // reach. Their position alone empties the lists.
  EXPECT_TRUE(attackable_tiles_from(game, 10, 3, W, TurretType::Breach).empty());
  EXPECT_TRUE(attackable_tiles_from(game, -1, 3, E, TurretType::Gunner).empty());
}

TEST(AttackableTiles, ByIdUseTheTurretsPositionAndFacing) {
  Game game = open_game();
  const std::uint32_t gunner = place(game, Team::A, {5, 5}, Gunner{.direction = E});
  const std::uint32_t sentinel = place(game, Team::B, {10, 10}, Sentinel{.direction = E});
  const std::uint32_t breach = place(game, Team::A, {12, 4}, Breach{.direction = SW});
  const std::uint32_t launcher = place(game, Team::B, {3, 15}, Launcher{});
  place(game, Team::B, {6, 5}, Barrier{});  // the gunner's list ignores what stands on it

  EXPECT_EQ(attackable_tiles(game, gunner), (Tiles{{6, 5}, {7, 5}, {8, 5}}));
  EXPECT_EQ(attackable_tiles(game, sentinel),
            attackable_tiles_from(game, 10, 10, E, TurretType::Sentinel));
  EXPECT_EQ(attackable_tiles(game, breach),
            attackable_tiles_from(game, 12, 4, SW, TurretType::Breach));
  // The launcher was placed without a facing. Centre serves here because a launcher's reach does
  // not depend on one.
  EXPECT_EQ(attackable_tiles(game, launcher),
            attackable_tiles_from(game, 3, 15, C, TurretType::Launcher));

  // The sentinel faces east, so (15, 10) is straight ahead while (10, 5), just as far away, is to
  // its side. The breach faces south-west: (10, 6) is offset by (-2, 2), d2 = 8, and (13, 3) lies
  // behind it. The launcher reaches offset (5, 1), d2 = 26, but not its own tile.
  EXPECT_TRUE(sentinel_target_valid(game, sentinel, 15, 10));
  EXPECT_FALSE(sentinel_target_valid(game, sentinel, 10, 5));
  EXPECT_TRUE(breach_target_valid(game, breach, 10, 6));
  EXPECT_FALSE(breach_target_valid(game, breach, 13, 3));
  EXPECT_TRUE(launcher_target_valid(game, launcher, 8, 16));
  EXPECT_FALSE(launcher_target_valid(game, launcher, 3, 15));
}

TEST(AttackableTiles, AGunnerStandingOffTheGridHasNoTiles) {
  Game game = open_game();
  const std::uint32_t gunner = place(game, Team::A, {0, 5}, Gunner{.direction = E});
  // Makes (1, 5) occupied, so the false below cannot come from empty ground.
  place(game, Team::B, {1, 5}, Road{});
  entity_as<Gunner>(game, gunner).common.x = -1;  // a crafted state: its ray would reach (0, 5)
  EXPECT_TRUE(attackable_tiles(game, gunner).empty());
  EXPECT_FALSE(gunner_target_valid(game, gunner, 1, 5));
}

// Unlike the gunner, sentinel and breach checks, this one accepts an entity of another kind. From
// (4, 4), (9, 5) has d2 = 25 + 1 = 26 and passes, while (9, 6) has 25 + 4 = 29 and fails.
TEST(TurretLookups, LauncherReachIsMeasuredFromAnyEntity) {
  Game game = open_game();
  const std::uint32_t conveyor = place(game, Team::A, {4, 4}, Conveyor{});
  EXPECT_TRUE(launcher_target_valid(game, conveyor, 9, 5));
  EXPECT_FALSE(launcher_target_valid(game, conveyor, 9, 6));
}

// A bad id is told apart in three stages, each with its own message: no such entity, an entity
// that is no turret, and a turret of the wrong kind.
TEST(TurretLookups, FaultsNameWhatWasWrong) {
  Game game = open_game();
  const std::uint32_t gunner = place(game, Team::A, {5, 5}, Gunner{.direction = E});
  const std::uint32_t sentinel = place(game, Team::A, {8, 8}, Sentinel{});
  const std::uint32_t breach = place(game, Team::A, {10, 8}, Breach{});
  const std::uint32_t launcher = place(game, Team::A, {12, 8}, Launcher{});
  const std::uint32_t conveyor = place(game, Team::A, {3, 3}, Conveyor{});
  const std::uint32_t bot = place(game, Team::B, {3, 4}, BuilderBot{});
  constexpr std::uint32_t missing = 999;
  game.tile_at(7, 5).building = missing;  // a dangling id on the gunner's ray

  // The last two cases meet the dangling id at (7, 5), once directly and once because a check of
  // (8, 5) has to pass over it. An off-grid position is a fault for blocks_line_of_fire, though
  // the target checks answer it with false.
  const struct {
    std::function<void()> call;
    std::string text;
  } cases[] = {
      {[&] { gunner_target_valid(game, missing, 6, 5); }, "unknown turret"},
      {[&] { sentinel_target_valid(game, missing, 6, 5); }, "unknown turret"},
      {[&] { breach_target_valid(game, missing, 6, 5); }, "unknown turret"},
      {[&] { launcher_target_valid(game, missing, 6, 5); }, "unknown turret"},
      {[&] { gunner_target(game, missing); }, "unknown turret"},
      {[&] { attackable_tiles(game, missing); }, "unknown turret"},
      {[&] { gunner_target_valid(game, conveyor, 6, 5); }, "not a turret"},
      {[&] { sentinel_target_valid(game, bot, 6, 5); }, "not a turret"},
      {[&] { breach_target_valid(game, conveyor, 6, 5); }, "not a turret"},
      {[&] { gunner_target(game, bot); }, "not a turret"},
      {[&] { attackable_tiles(game, conveyor); }, "not a turret"},
      {[&] { gunner_target_valid(game, sentinel, 6, 5); },
       "gunner_target_valid called on non-gunner"},
      {[&] { sentinel_target_valid(game, gunner, 6, 5); },
       "sentinel_target_valid called on non-sentinel"},
      {[&] { breach_target_valid(game, launcher, 6, 5); },
       "breach_target_valid called on non-breach"},
      {[&] { gunner_target(game, breach); }, "gunner_target called on non-gunner"},
      {[&] { blocks_line_of_fire(game, -1, 0); }, "position out of bounds: Pos { x: -1, y: 0 }"},
      {[&] { blocks_line_of_fire(game, 7, 5); }, "tile building id missing entity 999"},
      {[&] { gunner_target_valid(game, gunner, 8, 5); }, "tile building id missing entity 999"},
  };
  // Whole messages are compared, so rewording a fault means changing this table too.
  for (const auto& c : cases) EXPECT_EQ(fault_text(c.call), c.text);
}

}  // namespace
}  // namespace orlix
