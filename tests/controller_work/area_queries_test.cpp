/*
 * Checks the queries that list what lies around a unit, and the attack geometry that needs no
 * unit. A nearby query first judges the asking unit, then the distance limit, and then walks the
 * disc row by row, adding each id when it is first met. The expected lists therefore depend on
 * positions and not on ids. The geometry functions take a place, a direction and a turret type and
 * must answer for positions far off the map too.
 */
#include "bindings/controller/work/area_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "work_test_support.h"

namespace orlix::bindings {
namespace {

struct Scene {
  Game game = game_with_turn(open_rows(30, 30), {{2, 2, Team::A}, {27, 27, Team::B}});
  // Looks the unit up anew at each call, so a query sees what was placed just before it.
  OwnUnit unit(std::uint32_t id) const { return look_up_own_unit(game, id); }
};

// A full disc of each unit kind on an open map, away from the edges.
TEST(AreaQueries, FullDiscSizes) {
  // The sizes count the tiles whose squared distance from the unit is within its vision, its own
  // tile included. A builder bot sees up to 20, which gives 69 tiles; a breach's 9 are its own
  // tile and the eight around it.
  const std::vector<std::pair<Entity, std::size_t>> kinds = {
      {BuilderBot{}, 69}, {Gunner{}, 45}, {Sentinel{}, 101}, {Breach{}, 9}, {Launcher{}, 89}};
  for (const auto& [fields, size] : kinds) {
    Scene s;
    // place is given the concrete entity type, so the variant has to be opened with std::visit
    // first.
    const std::uint32_t id = std::visit([&](const auto& f) { return place(s.game, Team::A, Pos{15, 15}, f); }, fields);
    EXPECT_EQ(get_nearby_tiles(s.game, s.unit(id), std::nullopt)->size(), size) << static_cast<int>(entity_kind(fields));
  }
  // The core is set up with the map here and has id 1.
  Game game = game_with_turn(open_rows(30, 30), {{15, 15, Team::A}, {27, 27, Team::B}});
  EXPECT_EQ(get_nearby_tiles(game, look_up_own_unit(game, 1), std::nullopt)->size(), 113u);
}

TEST(AreaQueries, ScanOrderAtTheCorner) {
  Scene s;
  s.game = game_with_turn(open_rows(30, 30), {{20, 20, Team::A}, {27, 27, Team::B}});
  const std::uint32_t bot = place(s.game, Team::A, Pos{0, 0}, BuilderBot{});
  const std::vector<Pos> tiles = get_nearby_tiles(s.game, s.unit(bot), std::nullopt).value();
  ASSERT_GE(tiles.size(), 6u);
  // In row 0 the bot sees up to x = 4, since 16 is within 20 and 25 is not. Then the scan moves on
  // to row 1, with no entries for tiles off the map.
  EXPECT_EQ(std::vector<Pos>(tiles.begin(), tiles.begin() + 6),
            (std::vector<Pos>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}}));
  for (Pos pos : tiles) EXPECT_TRUE(s.game.game_map.in_bounds(pos));
  EXPECT_TRUE(std::is_sorted(tiles.begin(), tiles.end(), [](Pos a, Pos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }));
}

TEST(AreaQueries, DistSqBounds) {
  Scene s;
  const std::uint32_t bot = place(s.game, Team::A, Pos{10, 10}, BuilderBot{});
  EXPECT_EQ(get_nearby_tiles(s.game, s.unit(bot), 0).value(), (std::vector<Pos>{{10, 10}}));
  // A negative limit is no error; no tile can meet it, so the list is empty, without even the
  // unit's own tile.
  EXPECT_TRUE(get_nearby_tiles(s.game, s.unit(bot), -1)->empty());
  EXPECT_TRUE(get_nearby_tiles(s.game, s.unit(bot), INT32_MIN)->empty());
  EXPECT_TRUE(get_nearby_entities(s.game, s.unit(bot), -1)->empty());
  EXPECT_EQ(get_nearby_tiles(s.game, s.unit(bot), 20).value(), get_nearby_tiles(s.game, s.unit(bot), std::nullopt).value());
  EXPECT_EQ(get_nearby_tiles(s.game, s.unit(bot), 1)->size(), 5u);
  EXPECT_EQ(get_nearby_tiles(s.game, s.unit(bot), 2)->size(), 9u);
  // 21 is the first value past the builder bot's 20. A larger limit is refused and not cut down to
  // the vision.
  for (std::int32_t too_far : {21, INT32_MAX}) {
    EXPECT_EQ(failure(get_nearby_tiles(s.game, s.unit(bot), too_far)), "dist_sq exceeds vision radius");
    EXPECT_EQ(failure(get_nearby_entities(s.game, s.unit(bot), too_far)), "dist_sq exceeds vision radius");
    EXPECT_EQ(failure(get_nearby_buildings(s.game, s.unit(bot), too_far)), "dist_sq exceeds vision radius");
    EXPECT_EQ(failure(get_nearby_units(s.game, s.unit(bot), too_far)), "dist_sq exceeds vision radius");
  }
}

