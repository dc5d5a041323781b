#pragma once
// The consistency of a game's indexes, checked in full: what the primitives
// of Game keep true after every change.

#include "game/game.h"

namespace orlix {

// Faults with a text that names the first broken invariant:
// - every tile's building names a living building whose footprint covers the
//   tile, and its builder bot a living builder bot standing there;
// - every living entity stands on its tiles (a core on all nine, where a
//   later core that overlaps it may hold a shared tile) under its own id, no
//   id above the last one handed out;
// - the unit order holds exactly the living units, each once, and the
//   harvester list exactly the living harvesters, each once;
// - each team's unit count matches its units in the unit order;
// - the team counters are in range: collected totals not negative, cost
//   scales not negative (tests place entities for free, so a scale may sit
//   below its base of 1000 once they go).
void check_invariants(const Game& game);

}  // namespace orlix
