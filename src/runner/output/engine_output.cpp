/*
 * Writes the engine's lines: standard output through its C buffer with a flush, standard error
 * directly to the descriptor.
 */
#include "runner/output/engine_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runner/output/process_exit.h"

namespace orlix::runner {

void write_stdout(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void write_stderr(std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written < 0) {
      // A signal interrupted the write before any byte went out, so it is repeated; other errors
      // drop the rest of the text.
      if (errno == EINTR) continue;
      return;
    }
    // After 4 of 10 bytes, the next write starts at the fifth with 6 left.
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

void exit_with_line(std::string_view line, int code) {
  write_stderr(line);
  end_engine_process(code);
}

}  // namespace orlix::runner
