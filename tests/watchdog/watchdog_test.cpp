// The watchdog: its deadlines as arming sets them, SystemExit delivered into
// a bot that overruns in a sub-interpreter (also when the bot swallows one),
// nothing delivered after disarm, and the hard-deadline exit in a child
// process.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "game/fault.h"
#include "python_harness.h"
#include "runner/bots/trial_load.h"
#include "runner/watchdog/watchdog.h"
#include "support/py_main.h"
#include "support/temp_folder.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child runs
// with the parent's environment.
extern char** environ;

namespace orlix::runner {
namespace {

using namespace std::chrono_literals;
using testing::main_eval;
using testing::main_exec;
namespace py = testing::py;

// ---- Deadlines ----

TEST(WatchdogDeadlines, ArmingSetsSoftAndFiftyTimesFartherHard) {
  py::SubInterpreter sub;
  Watchdog watchdog(sub.state(), 0, "unit 1");
  // Arming reads the clock somewhere between `before` and `after`, so each deadline must lie
  // between those two plus its span. The hard one is 50 * 5 s = 250 s away.
  const auto before = WatchdogClock::now();
  watchdog_arm(watchdog, 5.0);
  const auto after = WatchdogClock::now();
  const auto state = watchdog_state(watchdog);
  ASSERT_TRUE(state.soft_deadline && state.hard_deadline);
  EXPECT_GE(*state.soft_deadline, before + 5s);
  EXPECT_LE(*state.soft_deadline, after + 5s);
  EXPECT_GE(*state.hard_deadline, before + 250s);
  EXPECT_LE(*state.hard_deadline, after + 250s);
  // Exact equality holds only if both deadlines are counted from the same clock reading: 250 - 5 =
  // 245.
  EXPECT_EQ(*state.hard_deadline - *state.soft_deadline, 245s);
  watchdog_shutdown(watchdog);
}

TEST(WatchdogDeadlines, SecondArmingReplacesTheFirst) {
  py::SubInterpreter sub;
  Watchdog watchdog(sub.state(), 1, "unit 2");
  watchdog_arm(watchdog, 100.0);
  const auto before = WatchdogClock::now();
  watchdog_arm(watchdog, 1.0);
  const auto state = watchdog_state(watchdog);
  // The first arming would leave this deadline about 100 s away, so the upper bound shows that it
  // was replaced.
  EXPECT_LE(*state.soft_deadline, WatchdogClock::now() + 1s);
  EXPECT_GE(*state.soft_deadline, before + 1s);
  EXPECT_EQ(*state.hard_deadline - *state.soft_deadline, 49s);
  watchdog_disarm(watchdog);
  const auto disarmed = watchdog_state(watchdog);
  EXPECT_FALSE(disarmed.soft_deadline || disarmed.hard_deadline);
  watchdog_shutdown(watchdog);
}

// The delivery thread is started neither by building a watchdog nor by disarming or shutting it
// down.
TEST(WatchdogDeadlines, DisarmAndShutdownWithoutArmingAreHarmless) {
  py::SubInterpreter sub;
  Watchdog watchdog(sub.state(), 0, "unit 3");
  watchdog_disarm(watchdog);
  auto state = watchdog_state(watchdog);
  EXPECT_FALSE(state.soft_deadline || state.hard_deadline || state.shutdown || state.has_delivery_thread);
  watchdog_shutdown(watchdog);
  state = watchdog_state(watchdog);
  EXPECT_TRUE(state.shutdown);
  EXPECT_FALSE(state.has_delivery_thread);
  watchdog_shutdown(watchdog);  // a second time changes nothing
}

// The hard deadline is 50 times the span, so a span can be unusable although its soft deadline
// would fit: 2e8 s means 1e10 s, more than a signed 64-bit count of nanoseconds can hold (about
// 9.2e9 s). NaN needs care because it compares false with everything. A refused arming must leave
// no deadline behind.
TEST(WatchdogDeadlines, UnusableSpansAreInternalFaults) {
  py::SubInterpreter sub;
  Watchdog watchdog(sub.state(), 0, "unit 4");
  for (double span : {-1.0, -0.0001, std::nan(""), 1e300, std::numeric_limits<double>::infinity(), 2e8}) {
    EXPECT_THROW(watchdog_arm(watchdog, span), InternalFault) << span;
    EXPECT_FALSE(watchdog_state(watchdog).soft_deadline) << span;
  }
  EXPECT_NO_THROW(watchdog_arm(watchdog, 1e6));  // hard deadline 5e7 s away still fits
  watchdog_shutdown(watchdog);
}

// ---- Delivery ----

// Runs `code` in the current interpreter's __main__ and returns how it ended
// and how long it took.
struct Timed {
  // Empty when the code ran to its end, otherwise text such as "raised SystemExit: ", with nothing
  // after the colon if the exception has no message.
  std::string outcome;
  std::chrono::duration<double> took;
};
Timed timed_exec(const std::string& code) {
  const auto start = WatchdogClock::now();
  std::string outcome = main_exec(code);
  return {outcome, WatchdogClock::now() - start};
}

// Gives each test a fresh sub-interpreter with a watchdog on it. With kSpan the hard deadline is
// 50 * 0.25 = 12.5 s away, so a test that fails to stop its bot may end the whole process.
class Overrun : public ::testing::Test {
 protected:
  static constexpr double kSpan = 0.25;
  // 2 * 0.25 + 0.02 = 0.52 s, the longest an overrunning bot may take to be stopped.
  static constexpr auto kBound = std::chrono::duration<double>(2 * kSpan + 0.020);

