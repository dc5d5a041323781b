/*
 * Checks set_marker, which either creates a marker on a tile without a building or rewrites the
 * value of the team's own marker there. Creating takes an id and puts the marker on the tile; a
 * rewrite keeps the entity and only changes its value, and both report a snapshot. No unit, price
 * or cooldown is involved, so the resources and the unit order must stay as they were. Other
 * buildings, enemy markers and positions off the map are faults.
 */
#include <gtest/gtest.h>

#include "game/build/build.h"
#include "support/event_text.h"
#include "support/game_fixture.h"
#include "support/state_digest.h"

namespace orlix {
namespace {

using testing::current_events;
using testing::entity_as;
using testing::event_texts;
using testing::expect_clean_fault;
using testing::open_rows;
using testing::place;

using Texts = std::vector<std::string>;

class SetMarker : public ::testing::Test {
 protected:
  Game game = testing::game_with_turn(open_rows(10, 6), {{2, 2, Team::A}, {7, 2, Team::B}});

  std::uint32_t marker_value(std::uint32_t id) { return entity_as<Marker>(game, id).value; }
  // at() throws when there are too few events, and each std::get throws on another kind of event
  // or entity, so a wrong index cannot pass unnoticed.
  std::uint32_t snapshot_value(std::size_t index) {
    const auto& snapshot = std::get<event::EntitySnapshot>(current_events(game).at(index));
    return std::get<Marker>(snapshot.entity).value;
  }
};

TEST_F(SetMarker, OnAnEmptyTileMakesAFreeMarkerWithOneId) {
  const auto resources = game.all_team_resources();
  // The largest 32-bit value, which shows that no bit is lost or taken for a sign on the way to
  // the marker and its snapshot.
  set_marker(game, Team::B, 5, 5, 0xFFFFFFFFu);

  EXPECT_EQ(game.next_id, 3);
  ASSERT_EQ(game.tile_at(5, 5).building, 3u);
  const Marker& marker = entity_as<Marker>(game, 3);
  EXPECT_EQ(marker.value, 0xFFFFFFFFu);
  EXPECT_EQ(marker.common.team, Team::B);
  EXPECT_EQ(marker.common.pos(), (Pos{5, 5}));
  EXPECT_EQ(marker.common.hp, 1);
  EXPECT_EQ(marker.common.max_hp, 1);
  EXPECT_EQ(game.all_team_resources(), resources);  // no price, no cost-scale step
  EXPECT_EQ(game.unit_order(), (std::vector<std::uint32_t>{1, 2}));
  // Just the core: a marker does not count toward the unit cap.
  EXPECT_EQ(game.unit_count(Team::B), 1);
  EXPECT_EQ(event_texts(current_events(game)), (Texts{"EntitySnapshot 3 Marker"}));
  EXPECT_EQ(snapshot_value(0), 0xFFFFFFFFu);
}

TEST_F(SetMarker, ARewriteKeepsTheIdAndHpAndConsumesNoId) {
  set_marker(game, Team::A, 5, 5, 1);
  set_marker(game, Team::A, 5, 5, 2);

  EXPECT_EQ(game.next_id, 3);
  EXPECT_EQ(game.entities().size(), 3u);
  EXPECT_EQ(game.tile_at(5, 5).building, 3u);
  EXPECT_EQ(marker_value(3), 2u);
  EXPECT_EQ(entity_as<Marker>(game, 3).common.hp, 1);
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"EntitySnapshot 3 Marker", "EntitySnapshot 3 Marker"}));
  // The second snapshot carries the new value, so a reader of the events sees the rewrite.
  EXPECT_EQ(snapshot_value(1), 2u);
}

TEST_F(SetMarker, BrokenPreconditionsFaultAndChangeNothing) {
  const std::uint32_t enemy_marker = place(game, Team::B, {4, 5}, Marker{.value = 7});
  const std::uint32_t road = place(game, Team::A, {5, 5}, Road{});
  // An id without an entity, which has a fault of its own, apart from the one for a building that
  // is no marker.
  game.tile_at(6, 5).building = 77;
  const struct {
    Pos pos;
    std::string text;
  } cases[] = {
      {{10, 0}, "marker position out of bounds: Pos { x: 10, y: 0 }"},
      {{0, -1}, "marker position out of bounds: Pos { x: 0, y: -1 }"},
      {{6, 5}, "tile building id missing entity 77"},
      {{4, 5},
       "marker placed on enemy marker or non-marker building id " + std::to_string(enemy_marker)},
      {{5, 5}, "marker placed on enemy marker or non-marker building id " + std::to_string(road)},
      {{2, 2}, "marker placed on enemy marker or non-marker building id 1"},  // own core
  };
  for (const auto& c : cases) {
    expect_clean_fault(game, c.text, [&] { set_marker(game, Team::A, c.pos.x, c.pos.y, 5); });
  }
  // Still 7 and not the 5 that the refused calls tried to write.
  EXPECT_EQ(marker_value(enemy_marker), 7u);
}

}  // namespace
}  // namespace orlix
