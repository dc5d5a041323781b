// The one test body of every ActionCase table (unit_actions_test.cpp,
// core_actions_test.cpp and the like).

#include "action_snippets.h"

namespace orlix::testing::py {

TEST_P(ActionSnippetTest, GivesTheOutcomeAndEvents) {
  const auto& [action_case, where] = GetParam();
  run_action_case(action_case, where);
}

}  // namespace orlix::testing::py
