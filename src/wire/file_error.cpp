/*
 * Builds the error text for a failed system call and refuses paths that a C string would cut
 * short.
 */
#include "wire/file_error.h"

#include <cstring>

namespace orlix {

FileError os_error(int code) {
  return FileError{std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"};
}

FileResult<void> check_path(const std::string& path) {
  if (path.find('\0') == std::string::npos) return {};
  return file_failure(FileError{"path contains a NUL byte"});
}

}  // namespace orlix
