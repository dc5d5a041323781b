#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "wire/file_error.h"

namespace orlix {

// Creates the folder part of `path`, outer folders first, when it is not
// empty; folders that exist already are no error.
FileResult<void> create_parent_folders(const std::string& path);

// A file open for writing, closed when dropped. There is no temporary file:
// a write that fails part way leaves a shortened file.
class OutputFile {
 public:
  // Creates or truncates the file at `path`.
  static FileResult<OutputFile> create(const std::string& path);

  OutputFile(OutputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  ~OutputFile();

  // Writes all of `bytes`.
  FileResult<void> write(std::span<const std::uint8_t> bytes);
  // Closes the file; some file systems report a failed write only here, and
  // it must not pass as success.
  FileResult<void> close();

 private:
  explicit OutputFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace orlix
