// The watchdog's cost on every guarded turn, one arm plus disarm with the
// watcher thread running, next to an uncontended mutex lock and unlock
// measured in the same run; and its latency from the soft deadline to the
// SystemExit seen by a spinning bot in a sub-interpreter (median and worst of
// 50).

#include <Python.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "bench_clock.h"
#include "runner/bots/trial_load.h"
#include "runner/python/python_text.h"
#include "runner/watchdog/watchdog.h"

namespace {

bool start_python() {
  PyConfig config;
  PyConfig_InitIsolatedConfig(&config);
  PyStatus status = PyConfig_SetBytesString(&config, &config.home, ORLIX_PYTHON_HOME);
  if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  return !PyStatus_Exception(status);
}

}  // namespace

int main() {
  using namespace orlix::runner;
  if (!start_python()) {
    std::fprintf(stderr, "Python could not be started\n");
    return 1;
  }
  PyThreadState* main_state = PyThreadState_Get();
  PyThreadState* bot_state = nullptr;
  const PyInterpreterConfig config = bot_interpreter_config();
  if (PyStatus_Exception(Py_NewInterpreterFromConfig(&bot_state, &config)) || bot_state == nullptr) {
    std::fprintf(stderr, "no sub-interpreter\n");
    return 1;
  }

  {
    Watchdog watchdog(bot_state, 0, "bench unit");
    watchdog_arm(watchdog, 1.0);  // the watcher thread is running from here on
    watchdog_disarm(watchdog);

    constexpr std::int64_t kCalls = 200'000;
    const double guard = orlix::bench::seconds_per_call(
        [&] {
          watchdog_arm(watchdog, 1.0);
          watchdog_disarm(watchdog);
        },
        kCalls);
    std::mutex mutex;
    const double lock = orlix::bench::seconds_per_call(
        [&] {
          mutex.lock();
          orlix::bench::keep(mutex);
          mutex.unlock();
        },
        kCalls * 50);
    std::printf("arm + disarm (watcher running): %9.1f ns\n", guard * 1e9);
    std::printf("mutex lock + unlock (baseline): %9.1f ns\n", lock * 1e9);
    std::printf("ratio:                          %9.1f\n", guard / lock);

    constexpr double kSpan = 0.02;
    std::vector<double> latencies;
    for (int i = 0; i < 50; ++i) {
      const auto armed = WatchdogClock::now();
      watchdog_arm(watchdog, kSpan);
      auto ran = run_script_in_main("while True:\n    pass\n");
      const auto stopped = WatchdogClock::now();
      watchdog_disarm(watchdog);
      drain_pending_exceptions(100);
      if (ran || !ran.error().matches(PyExc_SystemExit)) {
        std::fprintf(stderr, "the spinning bot was not stopped with SystemExit\n");
        return 1;
      }
      latencies.push_back(std::chrono::duration<double>(stopped - armed).count() - kSpan);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("soft deadline -> SystemExit, %.0f ms span, 50 runs: median %.2f ms, worst %.2f ms\n", kSpan * 1e3,
                latencies[latencies.size() / 2] * 1e3, latencies.back() * 1e3);
    watchdog_shutdown(watchdog);
  }

  PyThreadState_Swap(bot_state);
  Py_EndInterpreter(bot_state);
  PyThreadState_Swap(main_state);
  Py_FinalizeEx();
  return 0;
}
