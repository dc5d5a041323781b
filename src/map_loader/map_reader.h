#pragma once
// The map reader: one map file, read whole, decoded and checked.

#include <cstdint>
#include <span>
#include <string>

#include "map_loader/loaded_map.h"
#include "wire/file_error.h"

namespace orlix {

// The map of a file's bytes, or the text of the first fault: a decode error,
// a tile value outside 0..3, a core without position or of an unknown team,
// or a team without a core.
FileResult<LoadedMap> map_from_bytes(std::span<const std::uint8_t> bytes);

// Reads the file at `path` (relative to the working directory) and returns
// map_from_bytes of its bytes; a file that cannot be read gives the operating
// system's error, and memory that runs out gives "Cannot allocate memory
// (os error 12)". Never throws.
FileResult<LoadedMap> load_map(const std::string& path) noexcept;

}  // namespace orlix
