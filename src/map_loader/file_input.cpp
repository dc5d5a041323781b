#include "map_loader/file_input.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "wire/file_open.h"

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

// The first block; each later step adds as much as has been read so far, so
// the block is never more than twice what the file has actually delivered.
constexpr std::size_t kFirstBlock = 64 * 1024;

}  // namespace

FileResult<FileBytes> read_whole_file(const std::string& path) {
  if (auto checked = check_path(path); !checked) return file_failure(std::move(checked.error()));
  // Only a regular file: a FIFO would block, and a device such as
  // /dev/zero never ends.
  auto opened = open_file(path, O_RDONLY, 0, AcceptedFiles::Regular);
  if (!opened) return file_failure(std::move(opened.error()));
  FileHandle file(*opened);

  // The size that fstat reports is not trusted: a sparse or growing file can
  // claim far more than it holds, or than memory can take. The block grows
  // with realloc, which neither clears nor (for large blocks) copies, so
  // memory in use follows the bytes read.
  FileBytes out;
  std::size_t capacity = 0;
  for (;;) {
    if (out.size_ == capacity) {
      const std::size_t grown = capacity == 0 ? kFirstBlock : capacity * 2;
      if (grown < capacity) return file_failure(os_error(ENOMEM));
      void* block = std::realloc(out.data_.get(), grown);
      if (block == nullptr) return file_failure(os_error(ENOMEM));
      out.data_.release();
      out.data_.reset(static_cast<std::uint8_t*>(block));
      capacity = grown;
    }
    const ssize_t got = ::read(file.fd(), out.data_.get() + out.size_, capacity - out.size_);
    if (got < 0) {
      if (errno == EINTR) continue;
      return file_failure(os_error(errno));
    }
    if (got == 0) break;
    out.size_ += static_cast<std::size_t>(got);
  }
  return out;
}

}  // namespace orlix