TEST(AreaQueries, GoneOrBuildingOwnUnit) {
  Scene s;
  const std::uint32_t road = place(s.game, Team::A, Pos{10, 10}, Road{});
  // 99 is beyond a builder bot's vision, yet the message is about the unit: the unit is judged
  // before the distance.
  for (OptionalDistSq d : {OptionalDistSq{}, OptionalDistSq{0}, OptionalDistSq{99}}) {
    EXPECT_EQ(failure(get_nearby_tiles(s.game, s.unit(999), d)), "Unknown id");
    EXPECT_EQ(failure(get_nearby_units(s.game, s.unit(999), d)), "Unknown id");
    EXPECT_EQ(failure(get_nearby_entities(s.game, s.unit(road), d)), "Unit is not a unit");
    EXPECT_EQ(failure(get_nearby_buildings(s.game, s.unit(road), d)), "Unit is not a unit");
  }
}

// Around a builder bot at (10, 10): an enemy core centred at (13, 12) with
// some tiles in range, a conveyor carrying a bot, a marker and a gunner.
TEST(AreaQueries, ListsInScanOrderEachIdOnce) {
  Scene s;
  const std::uint32_t bot = place(s.game, Team::A, Pos{10, 10}, BuilderBot{});
  const std::uint32_t conveyor = place(s.game, Team::A, Pos{10, 8}, Conveyor{});
  const std::uint32_t rider = place(s.game, Team::B, Pos{10, 8}, BuilderBot{});
  const std::uint32_t marker = place(s.game, Team::B, Pos{8, 10}, Marker{});
  const std::uint32_t gunner = place(s.game, Team::A, Pos{9, 11}, Gunner{});
  const std::uint32_t core = place(s.game, Team::B, Pos{13, 12}, Core{});
  const std::uint32_t far = place(s.game, Team::B, Pos{10, 15}, BuilderBot{});  // 25 away
  const OwnUnit unit = s.unit(bot);
  // Scan order: (10, 8) row 8; (8, 10) then (10, 10) row 10; (9, 11), then
  // core tiles from (12, 11) on.
  const std::vector<std::uint32_t> all = get_nearby_entities(s.game, unit, std::nullopt).value();
  // On (10, 8) the conveyor comes before the bot riding on it. The asking bot is in its own list,
  // in fourth place although it has the lowest id of the six.
  EXPECT_EQ(all, (std::vector<std::uint32_t>{conveyor, rider, marker, bot, gunner, core}));
  EXPECT_EQ(get_nearby_buildings(s.game, unit, std::nullopt).value(),
            (std::vector<std::uint32_t>{conveyor, marker, gunner, core}));
  // The gunner and the core are both buildings and units, so they appear in both lists; the marker
  // is a building only.
  EXPECT_EQ(get_nearby_units(s.game, unit, std::nullopt).value(),
            (std::vector<std::uint32_t>{rider, bot, gunner, core}));
  EXPECT_EQ(std::count(all.begin(), all.end(), far), 0);
  EXPECT_EQ(get_nearby_entities(s.game, unit, 0).value(), (std::vector<std::uint32_t>{bot}));
}

TEST(AreaQueries, FilterUnitIdsDropsMissingAndBuildings) {
  Scene s;
  const std::uint32_t bot = place(s.game, Team::A, Pos{10, 10}, BuilderBot{});
  const std::uint32_t road = place(s.game, Team::A, Pos{10, 11}, Road{});
  const std::uint32_t launcher = place(s.game, Team::A, Pos{10, 12}, Launcher{});
  // The ids that stay keep their order. Cores and launchers count as units, the road does not, and
  // 999 has no entity.
  std::vector<std::uint32_t> ids{road, 999, launcher, 2, bot, 1};
  filter_unit_ids(s.game, ids);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{launcher, 2, bot, 1}));
}