  // Runs even after a failed ASSERT and before the members are destroyed, so the watchdog is shut
  // down while its interpreter still exists. A test may already have shut it down; a second call
  // changes nothing.
  void TearDown() override { watchdog_shutdown(watchdog_); }

  // Must stay above watchdog_, which is built from its state and, in reverse order, destroyed
  // first.
  py::SubInterpreter sub_;
  Watchdog watchdog_{sub_.state(), 0, "unit 5"};
};

TEST_F(Overrun, SpinningBotGetsSystemExit) {
  watchdog_arm(watchdog_, kSpan);
  const Timed run = timed_exec("while True:\n    pass\n");
  watchdog_disarm(watchdog_);
  EXPECT_EQ(run.outcome, "raised SystemExit: ");
  EXPECT_GE(run.took.count(), kSpan);
  EXPECT_LE(run.took, kBound);
  // The thread outlives the disarm; it is shutdown that ends it.
  EXPECT_TRUE(watchdog_state(watchdog_).has_delivery_thread);
}

// An __exit__ that returns True suppresses the exception, so the first SystemExit only moves the
// bot on to its second loop. Stopping it there takes another delivery, and both must fit within
// kBound.
TEST_F(Overrun, BotThatSwallowsTheFirstSystemExitIsStillStopped) {
  watchdog_arm(watchdog_, kSpan);
  const Timed run = timed_exec(
      "class Swallow:\n"
      "    def __enter__(self):\n"
      "        return self\n"
      "    def __exit__(self, kind, value, traceback):\n"
      "        global swallowed\n"
      "        swallowed = kind\n"
      "        return True\n"
      "with Swallow():\n"
      "    while True:\n"
      "        pass\n"
      "while True:\n"
      "    pass\n");
  watchdog_disarm(watchdog_);
  EXPECT_EQ(run.outcome, "raised SystemExit: ");
  // Shows that the first exception really was caught by the bot, so the outcome above comes from a
  // later one.
  EXPECT_EQ(main_eval("swallowed"), "<class 'SystemExit'>");
  EXPECT_LE(run.took, kBound);
}

TEST_F(Overrun, BotThatEndsInTimeIsNotTouched) {
  watchdog_arm(watchdog_, 5.0);
  EXPECT_EQ(main_exec("total = sum(i * i for i in range(100000))"), "");
  watchdog_disarm(watchdog_);
  EXPECT_EQ(main_eval("total"), "333328333350000");
  // No soft deadline passed, so no thread was started for a delivery.
  EXPECT_FALSE(watchdog_state(watchdog_).has_delivery_thread);
}

TEST_F(Overrun, NothingIsDeliveredAfterDisarm) {
  // Disarm at every moment around the soft deadline: before it, while the
  // delivery thread waits for the GIL, just after a delivery.
  int interrupted = 0;
  // The hard deadline, 0.5 s away, leaves room for a loaded machine.
  for (int round = 0; round < 100; ++round) {
    watchdog_arm(watchdog_, 0.01);
    // Runs through 0, 5, 10 and so on up to 40 ms, against a soft deadline of 10 ms. Some rounds
    // therefore end well before it, some close to it and some would run far past it.
    const double spin = (round % 9) * 0.005;
    const std::string outcome = main_exec(
        "import time\n"
        "_end = time.perf_counter() + " + std::to_string(spin) + "\n"
        "while time.perf_counter() < _end:\n"
        "    pass\n");
    watchdog_disarm(watchdog_);
    // A round may end either way, but if it was interrupted, it must be by SystemExit.
    if (!outcome.empty()) {
      ASSERT_EQ(outcome, "raised SystemExit: ");
      ++interrupted;
    }
    drain_pending_exceptions(100);  // a delivery from before the disarm
    // Give a late delivery every chance: the GIL released, then Python
    // running in the bot's interpreter.
    Py_BEGIN_ALLOW_THREADS
    std::this_thread::sleep_for(2ms);
    // Takes the GIL back, which main_exec needs, and closes the block that the opening macro
    // began, so the two must stay in the same scope.
    Py_END_ALLOW_THREADS
    ASSERT_EQ(main_exec("import time\n_end = time.perf_counter() + 0.003\nwhile time.perf_counter() < _end:\n    pass\n"),
              "")
        << "round " << round;
  }
  EXPECT_GT(interrupted, 0);  // the deliveries did happen while armed
}

// sleep_for does not release the GIL, so the delivery due after 50 ms is still waiting when the
// shutdown comes. Shutdown must end that thread without a deadlock, although its caller holds the
// lock the thread wants. The script at the end shows that no exception was left behind.
TEST_F(Overrun, ShutdownWhileADeliveryWaitsForTheGil) {
  watchdog_arm(watchdog_, 0.05);  // hard deadline 2.5 s away
  // The delivery thread now wants the GIL, which this thread keeps.
  std::this_thread::sleep_for(100ms);
  watchdog_disarm(watchdog_);
  watchdog_shutdown(watchdog_);
  EXPECT_FALSE(watchdog_state(watchdog_).has_delivery_thread);
  EXPECT_EQ(main_exec("x = 1"), "");
}

TEST(TrialLoadOverrun, SpinningImportFailsWithSystemExit) {
  py::ensure_python();
  testing::TempFolder bots("orlix_trial_spin");
  const std::string entry = bots.write("bot/main.py", "while True:\n    pass\n").string();
  const auto start = WatchdogClock::now();
  const auto failure = trial_load_bot(py::main_thread_state(), ORLIX_ENGINE_ROOT, std::nullopt, entry, 1);
  EXPECT_EQ(failure, "SystemExit: ");
  EXPECT_LE(WatchdogClock::now() - start, 10.02s);
  // The trial load must leave the caller on the thread state it came with, also when the import
  // fails.
  EXPECT_EQ(PyThreadState_Get(), py::main_thread_state());
}

// ---- Hard deadline ----

struct ChildRun {
  // Stays -1 if the child did not exit by itself, for example when a signal killed it.
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Reads until end of file or an error and then closes fd, so the caller must not use it again. End
// of file comes only once no process holds the write end open.
std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

// Starts the child with its output and errors on two pipes, reads both to the end and then
// collects its exit code. The parent closes its own write ends after the spawn; otherwise read_all
// would never see the end of file.
ChildRun run_child(const std::string& team, const std::string& mode) {
  int out[2], err[2];
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child in the order added: first the write ends become descriptors 1
  // and 2, then the unused read ends are closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::string program = ORLIX_HARD_DEADLINE_CHILD;
  char* argv[] = {program.data(), const_cast<char*>(team.c_str()), const_cast<char*>(mode.c_str()), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  ChildRun run;
  // Both pipes are drained at once. Reading them in turn could hang: a child blocked on one full
  // pipe would never close the other.
  std::thread err_reader([&] { run.err = read_all(err[0]); });
  run.out = read_all(out[0]);
  err_reader.join();
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The exit code is 10 plus the team number. The child arms with 0.02 s, hence 50 * 0.02 = 1 s in
// the message. The 30 s limit is shorter than the child's 60 s sleep, so waiting out the sleep
// would fail.
TEST(HardDeadline, StuckBotEndsTheProcessWithItsTeamsCode) {
  struct Case {
    const char* team;
    const char* mode;
    int code;
  };
  for (const auto& c : {Case{"0", "sleep", 10}, Case{"1", "sleep", 11}, Case{"0", "c_call", 10}}) {
    const auto start = WatchdogClock::now();
    const ChildRun run = run_child(c.team, c.mode);
    EXPECT_EQ(run.exit_code, c.code) << c.mode << "\n" << run.err;
    EXPECT_LE(WatchdogClock::now() - start, 30s) << c.mode;
    // rfind with position 0 tests only for a prefix.
    EXPECT_EQ(run.err.rfind("[engine] unit 7 passed its hard deadline (1 s after arming)", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "engine output before the stall\n");
  }
}

TEST(HardDeadline, ABotThreadHoldingTheLockEndsTheProcessWithItsOwnTeamsCode) {
  // The guarded bot (team A, unit 7) waits for the GIL that a thread of
  // team B's unit 8 keeps in one C call: team B is the one blamed.
  const ChildRun run = run_child("0", "other_thread");
  // Team 1's code: blaming the guarded bot would have given 10.
  EXPECT_EQ(run.exit_code, 11) << run.err;
  EXPECT_EQ(run.err,
            "[engine] unit 8: a thread of its bot held the interpreter lock while unit 7 passed its hard deadline "
            "(1 s after arming); ending the process with exit code 11\n");
}

}  // namespace
}  // namespace orlix::runner
