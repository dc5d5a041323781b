#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "map_loader/file_error.h"

namespace orlix {

// All bytes of the file at `path`, or the operating system's error.
std::expected<std::vector<std::uint8_t>, FileError> read_whole_file(const std::string& path);

}  // namespace orlix
