#pragma once
// The economy of a round: every building with something to give may pass one
// stack to one of its output targets.

#include <climits>
#include <cstddef>
#include <cstdint>

#include "game/game.h"

namespace orlix {

// Priority of an edge that is its source's only target and its sink's only
// source; such one-to-one links always go first.
inline constexpr std::int32_t kExclusivePriority = INT32_MAX;

// What one stack of titanium or refined axionite credits at a core.
inline constexpr std::int32_t kStackValue = 10;

// The exclusive priority when the source has exactly one output target that
// holds a building and the sink exactly one source pointing at it; otherwise
// minus the round in which the edge last carried a stack (0 if it never did),
// so the edge that waited longest wins.
std::int32_t edge_priority(const Edge& edge, std::int32_t source_out_degree,
                           std::size_t sink_source_count,
                           const decltype(Game::last_moved)& last_moved);

// Moves the stacks of one round, credits the cores, updates last_moved and
// records the moves as one ResourceMoves event (none when nothing moved). Draws
// one random fraction per queued edge, in queue order.
void distribute_resources(Game& game);

}  // namespace orlix
