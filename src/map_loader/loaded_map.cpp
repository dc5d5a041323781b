/*
 * Turns the raw integers of a decoded map into engine values and stops at the first bad one.
 * convert_map fills one LoadedMap through two helpers, rows before cores, and only then looks for
 * a core of each team. A failure returns the error alone, so a half-filled map is never handed
 * out.
 */
#include "map_loader/loaded_map.h"

#include <string>

namespace orlix {
namespace {

FileResult<void> convert_rows(const std::vector<TileRowMessage>& rows,
                              std::vector<EnvironmentRow>& tiles) {
  tiles.reserve(rows.size());
  for (const TileRowMessage& row : rows) {
    std::vector<Environment>& out = tiles.emplace_back();
    out.reserve(row.tiles.size());
    for (std::int32_t value : row.tiles) {
      // The range check has to come before the cast: Environment names only 0 to 3, so a 4 would
      // otherwise become a value without a name.
      if (value < 0 || value > 3) {
        return file_failure(FileError{"unknown environment value: " + std::to_string(value)});
      }
      out.push_back(static_cast<Environment>(value));
    }
  }
  return {};
}

FileResult<void> convert_cores(const std::vector<CorePositionMessage>& cores,
                               std::vector<MapCore>& out) {
  out.reserve(cores.size());
  for (const CorePositionMessage& core : cores) {
    if (!core.position) return file_failure(FileError{"core missing position"});
    // A core whose message gave no team still holds the default 0 and passes as team A.
    if (core.team != 0 && core.team != 1) {
      return file_failure(FileError{"unknown team value: " + std::to_string(core.team)});
    }
    out.push_back(MapCore{core.position->x, core.position->y, static_cast<Team>(core.team)});
  }
  return {};
}

bool has_core_of(const std::vector<MapCore>& cores, Team team) {
  for (const MapCore& core : cores) {
    if (core.team == team) return true;
  }
  return false;
}

}  // namespace

FileResult<LoadedMap> convert_map(const MapMessage& message) {
  LoadedMap map;
  if (auto rows = convert_rows(message.rows, map.tiles); !rows) return file_failure(rows.error());
  if (auto cores = convert_cores(message.cores, map.cores); !cores) {
    return file_failure(cores.error());
  }
  if (!has_core_of(map.cores, Team::A) || !has_core_of(map.cores, Team::B)) {
    return file_failure(FileError{"map must have a core for each team"});
  }
  return map;
}

}  // namespace orlix
