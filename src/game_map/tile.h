#pragma once

#include <cstdint>
#include <optional>

#include "game_map/values.h"

namespace orlix {

// One grid cell. A tile holds at most one building (a core's id stands on all
// nine tiles of its footprint) and at most one builder bot.
struct Tile {
  std::optional<std::uint32_t> building;
  std::optional<std::uint32_t> builder_bot;
  std::int32_t x = 0;
  std::int32_t y = 0;
  Environment env = Environment::Empty;

  Pos pos() const { return {x, y}; }
};

}  // namespace orlix
