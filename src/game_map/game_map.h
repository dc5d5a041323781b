#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <vector>

#include "game_map/tile.h"
#include "game_map/values.h"

namespace orlix {

// The tile grid, stored row by row (index y * width + x).
class GameMap {
 public:
  // ---- Construction ----
  GameMap() = default;
  GameMap(std::int32_t width, std::int32_t height, std::vector<Tile> tiles)
      : width_(width), height_(height), tiles_(std::move(tiles)) {
    assert(tiles_.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  }

  // ---- Geometry ----
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  bool in_bounds(Pos pos) const { return in_bounds(pos.x, pos.y); }
  bool in_bounds(std::int32_t x, std::int32_t y) const {
    return x >= 0 && x < width_ && y >= 0 && y < height_;
  }
  // The position one step from `pos` in `direction` when it lies on the grid.
  // Computed in 64 bits: `pos` may come from outside (a map file, a bot) and
  // sit at the int32 limits.
  std::optional<Pos> neighbour(Pos pos, Direction direction) const {
    const std::int64_t x = std::int64_t{pos.x} + step_of(direction).dx;
    const std::int64_t y = std::int64_t{pos.y} + step_of(direction).dy;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
    return Pos{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
  }

  // ---- Tile access (the caller has checked in_bounds) ----
  Tile& at(Pos pos) { return tiles_[index_of(pos)]; }
  const Tile& at(Pos pos) const { return tiles_[index_of(pos)]; }

  // All tiles, row by row from the top, each row from the left.
  const std::vector<Tile>& tiles() const { return tiles_; }

 private:
  std::size_t index_of(Pos pos) const {
    assert(in_bounds(pos));
    return static_cast<std::size_t>(pos.y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(pos.x);
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<Tile> tiles_;
};

}  // namespace orlix
