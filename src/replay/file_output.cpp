#include "replay/file_output.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "wire/file_open.h"

namespace orlix {
namespace {

// What a failed mkdir of `path` with `error` comes to: 0 when a folder is
// there after all (made by someone else in the meantime, or on a file system
// that reports EROFS or EACCES before EEXIST); ENOTDIR when a file is in the
// way, as open() would say of a path below it; for EEXIST with nothing to
// look at (a dangling link) the error of looking; else `error`.
int mkdir_failure(const std::string& path, int error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return error == EEXIST ? errno : error;
  if (S_ISDIR(info.st_mode)) return 0;
  return error == EEXIST ? ENOTDIR : error;
}

// mkdir -p: tries the folder itself first and walks up only when a folder
// above it is missing. Returns 0 or the errno of the failure.
int create_folders(const std::filesystem::path& folder) {
  if (folder.empty()) return 0;
  const std::string name = folder.string();
  if (::mkdir(name.c_str(), 0777) == 0) return 0;
  int error = errno;
  if (error == ENOENT && folder.has_parent_path() && folder.parent_path() != folder) {
    if (const int above = create_folders(folder.parent_path())) return above;
    if (::mkdir(name.c_str(), 0777) == 0) return 0;
    error = errno;
  }
  return mkdir_failure(name, error);
}

}  // namespace

FileResult<void> create_parent_folders(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return {};
  if (const int error = create_folders(parent)) return file_failure(os_error(error));
  return {};
}

FileResult<OutputFile> OutputFile::create(const std::string& path) {
  // A character device such as /dev/null takes the replay; a FIFO would
  // block until something reads it.
  auto fd = open_file(path, O_WRONLY | O_CREAT | O_TRUNC, 0666, AcceptedFiles::RegularOrCharacterDevice);
  if (!fd) return file_failure(std::move(fd.error()));
  return OutputFile(*fd);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

FileResult<void> OutputFile::write(std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      return file_failure(os_error(errno));
    }
    written += static_cast<std::size_t>(put);
  }
  return {};
}

FileResult<void> OutputFile::close() {
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return file_failure(os_error(errno));
  return {};
}

}  // namespace orlix
