#pragma once
// Who won the match, and by which condition.

#include <optional>
#include <string>
#include <vector>

#include "game/game.h"

namespace orlix {

inline constexpr std::int32_t kRoundLimit = 2000;

struct GameResult {
  std::optional<Team> winner;  // none only for "timeout"
  std::string win_condition;

  friend bool operator==(const GameResult&, const GameResult&) = default;
};

// The teams, A before B, that own at least one core.
std::vector<Team> teams_with_core(const Game& game);

// One surviving team wins ("resigned" if any team resigned, else
// "core_destroyed"); both alive before the round limit is a "timeout" with no
// winner; otherwise the first differing tie-break decides, the last one a coin
// flip that draws one word from the game's generator.
GameResult game_result(Game& game);

}  // namespace orlix
