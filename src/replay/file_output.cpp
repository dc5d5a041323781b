#include "replay/file_output.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace orlix {
namespace {

bool is_folder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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
  // Also covers a folder made by someone else in the meantime.
  return is_folder(name) ? 0 : error;
}

}  // namespace

FileResult<void> create_parent_folders(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return {};
  if (const int error = create_folders(parent)) return file_failure(os_error(error));
  return {};
}

FileResult<OutputFile> OutputFile::create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return file_failure(os_error(errno));
  return OutputFile(fd);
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
