#include "wire/file_open.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlix {
namespace {

// Nothing when a file of this kind may be opened, else the error to report.
FileResult<void> check_kind(mode_t mode, AcceptedFiles accepted) {
  if (S_ISREG(mode)) return {};
  if (S_ISCHR(mode) && accepted == AcceptedFiles::RegularOrCharacterDevice) return {};
  if (S_ISDIR(mode)) return file_failure(os_error(EISDIR));
  return file_failure(FileError{"not a regular file"});
}

}  // namespace

FileResult<int> open_file(const std::string& path, int flags, mode_t mode, AcceptedFiles accepted) {
  // A path that cannot be looked at, or names nothing yet, is left to open()
  // and its own error.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (auto kind = check_kind(info.st_mode, accepted); !kind) return file_failure(std::move(kind.error()));
  }
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) return file_failure(os_error(errno));
  auto refuse = [fd](FileError error) {
    ::close(fd);
    return file_failure(std::move(error));
  };
  if (::fstat(fd, &info) != 0) return refuse(os_error(errno));
  if (auto kind = check_kind(info.st_mode, accepted); !kind) return refuse(std::move(kind.error()));
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return refuse(os_error(errno));
  return fd;
}

}  // namespace orlix
