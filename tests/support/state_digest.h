#pragma once
// A comparable summary of a game state, for tests that check that a call
// changed nothing (or exactly one thing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "game/game.h"
#include "support/fault_text.h"

namespace orlix::testing {

struct StateDigest {
  std::vector<std::pair<std::optional<std::uint32_t>, std::optional<std::uint32_t>>> tiles;
  std::vector<std::tuple<std::uint32_t, EntityKind, Pos, std::int32_t>> entities;  // id order
  std::vector<std::uint32_t> unit_order;
  std::vector<std::uint32_t> harvesters;
  std::array<TeamResources, 2> resources;
  std::int32_t next_id = 0;
  std::size_t events = 0;  // in all turns

  friend bool operator==(const StateDigest&, const StateDigest&) = default;
};

inline StateDigest digest_of(const Game& game) {
  StateDigest digest;
  for (const Tile& tile : game.game_map.tiles())
    digest.tiles.emplace_back(tile.building, tile.builder_bot);
  for (const auto& [id, entity] : game.entities()) {
    digest.entities.emplace_back(id, entity_kind(entity), entity_common(entity).pos(),
                                 entity_common(entity).hp);
  }
  std::sort(digest.entities.begin(), digest.entities.end());
  digest.unit_order = game.unit_order();
  digest.harvesters = game.harvesters();
  digest.resources = game.all_team_resources();
  digest.next_id = game.next_id;
  for (const auto& turn : game.recorder.turns()) digest.events += turn.size();
  return digest;
}

// Expects `call` to fault with `text` and to leave the game as it was.
template <typename Call>
void expect_clean_fault(const Game& game, const std::string& text, Call&& call) {
  const StateDigest before = digest_of(game);
  EXPECT_EQ(fault_text(std::forward<Call>(call)), text);
  EXPECT_TRUE(digest_of(game) == before) << "changed by the fault " << text;
}

}  // namespace orlix::testing
