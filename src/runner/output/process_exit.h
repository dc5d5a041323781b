#pragma once
// Ending the host process when a bot cannot be played: the engine's buffered
// standard output is flushed, nothing of Python's shutdown runs (no exit
// handlers, no flush of Python's own streams).

namespace orlix::runner {

// Flushes the C standard output and ends the process with `exit_code`. Safe
// from any thread: when another thread is stuck holding the output's lock
// (in a write to a full pipe), the flush is given up after about 100 ms.
[[noreturn]] void end_engine_process(int exit_code);

}  // namespace orlix::runner
