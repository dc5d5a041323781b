#pragma once
// What the tests of the Controller's work share: the game fixtures by their
// short names, and the message of a rule failure ("<no failure>" when the
// work succeeded) for comparing results.

#include <string>
#include <string_view>

#include "game/rule_failure.h"
#include "support/game_fixture.h"

namespace orlix::bindings {

using orlix::testing::entity_as;
using orlix::testing::game_with_turn;
using orlix::testing::open_rows;
using orlix::testing::place;
using orlix::testing::rows_from;

template <typename T>
std::string failure(const RuleResult<T>& result) {
  return std::string(result ? std::string_view("<no failure>") : result.error().message);
}

}  // namespace orlix::bindings
