#pragma once
// Snippet cases for Controller actions: like SnippetTest, each case runs in
// the main interpreter and in a new unit sub-interpreter, and the game is
// then read back. The events the snippet added to the current turn are
// compared with the case's list, and a snippet that ends in an error without
// recording anything must leave the game exactly as it was.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "python_harness.h"
#include "support/event_text.h"
#include "support/state_digest.h"

namespace orlix::testing::py {

struct ActionCase {
  std::string name;
  SceneBuilder scene;
  std::string snippet;
  Expect expect;
  std::vector<std::string> events;  // added to the current turn, in order
  std::function<void(const Game&)> after = {};  // further checks of the game afterwards

  friend void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }
};

// What a refused action must leave alone, beyond the digest.
struct MatchOutcomeState {
  StateDigest digest;
  std::optional<Team> resigned_team;
  std::optional<std::string> resign_message;

  friend bool operator==(const MatchOutcomeState&, const MatchOutcomeState&) = default;
};
inline MatchOutcomeState outcome_state_of(const Game& game) {
  return {digest_of(game), game.resigned_team, game.resign_message};
}

inline std::vector<std::string> events_since(const Game& game, std::size_t from) {
  const auto& events = game.recorder.turns().back();
  return event_texts({events.begin() + static_cast<std::ptrdiff_t>(from), events.end()});
}

// Runs the snippet against the scene's Controllers; `after` may inspect the
// game once every interpreter object is gone.
inline Outcome run_on_scene(const SceneBuilder& build, const std::string& snippet, Where where,
                            const std::function<void(const Game&)>& after) {
  ensure_python();
  Scene scene = build();
  const GameHandle game(std::move(scene.game));
  Outcome outcome;
  {
    std::optional<SubInterpreter> sub;
    if (where == Where::Sub) {
      sub.emplace();
      prepare_interpreter();
    }
    PyRef globals = snippet_globals(scene, game);
    outcome = run_snippet(snippet, globals.get());
    PyDict_Clear(globals.get());
  }
  after(*game.read());
  return outcome;
}

class ActionSnippetTest : public ::testing::TestWithParam<std::tuple<ActionCase, Where>> {};

inline void run_action_case(const ActionCase& c, Where where) {
  std::optional<MatchOutcomeState> before;
  std::size_t events_before = 0;
  const SceneBuilder recorded_scene = [&] {
    Scene scene = c.scene();
    before = outcome_state_of(scene.game);
    events_before = scene.game.recorder.turns().back().size();
    return scene;
  };
  const Outcome outcome = run_on_scene(recorded_scene, c.snippet, where, [&](const Game& game) {
    EXPECT_EQ(events_since(game, events_before), c.events);
    if (c.expect.raises && c.events.empty()) {
      EXPECT_TRUE(outcome_state_of(game) == *before) << "a refused action changed the game";
    }
    if (c.after) c.after(game);
  });
  EXPECT_TRUE(meets(outcome, c.expect)) << "expected " << describe(c.expect) << ", got " << describe(outcome);
}

inline std::string action_case_name(const ::testing::TestParamInfo<std::tuple<ActionCase, Where>>& info) {
  return std::get<0>(info.param).name + (std::get<1>(info.param) == Where::Main ? "_Main" : "_Sub");
}

}  // namespace orlix::testing::py

// Used inside namespace orlix::testing::py: the cases run in the main
// interpreter and in a sub-interpreter (the test itself is in
// action_snippet_test.cpp).
#define ORLIX_ACTION_CASES(prefix, cases)                                                                    \
  INSTANTIATE_TEST_SUITE_P(prefix, ActionSnippetTest,                                                      \
                           ::testing::Combine(::testing::ValuesIn(cases),                                  \
                                              ::testing::Values(::orlix::testing::py::Where::Main,         \
                                                                ::orlix::testing::py::Where::Sub)),        \
                           ::orlix::testing::py::action_case_name)
