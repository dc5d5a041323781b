#pragma once
// Driving the end of a round the way the runner does, and reading back the
// moves it recorded.

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <variant>
#include <vector>

#include "game/distribute/distribute.h"
#include "game/end_of_round.h"
#include "game/game.h"

namespace orlix {

// Readable failure output for positions and moves.
inline void PrintTo(const Pos& pos, std::ostream* out) { *out << "(" << pos.x << ", " << pos.y << ")"; }
inline void PrintTo(const ResourceMove& move, std::ostream* out) {
  PrintTo(move.source, out);
  *out << " -> ";
  PrintTo(move.sink, out);
  *out << " #" << move.stack_id;
}

}  // namespace orlix

namespace orlix::testing {

// Distribution, cooldowns, round counter, then the next round's turn.
inline void play_round(Game& game) {
  distribute_resources(game);
  end_round_cooldowns(game);
  ++game.round;
  game.recorder.new_turn();
}

// The ResourceMoves events recorded in one turn.
inline std::vector<std::vector<ResourceMove>> move_events(const Game& game, std::size_t turn) {
  std::vector<std::vector<ResourceMove>> found;
  for (const RecorderEvent& event : game.recorder.turns().at(turn)) {
    if (const auto* moves = std::get_if<event::ResourceMoves>(&event)) found.push_back(moves->moves);
  }
  return found;
}

// The moves of the turn; empty when it recorded none. At most one
// ResourceMoves event may stand in a turn.
inline std::vector<ResourceMove> moves_in(const Game& game, std::size_t turn) {
  const auto events = move_events(game, turn);
  if (events.size() > 1) throw std::logic_error("more than one ResourceMoves event in a turn");
  return events.empty() ? std::vector<ResourceMove>{} : events.front();
}

}  // namespace orlix::testing
