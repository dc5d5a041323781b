#pragma once
// The one error of the map and replay files: a file that could not be read,
// decoded, checked or written. The text is what the host sees after
// "failed to load map {}: " or "failed to write replay {}: ".

#include <optional>
#include <string>
#include <utility>
#include <variant>
#if __has_include(<expected>)
#include <expected>
#endif

namespace orlix {

struct FileError {
  std::string text;

  friend bool operator==(const FileError&, const FileError&) = default;
};

// How the map reader and the replay writer return a value or their error:
// std::expected<T, FileError>, and file_failure(error) for the error.
#if defined(__cpp_lib_expected)
template <typename T>
using FileResult = std::expected<T, FileError>;
inline std::unexpected<FileError> file_failure(FileError error) {
  return std::unexpected(std::move(error));
}
#else
// Clang 14, which the fuzz build needs for libFuzzer, cannot compile the
// std::expected of libstdc++ 12 (it lacks conditionally trivial special
// members). There the map reader builds on this stand-in, which has the
// members of std::expected that the reader uses.
struct FileFailure {
  FileError error;
};
inline FileFailure file_failure(FileError error) { return {std::move(error)}; }

template <typename T>
class FileResult {
 public:
  FileResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  FileResult(FileFailure failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}
  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return std::get<0>(state_); }
  const T& operator*() const { return std::get<0>(state_); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  FileError& error() { return std::get<1>(state_); }
  const FileError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, FileError> state_;
};

template <>
class FileResult<void> {
 public:
  FileResult() = default;
  FileResult(FileFailure failure) : error_(std::move(failure.error)) {}
  bool has_value() const { return !error_; }
  explicit operator bool() const { return has_value(); }
  FileError& error() { return *error_; }
  const FileError& error() const { return *error_; }

 private:
  std::optional<FileError> error_;
};
#endif

// An error of the operating system, in the form the host expects:
// "No such file or directory (os error 2)".
FileError os_error(int code);

// A path with a NUL byte inside cannot be handed to the operating system
// without being cut short at that byte, which would name another file; such a
// path is refused instead.
FileResult<void> check_path(const std::string& path);

}  // namespace orlix
