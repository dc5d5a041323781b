#pragma once
// The map reader: one map file, read whole, decoded and checked.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "map_loader/file_error.h"
#include "map_loader/loaded_map.h"

namespace orlix {

// The map of a file's bytes, or the text of the first fault: a decode error,
// a tile value outside 0..3, a core without position or of an unknown team,
// or a team without a core.
std::expected<LoadedMap, FileError> map_from_bytes(std::span<const std::uint8_t> bytes);

// Reads the file at `path` (relative to the working directory) in one go and
// returns map_from_bytes of its bytes; a file that cannot be read gives the
// operating system's error.
std::expected<LoadedMap, FileError> load_map(const std::string& path);

}  // namespace orlix
