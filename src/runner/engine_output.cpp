/*
 * Writes text to the C output streams, flushing after each write, and can end the process after a
 * last line.
 */
#include "runner/engine_output.h"

#include <unistd.h>

#include <cstdio>

namespace orlix::runner {

namespace {

void write_to(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void write_stdout(std::string_view text) { write_to(stdout, text); }
void write_stderr(std::string_view text) { write_to(stderr, text); }

void exit_with_line(std::string_view line, int code) {
  write_stderr(line);
  // _exit skips the C library's flushing at exit, so buffered output must go out here.
  std::fflush(stdout);
  _exit(code);
}

}  // namespace orlix::runner
