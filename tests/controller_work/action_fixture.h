#pragma once
// A small open match for the action tests; the text of a check's outcome is
// work_test_support.h's failure().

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
#include "work_test_support.h"

namespace orlix::bindings::work_testing {

using orlix::testing::current_events;
using orlix::testing::event_texts;
using orlix::testing::fault_text;

// A 12 x 10 open grid: the core of team A (id 1) at (2, 2) and of team B
// (id 2) at (9, 7).
inline Game open_match() { return game_with_turn(open_rows(12, 10), {{2, 2, Team::A}, {9, 7, Team::B}}); }

using Texts = std::vector<std::string>;

inline std::uint32_t bot_at(Game& game, Pos pos, Team team = Team::A) { return place(game, team, pos, BuilderBot{}); }

inline OwnUnit own(const Game& game, std::uint32_t id) { return look_up_own_unit(game, id); }

// One check against a scene the case builds itself.
struct CheckCase {
  std::string name;
  std::function<std::string(Game&)> run;
  std::string expected;

  friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }
};

inline std::string check_case_name(const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; }

}  // namespace orlix::bindings::work_testing
