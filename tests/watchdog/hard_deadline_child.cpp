// The child process of the hard-deadline test: a bot in a unit
// sub-interpreter is stuck past its hard deadline, and the watchdog must end
// this process. Usage: watchdog_hard_deadline_child <team 0|1> <sleep|c_call|other_thread>
// In `other_thread` the guarded bot only sleeps, while a thread of another
// bot interpreter (unit 8, of the other team) takes the GIL and keeps it in
// one long C call. Exit 3 means the bot came back, which it must not.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "python_harness.h"
#include "runner/python/python_text.h"
#include "runner/watchdog/watchdog.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int team = std::strcmp(argv[1], "1") == 0 ? 1 : 0;
  const std::string mode = argv[2];
  namespace py = orlix::testing::py;
  py::ensure_python();
  std::optional<py::SubInterpreter> other;
  if (mode == "other_thread") {
    other.emplace();
    orlix::runner::watch_bot_interpreter(other->state(), 1 - team, "unit 8");
    auto started = orlix::runner::run_script_in_main(
        "import threading, time\n"
        "def hold():\n"
        "    time.sleep(0.2)\n"
        "    sum(range(10**13))\n"
        "threading.Thread(target=hold, daemon=True).start()\n");
    if (!started) return 4;
  }
  py::SubInterpreter sub;
  // Buffered (stdout is a pipe): it reaches the parent only if the exit
  // flushes the engine's standard output.
  std::printf("engine output before the stall\n");

  orlix::runner::Watchdog watchdog(sub.state(), team, "unit 7");
  orlix::runner::watchdog_arm(watchdog, 0.02);  // hard deadline after 1 s
  // Blocked in a sleep the SystemExit cannot cut short, or in one C call
  // that never lets go of the GIL.
  const char* stall = mode == "sleep"          ? "import time\ntime.sleep(60)\n"
                      : mode == "other_thread" ? "import time\ntime.sleep(0.5)\n"
                                               : "sum(range(10**13))\n";
  auto ran = orlix::runner::run_script_in_main(stall);
  (void)ran;
  return 3;
}
