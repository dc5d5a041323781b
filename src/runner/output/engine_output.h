#pragma once
// The engine's own lines: straight to the process's standard output or
// standard error (never through an interpreter's sys.stdout or sys.stderr),
// each flushed at once so that they keep their order with the bots' output.

#include <string_view>

namespace orlix::runner {

void write_stdout(std::string_view text);
// Unbuffered, retrying short writes; safe from any thread (the watchdog's
// watcher writes its last line with it).
void write_stderr(std::string_view text);

// Writes `line` to standard error, flushes the engine's standard output and
// ends the process with `code` at once: no exit handler and nothing of
// Python's shutdown runs.
[[noreturn]] void exit_with_line(std::string_view line, int code);

}  // namespace orlix::runner
