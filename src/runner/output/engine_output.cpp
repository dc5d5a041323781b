#include "runner/output/engine_output.h"

#include <cstdio>

#include "runner/output/process_exit.h"

namespace orlix::runner {

void write_stdout(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void write_stderr(std::string_view text) { write_standard_error(text); }

void exit_with_line(std::string_view line, int code) {
  write_standard_error(line);
  end_engine_process(code);
}

}  // namespace orlix::runner
