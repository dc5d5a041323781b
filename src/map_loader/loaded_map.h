#pragma once
// What the map reader hands to the game state: the tile rows and the cores of
// a map file, checked.

#include <vector>

#include "game_map/environment_row.h"
#include "game_map/values.h"
#include "wire/file_error.h"
#include "map_loader/map_message.h"

namespace orlix {

struct LoadedMap {
  // Row y = 0 first, each row x = 0 first. Rows keep their own lengths; the
  // game state decides what to do with uneven ones.
  std::vector<EnvironmentRow> tiles;
  std::vector<MapCore> cores;  // in file order

  friend bool operator==(const LoadedMap&, const LoadedMap&) = default;
};

// Checks a decoded map and converts it: the rows first, then the cores one by
// one, then that both teams have a core. Returns the first fault found.
FileResult<LoadedMap> convert_map(const MapMessage& message);

}  // namespace orlix
