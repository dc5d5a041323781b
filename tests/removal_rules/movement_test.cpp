/*
 * Moves a builder bot and checks that the tiles, the bot's own position, its cooldown and the
 * event list agree afterwards. A second part goes through broken preconditions, each of which must
 * fault with its exact text and leave the game as it was. Those cases share one game, so a call
 * that left a change behind could alter the result of a later one.
 */
#include <gtest/gtest.h>

#include "game/movement.h"

#include "support/event_text.h"
#include "support/game_fixture.h"
#include "support/index_surgery.h"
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

class MoveBuilderBot : public ::testing::Test {
 protected:
  // Team A's core covers (1..3, 1..3); a road runs east of the bot.
  Game game = testing::game_with_turn(open_rows(10, 6), {{2, 2, Team::A}, {7, 2, Team::B}});
  // Members are initialised in the order of declaration, so the game exists before anything is
  // placed in it, and this road already lies under the bot when the bot arrives.
  std::uint32_t road_here = place(game, Team::A, {4, 4}, Road{});
  // Owned by the other team on purpose: the bot of team A may still step onto it.
  std::uint32_t road_east = place(game, Team::B, {5, 4}, Road{});
  std::uint32_t bot = place(game, Team::A, {4, 4}, BuilderBot{});
};

TEST_F(MoveBuilderBot, MovesTheBotAndRecordsMoveThenMoveCooldown) {
  move_builder_bot(game, bot, 5, 4);

  EXPECT_EQ(game.tile_at(5, 4).builder_bot, bot);
  EXPECT_EQ(game.tile_at(4, 4).builder_bot, std::nullopt);
  EXPECT_EQ(game.tile_at(4, 4).building, road_here);  // the road stays
  const BuilderBot& moved = entity_as<BuilderBot>(game, bot);
  EXPECT_EQ(moved.common.pos(), (Pos{5, 4}));
  EXPECT_EQ(moved.unit.move_cooldown, 1);
  // A move costs only the move cooldown, so the bot can still act in the same turn as far as this
  // counter goes.
  EXPECT_EQ(moved.unit.action_cooldown, 0);
  EXPECT_EQ(event_texts(current_events(game)),
            (Texts{"Move " + std::to_string(bot) + " 5,4",
                   "MoveCooldown " + std::to_string(bot) + " 1"}));
}

TEST_F(MoveBuilderBot, AnyPassableTileWillDoEvenFarAway) {
  move_builder_bot(game, bot, 3, 1);  // own core tile, not adjacent
  EXPECT_EQ(game.tile_at(3, 1).builder_bot, bot);
  EXPECT_EQ(entity_as<BuilderBot>(game, bot).common.pos(), (Pos{3, 1}));
}

TEST_F(MoveBuilderBot, BrokenPreconditionsFaultAndChangeNothing) {
  const testing::HookPause pause;  // the broken state is the point
  const std::uint32_t stuck = place(game, Team::A, {0, 5}, BuilderBot{});
  entity_as<BuilderBot>(game, stuck).common.x = -1;  // a position that left the grid
  // Also serves as the bot that blocks (1, 1) for the case further down. Its own target (2, 1) is
  // a free tile of its own core, which leaves the cooldown as the only thing wrong.
  const std::uint32_t tired = place(game, Team::A, {1, 1}, BuilderBot{});
  entity_as<BuilderBot>(game, tired).unit.move_cooldown = 2;
  // The faults quote the id, so the expected texts are built from the one the bot was given.
  const std::string id = std::to_string(bot);

  // Id 99 does not exist, while id 1 exists but is a core, and the two have separate texts. Moving
  // to (4, 4) is reported as staying put, not as a tile blocked by the bot itself.
  const struct {
    std::uint32_t mover;
    Pos target;
    std::string text;
  } cases[] = {
      {99, {5, 4}, "unknown builder bot id 99"},
      {1, {5, 4}, "id 1 is not a builder bot"},
      {bot, {4, 4}, "builder bot " + id + " moved to its current position"},
      {stuck, {5, 4}, "builder bot position out of bounds: Pos { x: -1, y: 5 }"},
      {bot, {10, 4}, "target position out of bounds: Pos { x: 10, y: 4 }"},
      {bot, {4, -1}, "target position out of bounds: Pos { x: 4, y: -1 }"},
      {bot, {4, 5}, "target tile is not passable"},  // open ground
      {bot, {7, 2}, "target tile is not passable"},  // enemy core
      {bot, {1, 1}, "target tile is not passable"},  // another bot stands there
      {tired, {2, 1}, "assertion failed: bot.move_cooldown == 0"},
  };
  for (const auto& c : cases) {
    expect_clean_fault(game, c.text,
                       [&] { move_builder_bot(game, c.mover, c.target.x, c.target.y); });
  }
}

}  // namespace
}  // namespace orlix
