/*
 * Ends the process after a bounded attempt to flush standard output.
 */
#include "runner/output/process_exit.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace orlix::runner {

void end_engine_process(int exit_code) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // A plain fflush would wait for the stream's lock; this try returns at once, and holding the
    // lock permits the unlocked flush.
    if (ftrylockfile(stdout) == 0) {
      fflush_unlocked(stdout);
      funlockfile(stdout);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::_exit(exit_code);
}

}  // namespace orlix::runner
