#pragma once
// The one error of the map and replay files: a file that could not be read,
// decoded, checked or written. The text is what the host sees after
// "failed to load map {}: " or "failed to write replay {}: ".

#include <string>

namespace orlix {

struct FileError {
  std::string text;

  friend bool operator==(const FileError&, const FileError&) = default;
};

// An error of the operating system, in the form the host expects:
// "No such file or directory (os error 2)".
FileError os_error(int code);

}  // namespace orlix
