#pragma once
// The one error of the map and replay files: a file that could not be read,
// decoded, checked or written. The text is what the host sees after
// "failed to load map {}: " or "failed to write replay {}: ".

#include <expected>
#include <string>

namespace orlix {

struct FileError {
  std::string text;

  friend bool operator==(const FileError&, const FileError&) = default;
};

// How the map reader and the replay writer return a value or their error.
template <typename T>
using FileResult = std::expected<T, FileError>;

// An error of the operating system, in the form the host expects:
// "No such file or directory (os error 2)".
FileError os_error(int code);

// A path with a NUL byte inside cannot be handed to the operating system
// without being cut short at that byte, which would name another file; such a
// path is refused instead.
FileResult<void> check_path(const std::string& path);

}  // namespace orlix
