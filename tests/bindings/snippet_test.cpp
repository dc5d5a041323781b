/*
 * Runs each table case in the interpreter its parameter selects and, on a mismatch, prints the
 * snippet with the expected and the actual outcome.
 */
#include "snippet_test.h"

namespace orlix::testing::py {

std::string snippet_case_name(const ::testing::TestParamInfo<std::tuple<SnippetCase, Where>>& info) {
  // Gives names such as RadiusEdge_Main and RadiusEdge_Sub; googletest needs them unique within
  // one instantiation.
  return std::get<0>(info.param).name + (std::get<1>(info.param) == Where::Main ? "_Main" : "_Sub");
}

TEST_P(SnippetTest, GivesTheExpectedOutcome) {
  const auto& [snippet_case, where] = GetParam();
  const Outcome outcome = run_case(snippet_case, where);
  EXPECT_TRUE(meets(outcome, snippet_case.expect))
      << "snippet: " << snippet_case.snippet << "\n  expected " << describe(snippet_case.expect) << "\n  got      "
      << describe(outcome);
}

}  // namespace orlix::testing::py
