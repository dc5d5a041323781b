// Linked into the rules test suites: every change that goes through the
// primitives of Game is followed by a full check of its invariants, so a rule
// that leaves the indexes out of step fails the test that ran it.

#include <gtest/gtest.h>

#include "game/invariants.h"

namespace {

class InvariantHook : public ::testing::Environment {
 public:
  void SetUp() override { orlix::Game::set_change_hook(&orlix::check_invariants); }
  void TearDown() override { orlix::Game::set_change_hook(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const kInvariantHook =
    ::testing::AddGlobalTestEnvironment(new InvariantHook);

}  // namespace