// A crowded area around a core: every tile of the core's disc holds a road
// and a bot, the core's nine tiles its own id, which is listed once; the set
// of ids met fills well past its first probes.
TEST(AreaQueries, DenseAreaDeduplicates) {
  Game game = game_with_turn(open_rows(40, 40), {{20, 20, Team::A}, {38, 38, Team::B}});
  // The 15 x 15 square is larger than the disc, so its corners are filled but must not be counted.
  for (std::int32_t y = 13; y <= 27; ++y) {
    for (std::int32_t x = 13; x <= 27; ++x) {
      if (std::abs(x - 20) <= 1 && std::abs(y - 20) <= 1) continue;
      place(game, (x + y) % 2 ? Team::A : Team::B, Pos{x, y}, Road{});
      // These are far more than 50 bots for team B: place does not apply the unit cap.
      place(game, Team::B, Pos{x, y}, BuilderBot{});
    }
  }
  const std::vector<std::uint32_t> ids = get_nearby_entities(game, look_up_own_unit(game, 1), std::nullopt).value();
  const std::set<std::uint32_t> distinct(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), ids.size());
  // 113 - 9 = 104 tiles give a road and a bot each, and the core adds one: 209 ids.
  EXPECT_EQ(ids.size(), 104u * 2 + 1);  // 113 tiles in the disc, 9 of them the core's
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1u), 1);
  EXPECT_EQ(get_nearby_units(game, look_up_own_unit(game, 1), std::nullopt)->size(), 104u + 1);
}

TEST(AreaQueries, CoreListedOnceAtItsFirstTile) {
  Scene s;
  const std::uint32_t core = place(s.game, Team::B, Pos{15, 15}, Core{});
  // From (15, 12) the core's lowest row is still in sight, the corner (14, 16) being at squared
  // distance 1 + 16 = 17. The core is met on three rows and must be listed once, at (14, 14).
  const std::uint32_t north = place(s.game, Team::A, Pos{15, 12}, BuilderBot{});   // sees 3 rows of the core
  const std::uint32_t before = place(s.game, Team::A, Pos{13, 13}, Road{});        // row 13, before the core's row 14
  const std::uint32_t after = place(s.game, Team::A, Pos{17, 14}, Road{});         // row 14, after (14..16, 14)
  EXPECT_EQ(get_nearby_buildings(s.game, s.unit(north), std::nullopt).value(),
            (std::vector<std::uint32_t>{before, core, after}));
}

// No unit is involved: the answers depend on the map alone.
TEST(AreaQueries, GeometryForAnyPlace) {
  Scene s;
  place(s.game, Team::A, Pos{10, 10}, BuilderBot{});
  EXPECT_EQ(get_attackable_tiles_from(s.game, {5, 5}, Direction::East, TurretType::Gunner),
            (std::vector<Pos>{{6, 5}, {7, 5}, {8, 5}}));
  // 25 tiles, more than the 9 a breach sees, so vision does not limit this answer.
  EXPECT_EQ(get_attackable_tiles_from(s.game, {25, 25}, Direction::North, TurretType::Breach).size(), 25u);
  // One less than the 89 tiles of a launcher's disc: its own tile is not a target.
  EXPECT_EQ(get_attackable_tiles_from(s.game, {15, 15}, Direction::Centre, TurretType::Launcher).size(), 88u);
  // Steps from such a position would leave the int32 range, so it must give an empty list and not
  // overflow.
  EXPECT_TRUE(get_attackable_tiles_from(s.game, {INT32_MAX, INT32_MIN}, Direction::North, TurretType::Sentinel).empty());
  EXPECT_TRUE(can_fire_from(s.game, {20, 20}, Direction::North, TurretType::Sentinel, {21, 15}));
  EXPECT_FALSE(can_fire_from(s.game, {20, 20}, Direction::North, TurretType::Sentinel, {20, 21}));
  EXPECT_FALSE(can_fire_from(s.game, {INT32_MIN, 0}, Direction::Centre, TurretType::Launcher, {INT32_MIN + 1, 0}));
  // The gunner needs something on the tile it aims at.
  EXPECT_FALSE(can_fire_from(s.game, {8, 10}, Direction::East, TurretType::Gunner, {9, 10}));
  // The bot on (10, 10) is the target, and the empty tile (9, 10) between does not block the shot.
  // No gunner stands on (8, 10); only the question is asked.
  EXPECT_TRUE(can_fire_from(s.game, {8, 10}, Direction::East, TurretType::Gunner, {10, 10}));
}

}  // namespace
}  // namespace orlix::bindings
