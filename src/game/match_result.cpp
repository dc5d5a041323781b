/*
 * Settles a match from the current state of the game: first by which teams still own a core, then
 * by a table of per-team figures walked from top to bottom. Each row pairs the condition name to
 * report with a function that reads one figure, so the comparing loop needs no knowledge of the
 * figures. Only the final fallback changes the game, by advancing its generator.
 */
#include "game/match_result.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>

namespace orlix {

namespace {

std::int32_t live_harvesters(const Game& game, Team team) {
  return static_cast<std::int32_t>(std::count_if(
      game.harvesters().begin(), game.harvesters().end(),
      [&](std::uint32_t id) { return game.entity_on_team(id, team); }));
}

struct TieBreak {
  const char* condition;
  std::int32_t (*value)(const Game&, Team);
};

// Compared in this order; the first that differs decides.
constexpr std::array<TieBreak, 5> kTieBreaks{{
    {"axionite_collected",
     [](const Game& g, Team t) { return g.team_resources(t).axionite_collected; }},
    {"titanium_collected",
     [](const Game& g, Team t) { return g.team_resources(t).titanium_collected; }},
    {"harvesters", live_harvesters},
    {"axionite_stored", [](const Game& g, Team t) { return g.team_resources(t).axionite; }},
    {"titanium_stored", [](const Game& g, Team t) { return g.team_resources(t).titanium; }},
}};

}  // namespace

std::vector<Team> teams_with_core(const Game& game) {
  // Indexed by team, so several cores of one team count once and the order of the result does not
  // depend on the order of the entities.
  std::array<bool, 2> owns_core{};
  for (const auto& [id, entity] : game.entities()) {
    if (const Core* core = std::get_if<Core>(&entity)) owns_core[team_index(core->common.team)] = true;
  }
  std::vector<Team> teams;
  for (Team team : {Team::A, Team::B}) {
    if (owns_core[team_index(team)]) teams.push_back(team);
  }
  return teams;
}

GameResult game_result(Game& game) {
  const std::vector<Team> alive = teams_with_core(game);
  if (alive.size() == 1) {
    return {alive.front(), game.resigned_team ? "resigned" : "core_destroyed"};
  }
  // With two teams alive, round 1999 is still a timeout and round 2000 goes on to the tie-breaks.
  // With no team alive the tie-breaks decide in any round.
  if (alive.size() == 2 && game.round < kRoundLimit) return {std::nullopt, "timeout"};

  for (const TieBreak& tie_break : kTieBreaks) {
    const std::int32_t a = tie_break.value(game, Team::A);
    const std::int32_t b = tie_break.value(game, Team::B);
    if (a != b) return {a > b ? Team::A : Team::B, tie_break.condition};
  }
  const bool top_bit_set = (game.rng.next_u32() >> 31) != 0;
  return {top_bit_set ? Team::A : Team::B, "coinflip"};
}

}  // namespace orlix
