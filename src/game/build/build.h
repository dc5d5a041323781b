#pragma once
// Bringing new entities into a match: the twelve builds of a builder bot, the
// spawning of a builder bot by a core, and marker placement.
//
// The Controller has checked everything a bot could get wrong (kind, cooldown,
// range, what stands on the tile, the unit cap, the price); these operations
// charge unconditionally and meet a broken precondition only as an internal
// fault. Each build and spawn returns the id of the new entity.

#include <cstdint>

#include "game/game.h"
#include "game_map/values.h"

namespace orlix {

// ---- Builds: a marker on the tile is destroyed first; a builder bot standing
// there stays ----
std::uint32_t build_road(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y);
std::uint32_t build_barrier(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y);
std::uint32_t build_foundry(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y);
std::uint32_t build_launcher(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y);
// The ore comes from the ground: titanium ore, or raw axionite on axionite ore.
std::uint32_t build_harvester(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y);

std::uint32_t build_conveyor(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                             Direction direction);
std::uint32_t build_splitter(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                             Direction direction);
std::uint32_t build_armoured_conveyor(Game& game, std::uint32_t builder_id, std::int32_t x,
                                      std::int32_t y, Direction direction);
std::uint32_t build_gunner(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                           Direction direction);
std::uint32_t build_sentinel(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                             Direction direction);
std::uint32_t build_breach(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                           Direction direction);

// A bridge at (x, y) that sends to (tx, ty).
std::uint32_t build_bridge(Game& game, std::uint32_t builder_id, std::int32_t x, std::int32_t y,
                           std::int32_t tx, std::int32_t ty);

// ---- Spawning ----
// A builder bot of the core's team on (x, y); the tile's building is left as
// it is. The core's action cooldown becomes 1. Records the new bot's
// EntitySnapshot, then the core's ActionCooldown.
std::uint32_t spawn_builder_bot(Game& game, std::uint32_t core_id, std::int32_t x, std::int32_t y);

// ---- Markers ----
// Rewrites the team's marker on the tile (same id, same hp) or places a new
// one on an empty tile. Free, no cost scale, no cooldown.
void set_marker(Game& game, Team team, std::int32_t x, std::int32_t y, std::uint32_t value);

}  // namespace orlix
