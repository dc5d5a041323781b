/*
 * Checks what end_round_cooldowns does to units and harvesters, and how it faults on lists that do
 * not match the entities. The first test sets known cooldowns, runs the step once and reads the
 * entities back by id. The second puts one wrong id into a list and compares the fault's text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/end_of_round.h"
#include "game/fault.h"
#include "support/game_fixture.h"
#include "support/index_surgery.h"

namespace orlix {
namespace {

using testing::entity_as;
using testing::game_with_turn;
using testing::open_rows;
using testing::place;

TEST(EndRoundCooldowns, CountsDownToZeroAndClearsMarkerFlags) {
  Game game = game_with_turn(open_rows(12, 6), {{1, 1, Team::A}, {10, 1, Team::B}});
  // State before and after one call. The rows with a 0 show that a finished cooldown stays at 0
  // and does not go negative.
  const struct {
    Entity unit;
    UnitState before;
    UnitState after;
  } cases[] = {
      {BuilderBot{}, {3, 0, true}, {2, 0, false}},
      {BuilderBot{}, {0, 5, false}, {0, 4, false}},
      {Gunner{}, {1, 1, true}, {0, 0, false}},
      {Sentinel{}, {4, 2, true}, {3, 1, false}},
      {Breach{}, {0, 0, false}, {0, 0, false}},
      {Launcher{}, {2, 0, true}, {1, 0, false}},
  };
  std::vector<std::uint32_t> ids;
  std::int32_t x = 0;
  for (const auto& c : cases) {
    Entity unit = c.unit;
    *unit_state(unit) = c.before;
    // visit hands place the concrete type held by the variant. x++ gives each unit its own tile in
    // row 4.
    ids.push_back(std::visit([&](auto fields) { return place(game, Team::A, {x++, 4}, fields); }, unit));
  }
  // The core came with the game, not through place, yet its unit state has to count down too.
  entity_as<Core>(game, 1).unit = {1, 0, true};

  const std::uint32_t ready = place(game, Team::B, {0, 5}, Harvester{.cooldown = 0});
  const std::uint32_t cooling = place(game, Team::B, {1, 5}, Harvester{.cooldown = 4});
  // Counted after all the placing, so that only events from the call itself could change the
  // number.
  const auto events_before = testing::current_events(game).size();

  end_round_cooldowns(game);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const UnitState& now = *unit_state(*game.get_entity(ids[i]));
    EXPECT_EQ(now.action_cooldown, cases[i].after.action_cooldown) << "case " << i;
    EXPECT_EQ(now.move_cooldown, cases[i].after.move_cooldown) << "case " << i;
    EXPECT_FALSE(now.marker_placed) << "case " << i;
  }
  EXPECT_EQ(entity_as<Core>(game, 1).unit.action_cooldown, 0);
  EXPECT_FALSE(entity_as<Core>(game, 1).unit.marker_placed);
  EXPECT_EQ(entity_as<Harvester>(game, ready).cooldown, 0);
  EXPECT_EQ(entity_as<Harvester>(game, cooling).cooldown, 3);
  EXPECT_EQ(testing::current_events(game).size(), events_before) << "records no event";
}

// Each list is given an id that names no entity, then one that names an entity of the wrong kind.
TEST(EndRoundCooldowns, BrokenListsFaultWithTheId) {
  const struct {
    const char* expected;
    std::function<void(Game&, std::uint32_t conveyor)> corrupt;
  } cases[] = {
      {"unit_order contains unknown id 77", [](Game& g, std::uint32_t) { IndexSurgery::unit_order(g).push_back(77); }},
      {"unit_order contains non-unit id 3", [](Game& g, std::uint32_t c) { IndexSurgery::unit_order(g).push_back(c); }},
      {"harvesters contains unknown id 78", [](Game& g, std::uint32_t) { IndexSurgery::harvesters(g).push_back(78); }},
      {"harvesters contains non-harvester id 1", [](Game& g, std::uint32_t) { IndexSurgery::harvesters(g).push_back(1); }},
  };
  for (const auto& c : cases) {
    // A new game for each case keeps one broken list from hiding the next.
    Game game = game_with_turn(open_rows(12, 6), {{1, 1, Team::A}, {10, 1, Team::B}});
    // The two cores take ids 1 and 2, so the conveyor gets the 3 that the expected text names.
    const std::uint32_t conveyor = place(game, Team::A, {5, 5}, Conveyor{});
    c.corrupt(game, conveyor);
    try {
      end_round_cooldowns(game);
      // Reached only when the call returns normally.
      ADD_FAILURE() << "no fault for " << c.expected;
    } catch (const InternalFault& error) {
      EXPECT_STREQ(error.what(), c.expected);
    }
  }
}

}  // namespace
}  // namespace orlix
