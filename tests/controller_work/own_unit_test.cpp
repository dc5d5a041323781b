/*
 * Checks that looking up a unit by id returns a pointer to the living entity, and that after its
 * destruction the result keeps the id but holds a null pointer, which is how a gone unit is told.
 */
#include "bindings/controller/work/own_unit.h"

#include <gtest/gtest.h>

#include "game/removal.h"
#include "support/game_fixture.h"

namespace orlix::bindings {
namespace {

using orlix::testing::game_with_turn;
using orlix::testing::open_rows;
using orlix::testing::place;

TEST(OwnUnit, FindsTheLivingUnitAndLosesItOnceDestroyed) {
  Game game = game_with_turn(open_rows(8, 8), {{1, 1, Team::A}, {6, 6, Team::B}});
  const std::uint32_t bot = place(game, Team::A, Pos{4, 4}, BuilderBot{});

  const OwnUnit alive = look_up_own_unit(game, bot);
  EXPECT_EQ(alive.id, bot);
  ASSERT_NE(alive.entity, nullptr);
  EXPECT_EQ(entity_common(*alive.entity).id, bot);

  destroy_entity(game, bot);
  const OwnUnit gone = look_up_own_unit(game, bot);
  EXPECT_EQ(gone.id, bot);
  EXPECT_EQ(gone.entity, nullptr);
}

}  // namespace
}  // namespace orlix::bindings
