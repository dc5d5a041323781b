#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "wire/file_error.h"

namespace orlix {

// The bytes of a file, in one block that grew while it was read.
class FileBytes {
 public:
  FileBytes() = default;
  std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }

 private:
  friend FileResult<FileBytes> read_whole_file(const std::string& path);
  struct Free {
    void operator()(std::uint8_t* block) const { std::free(block); }
  };
  std::unique_ptr<std::uint8_t, Free> data_;
  std::size_t size_ = 0;
};

// All bytes of the file at `path`, or the operating system's error. The
// block grows with what was actually read, never with the size that the file
// reports, and a failed allocation is the error "Cannot allocate memory
// (os error 12)"; nothing is thrown.
FileResult<FileBytes> read_whole_file(const std::string& path);

}  // namespace orlix
