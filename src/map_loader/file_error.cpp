/*
 * Joins the strerror text and the number, so code 2 ends in "(os error 2)".
 */
#include "map_loader/file_error.h"

#include <cstring>

namespace orlix {

FileError os_error(int code) {
  return FileError{std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"};
}

}  // namespace orlix
