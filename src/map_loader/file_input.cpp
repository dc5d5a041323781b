#include "map_loader/file_input.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlix {
namespace {

// Closes the descriptor on every way out.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::expected<std::vector<std::uint8_t>, FileError> read_whole_file(const std::string& path) {
  if (auto error = check_path(path)) return std::unexpected(std::move(*error));
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.fd() < 0) return std::unexpected(os_error(errno));

  // The size is only a hint (the file may change while it is read); one byte
  // more lets the read that finds the end fit without growing.
  struct stat info {};
  std::size_t guess = 4096;
  if (::fstat(file.fd(), &info) == 0 && info.st_size > 0) {
    guess = static_cast<std::size_t>(info.st_size) + 1;
  }
  std::vector<std::uint8_t> bytes(guess);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got = ::read(file.fd(), bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(os_error(errno));
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace orlix
