#pragma once
// A small open match for the action tests, and the verdict of a check as text.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bindings/controller/work/own_unit.h"
#include "game/rule_failure.h"
#include "support/event_text.h"
#include "support/fault_text.h"
#include "support/game_fixture.h"

namespace orlix::bindings::work_testing {

using orlix::testing::current_events;
using orlix::testing::entity_as;
using orlix::testing::event_texts;
using orlix::testing::fault_text;
using orlix::testing::game_with_turn;
using orlix::testing::open_rows;
using orlix::testing::place;

// A 12 x 10 open grid: the core of team A (id 1) at (2, 2) and of team B
// (id 2) at (9, 7).
inline Game open_match() { return game_with_turn(open_rows(12, 10), {{2, 2, Team::A}, {9, 7, Team::B}}); }

using Texts = std::vector<std::string>;

inline std::uint32_t bot_at(Game& game, Pos pos, Team team = Team::A) { return place(game, team, pos, BuilderBot{}); }

inline OwnUnit own(const Game& game, std::uint32_t id) { return look_up_own_unit(game, id); }

// "ok", or the text of the rule failure.
template <typename T>
std::string verdict(const RuleResult<T>& result) {
  return result ? std::string("ok") : std::string(result.error().message);
}

// One check against a scene the case builds itself.
struct CheckCase {
  std::string name;
  std::function<std::string(Game&)> run;
  std::string expected;

  friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }
};

inline std::string check_case_name(const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; }

}  // namespace orlix::bindings::work_testing
