#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "map_loader/file_error.h"

namespace orlix {

// Creates the folder part of `path`, outer folders first, when it is not
// empty; folders that exist already are no error.
std::optional<FileError> create_parent_folders(const std::string& path);

// Creates or truncates the file at `path` and writes all of `bytes`. There is
// no temporary file: a write that fails part way leaves a shortened file.
std::optional<FileError> write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace orlix
