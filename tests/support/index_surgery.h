#pragma once
// Write access to the indexes that Game keeps private, for tests that build a
// broken state on purpose to reach a fault path; and a pause of the invariant
// hook while such a state stands.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/game.h"

namespace orlix {

class IndexSurgery {
 public:
  static std::unordered_map<std::uint32_t, Entity>& entities(Game& game) { return game.entities_; }
  static std::vector<std::uint32_t>& unit_order(Game& game) { return game.unit_order_; }
  static std::vector<std::uint32_t>& harvesters(Game& game) { return game.harvesters_; }
  static std::array<std::int32_t, 2>& unit_counts(Game& game) { return game.unit_counts_; }
  static Game::ChangeHook hook() { return Game::change_hook_; }
};

namespace testing {

// Turns the change hook off for its lifetime.
class HookPause {
 public:
  HookPause() : saved_(IndexSurgery::hook()) { Game::set_change_hook(nullptr); }
  HookPause(const HookPause&) = delete;
  HookPause& operator=(const HookPause&) = delete;
  ~HookPause() { Game::set_change_hook(saved_); }

 private:
  Game::ChangeHook saved_;
};

}  // namespace testing
}  // namespace orlix
