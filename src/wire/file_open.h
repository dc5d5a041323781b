#pragma once
// Opening the map file and the replay file so that neither can block.
// open() of a FIFO waits for the other end to be opened, which may never
// happen (for the replay, only after the whole match has been played).
// Special files are refused before they are opened, and once more on the
// open descriptor in case the path changed in between; the open itself
// cannot block.

#include <sys/types.h>

#include <string>

#include "wire/file_error.h"

namespace orlix {

enum class AcceptedFiles {
  Regular,
  // Also "/dev/null" and terminals as the replay; a FIFO, a socket or a
  // block device never.
  RegularOrCharacterDevice,
};

// An open descriptor for `path` (open(2) `flags` and `mode`, always
// close-on-exec, blocking again once open), or the error: the operating
// system's, "Is a directory (os error 21)" for a folder, or "not a regular
// file" for any other kind that `accepted` leaves out. The caller closes the
// descriptor.
FileResult<int> open_file(const std::string& path, int flags, mode_t mode, AcceptedFiles accepted);

}  // namespace orlix
