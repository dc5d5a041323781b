#pragma once
// What the map reader hands to the game state: the tile rows and the cores of
// a map file, checked.

#include <optional>
#include <vector>

#include "game_map/values.h"
#include "map_loader/file_error.h"
#include "map_loader/map_message.h"

namespace orlix {

struct LoadedMap {
  // Row y = 0 first, each row x = 0 first. Rows keep their own lengths; the
  // game state decides what to do with uneven ones.
  std::vector<std::vector<Environment>> tiles;
  std::vector<MapCore> cores;  // in file order

  friend bool operator==(const LoadedMap&, const LoadedMap&) = default;
};

// Checks a decoded map and converts it into `map`, which starts empty: the
// rows first, then the cores one by one, then that both teams have a core.
// Returns the first fault found, if any.
std::optional<FileError> convert_map(const MapMessage& message, LoadedMap& map);

}  // namespace orlix
