// The match runner's costs, each next to a baseline measured in the same run:
//   1. engine overhead per unit turn (idle bots, a turn budget; timed by the
//      bot's clock from round 1 to round 1999) against a
//      floor program that does with the C API only what every turn must
//      (swap in, evaluate a cached "None", import io and sys, a StringIO as
//      sys.stdout, a per-turn object, run, "None" again, getvalue(), swap
//      out; one main collection per round), and against a bot in a child
//      process with one JSON line each way per turn;
//   2. unit set-up (and ending) against bare interpreter creation and ending
//      with the same configuration;
//   3. memory per unit interpreter against a bare one;
//   4. a Controller call in round 1999 of a match with many units and in a
//      third match in the same process, against round 1; and, last, what the
//      same call costs once plain resets have used up the process-wide tags
//      of immutable classes, and after the runner's own reset;
//   5. engine overhead per unit turn for a bot whose Player() starts 4
//      worker threads that wait on a queue for the whole match, against the
//      idle bot of 1.
//
//   runner_bench                  all figures
//   runner_bench memory-unit      (3., in a process of its own)
//   runner_bench memory-bare

#include <Python.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bindings/controller/controller.h"
#include "bindings/controller/controller_module.h"
#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "game/game.h"
#include "runner/bots/sys_path.h"
#include "runner/bots/trial_load.h"
#include "runner/interpreters/bot_interpreter.h"
#include "runner/python/calls.h"
#include "runner/rounds/controller_class_reset.h"
#include "runner/rounds/round_loop.h"
#include "runner/rounds/unit_steps.h"

namespace {

using namespace orlix;
using namespace orlix::runner;
using Clock = std::chrono::steady_clock;

constexpr int kCoresPerTeam = 10;  // 20 units
constexpr std::uint64_t kBudgetMs = 100;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void must(bool ok, const char* what) {
  if (!ok) {
    if (PyErr_Occurred()) PyErr_Print();
    std::cerr << "runner_bench: " << what << " failed\n";
    std::exit(1);
  }
}

Game bench_game() {
  const int width = 4 * kCoresPerTeam + 1;
  std::vector<EnvironmentRow> rows(12, EnvironmentRow(static_cast<std::size_t>(width), Environment::Empty));
  std::vector<MapCore> cores;
  for (int k = 0; k < kCoresPerTeam; ++k) cores.push_back({2 + 4 * k, 2, Team::A});
  for (int k = 0; k < kCoresPerTeam; ++k) cores.push_back({2 + 4 * k, 9, Team::B});
  return new_game(rows, cores, 1, false);
}

// An idle bot; unit 1 times 2000 calls of get_id in rounds 1 and 1999.
constexpr const char* kBot = R"(import time
class Player:
    def run(self, controller):
        if controller.get_id() == 1 and controller.get_current_round() in (1, 1999):
            start = time.perf_counter_ns()
            for _ in range(2000):
                controller.get_id()
            print((time.perf_counter_ns() - start) / 2000)
)";

// For 5.: unit 1 notes the clock in rounds 1 and 1999, so that set-up and
// ending stay out of the figure; once idle, once with 4 worker threads made
// in Player() that wait on a queue for the whole match.
constexpr const char* kClockedIdle = R"(import time
class Player:
    def run(self, controller):
        if controller.get_id() == 1 and controller.get_current_round() in (1, 1999):
            print(time.perf_counter_ns())
)";
constexpr const char* kClockedWorkers = R"(
import queue, threading
class Player(Player):
    def __init__(self):
        self.jobs = queue.Queue()
        for _ in range(4):
            threading.Thread(target=self.jobs.get, daemon=True).start()
)";

std::string write_bot(const std::filesystem::path& folder, const std::string& source = kBot) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "main.py") << source;
  return (folder / "main.py").string();
}

void start_python(const std::filesystem::path& root) {
  PyConfig config;
  PyConfig_InitIsolatedConfig(&config);
  config.write_bytecode = 0;
  PyStatus status = PyConfig_SetBytesString(&config, &config.home, ORLIX_PYTHON_HOME);
  if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  must(!PyStatus_Exception(status), "Py_InitializeFromConfig");
  must(static_cast<bool>(setup_sys_path(root)), "setup_sys_path");
  bindings::PyRef module = bindings::controller_module();
  bindings::PyRef controller_class = bindings::checked(PyObject_GetAttrString(module.get(), "Controller"));
  bindings::PyRef orlix = bindings::checked(PyImport_ImportModule("orlix"));
  must(PyObject_SetAttrString(orlix.get(), "Controller", controller_class.get()) == 0, "orlix.Controller");
  bindings::insert_type_cache(bindings::build_type_cache()).reset();
}

MatchContext new_context(const std::filesystem::path& root, const std::string& bot) {
  MatchContext context;
  context.player_a = context.player_b = bot;
  context.engine_root = root;
  context.game = GameHandle(bench_game());
  context.controller_class = bindings::checked(PyObject_GetAttrString(import_module("orlix").get(), "Controller"));
  context.gc_module = import_module("gc");
  call_method(context.gc_module.get(), "freeze");  // as run_match does before the rounds
  context.main_thread_state = PyThreadState_Get();
  context.turn_timeout_ms = kBudgetMs;
  return context;
}

std::vector<std::uint32_t> unit_ids(const MatchContext& context) { return context.game.read()->unit_order(); }

// ---- 1. The floor: the steps of a turn with the C API alone ----

struct FloorUnit {
  PyThreadState* state;
  PyObject* player;
  PyObject* none_code;
  PyObject* turn_class;  // borrowed from the interpreter's __main__
};

double floor_seconds_per_turn(const std::string& bot, int rounds) {
  PyThreadState* main_state = PyThreadState_Get();
  std::vector<FloorUnit> units;
  for (int i = 0; i < 2 * kCoresPerTeam; ++i) {
    PyThreadState* state = try_new_bot_interpreter(0, "bench");
    must(state != nullptr, "floor interpreter");
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    std::ifstream in(bot);
    // The bot, and a stand-in for the Controller with the two methods it calls.
    const std::string source = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) +
                               "class Turn:\n    def get_id(self):\n        return 0\n"
                               "    def get_current_round(self):\n        return 0\n";
    PyObject* done = PyRun_String(source.c_str(), Py_file_input, globals, globals);
    must(done != nullptr, "floor bot");
    Py_DECREF(done);
    PyObject* player = PyObject_CallNoArgs(PyDict_GetItemString(globals, "Player"));
    must(player != nullptr, "floor player");
    units.push_back({state, player, Py_CompileString("None", "<string>", Py_eval_input),
                     PyDict_GetItemString(globals, "Turn")});
    PyThreadState_Swap(main_state);
  }
  const auto start = Clock::now();
  for (int round = 0; round < rounds; ++round) {
    for (FloorUnit& unit : units) {
      PyThreadState_Swap(unit.state);
      PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
      Py_XDECREF(PyEval_EvalCode(unit.none_code, globals, globals));
      PyObject* io = PyImport_ImportModule("io");
      PyObject* sys = PyImport_ImportModule("sys");
      PyObject* buffer = PyObject_CallMethod(io, "StringIO", nullptr);
      PyObject_SetAttrString(sys, "stdout", buffer);
      PyObject* per_turn = PyObject_CallNoArgs(unit.turn_class);
      PyObject* ran = PyObject_CallMethod(unit.player, "run", "O", per_turn);
      must(ran != nullptr, "floor run");
      Py_DECREF(ran);
      Py_XDECREF(PyEval_EvalCode(unit.none_code, globals, globals));
      Py_XDECREF(PyObject_CallMethod(buffer, "getvalue", nullptr));
      Py_DECREF(per_turn);
      Py_DECREF(buffer);
      Py_DECREF(sys);
      Py_DECREF(io);
      PyThreadState_Swap(main_state);
    }
    PyGC_Collect();
  }
  const double per_turn = seconds_since(start) / (rounds * static_cast<double>(units.size()));
  for (FloorUnit& unit : units) {
    PyThreadState_Swap(unit.state);
    Py_DECREF(unit.player);
    Py_DECREF(unit.none_code);
    Py_EndInterpreter(unit.state);
  }
  PyThreadState_Swap(main_state);
  return per_turn;
}

// ---- 1. A bot per child process, one JSON line each way per turn ----

struct PipeBot {
  pid_t pid;
  FILE* to;
  FILE* from;
};

double pipe_seconds_per_turn(int rounds) {
  const char* script =
      "import json, sys\n"
      "for line in sys.stdin:\n"
      "    turn = json.loads(line)\n"
      "    sys.stdout.write(json.dumps({'unit': turn['unit'], 'actions': []}) + '\\n')\n"
      "    sys.stdout.flush()\n";
  std::vector<PipeBot> bots;
  for (int i = 0; i < 2 * kCoresPerTeam; ++i) {
    int down[2], up[2];
    must(pipe2(down, O_CLOEXEC) == 0 && pipe2(up, O_CLOEXEC) == 0, "pipe");  // no child inherits another's ends
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(down[0], 0);
      dup2(up[1], 1);
      close(down[1]);
      close(up[0]);
      execl(ORLIX_PYTHON_EXECUTABLE, ORLIX_PYTHON_EXECUTABLE, "-c", script, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(down[0]);
    close(up[1]);
    bots.push_back({pid, fdopen(down[1], "w"), fdopen(up[0], "r")});
  }
  char line[256];
  const auto start = Clock::now();
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < bots.size(); ++i) {
      std::fprintf(bots[i].to, "{\"round\": %d, \"unit\": %zu}\n", round, i);
      std::fflush(bots[i].to);
      must(std::fgets(line, sizeof line, bots[i].from) != nullptr, "pipe reply");
    }
  }
  const double per_turn = seconds_since(start) / (rounds * static_cast<double>(bots.size()));
  for (PipeBot& bot : bots) {
    std::fclose(bot.to);
    std::fclose(bot.from);
    waitpid(bot.pid, nullptr, 0);
  }
  return per_turn;
}

// ---- 2. Set-up and ending ----

double engine_setup_seconds(MatchContext& context) {
  const std::vector<std::uint32_t> ids = unit_ids(context);
  const auto start = Clock::now();
  for (std::uint32_t id : ids) must(set_up_unit_interpreter(context, id, Team::A), "unit set-up");
  end_all_unit_interpreters(context);
  return seconds_since(start) / static_cast<double>(ids.size());
}

double bare_setup_seconds(int count) {
  PyThreadState* main_state = PyThreadState_Get();
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    PyThreadState* state = try_new_bot_interpreter(0, "bench");
    must(state != nullptr, "bare interpreter");
    Py_EndInterpreter(state);
    PyThreadState_Swap(main_state);
  }
  return seconds_since(start) / count;
}

// ---- 3. Memory: resident bytes per interpreter, in a process of its own ----

long resident_bytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

int memory_mode(const std::filesystem::path& root, const std::string& bot, bool units) {
  start_python(root);
  MatchContext context = new_context(root, bot);
  constexpr int kCount = 2 * kCoresPerTeam;
  // One interpreter first, so that what every later one shares is counted once.
  PyThreadState* warm = try_new_bot_interpreter(0, "bench");
  Py_EndInterpreter(warm);
  PyThreadState_Swap(context.main_thread_state);
  const long before = resident_bytes();
  std::vector<PyThreadState*> bare;
  for (std::uint32_t id : unit_ids(context)) {
    if (units) {
      must(set_up_unit_interpreter(context, id, Team::A), "unit set-up");
    } else {
      bare.push_back(try_new_bot_interpreter(0, "bench"));
      PyThreadState_Swap(context.main_thread_state);
    }
  }
  std::printf("%ld\n", (resident_bytes() - before) / kCount);
  std::fflush(stdout);
  _exit(0);  // the measurement is all this process is for
}

long memory_of(const char* self, const char* mode) {
  int up[2];
  must(pipe2(up, O_CLOEXEC) == 0, "pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(up[1], 1);
    close(up[0]);
    execl(self, self, mode, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(up[1]);
  FILE* child = fdopen(up[0], "r");
  long bytes = 0;
  const bool read = child != nullptr && std::fscanf(child, "%ld", &bytes) == 1;
  if (child != nullptr) std::fclose(child);
  waitpid(pid, nullptr, 0);
  must(read, "memory child");
  return bytes;
}

// ---- 4. Controller calls late in a match and in a later match ----

struct CallCosts {
  double round_1 = 0;
  double round_1999 = 0;
};

CallCosts played_match(const std::filesystem::path& root, const std::string& bot) {
  MatchContext context = new_context(root, bot);
  run_rounds(context);
  end_all_unit_interpreters(context);
  CallCosts costs;
  auto game = context.game.read();
  for (int round : {1, 1999}) {
    for (const RecorderEvent& event : game->recorder.turns()[static_cast<std::size_t>(round)]) {
      if (const auto* record = std::get_if<event::TurnRecord>(&event); record && record->unit_id == 1) {
        (round == 1 ? costs.round_1 : costs.round_1999) = std::stod(record->output) * 1e-9;
      }
    }
  }
  return costs;
}

// Seconds per unit turn from round 1 to round 1999, by the clock of a bot
// written from kClockedIdle.
double clocked_turn_seconds(const std::filesystem::path& root, const std::string& bot) {
  MatchContext context = new_context(root, bot);
  run_rounds(context);
  end_all_unit_interpreters(context);
  double stamps[2] = {0, 0};
  auto game = context.game.read();
  for (int round : {1, 1999}) {
    for (const RecorderEvent& event : game->recorder.turns()[static_cast<std::size_t>(round)]) {
      if (const auto* record = std::get_if<event::TurnRecord>(&event); record && record->unit_id == 1) {
        stamps[round == 1 ? 0 : 1] = std::stod(record->output) * 1e-9;
      }
    }
  }
  return (stamps[1] - stamps[0]) / (1998.0 * static_cast<double>(game->unit_order().size()));
}

// Seconds per Controller.get_id() call, timed by Python code in the main
// interpreter on a Controller for unit 1.
double main_call_seconds(MatchContext& context) {
  PyRef controller = bindings::create_controller(context.game.clone(), 1);
  PyRef globals = bindings::checked(PyDict_New());
  bindings::checked_status(PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()));
  bindings::checked_status(PyDict_SetItemString(globals.get(), "c", controller.get()));
  PyRef done = bindings::checked(PyRun_String(
      "import time\n"
      "best = None\n"
      "for _ in range(5):\n"
      "    start = time.perf_counter_ns()\n"
      "    for _ in range(20000):\n"
      "        c.get_id()\n"
      "    took = (time.perf_counter_ns() - start) / 20000\n"
      "    best = took if best is None else min(best, took)\n",
      Py_file_input, globals.get(), globals.get()));
  const double ns = PyFloat_AsDouble(PyDict_GetItemString(globals.get(), "best"));
  PyDict_Clear(globals.get());
  return ns * 1e-9;
}

// Plain resets, as the runner would make them without giving the class its
// tag back, each followed by a lookup that draws a new tag, until the
// process-wide tags of immutable classes are used up.
void use_up_type_tags(PyObject* controller_class) {
  auto* type = reinterpret_cast<PyTypeObject*>(controller_class);
  PyObject* name = PyUnicode_FromString("get_id");
  for (int i = 0; i < 140'000; ++i) {
    PyType_Modified(type);
    type->tp_version_tag = 0;
    (void)_PyType_Lookup(type, name);
  }
  Py_DECREF(name);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = ORLIX_ENGINE_ROOT;
  const std::filesystem::path work = std::filesystem::temp_directory_path() / ("runner_bench_" + std::to_string(getpid()));
  const std::string bot = write_bot(work / "bot");
  if (argc == 2) return memory_mode(root, bot, std::string(argv[1]) == "memory-unit");

  start_python(root);
  const int units = 2 * kCoresPerTeam;
  try {
    MatchContext setup_context = new_context(root, bot);
    const double setup = engine_setup_seconds(setup_context);
    const double bare = bare_setup_seconds(units);

    CallCosts costs[3];
    for (CallCosts& cost : costs) cost = played_match(root, bot);
    // The best of the three matches, and of three floor runs: the machine is shared.
    // Timed by the bot's own clock from round 1 to round 1999, so that set-up
    // and ending stay out; the best of three, as the machine is shared.
    const std::string clocked_idle = write_bot(work / "clocked_idle", kClockedIdle);
    const double engine_turn = std::min({clocked_turn_seconds(root, clocked_idle), clocked_turn_seconds(root, clocked_idle),
                                         clocked_turn_seconds(root, clocked_idle)});
    const double floor_turn = std::min({floor_seconds_per_turn(bot, 2000), floor_seconds_per_turn(bot, 2000),
                                        floor_seconds_per_turn(bot, 2000)});
    const double pipe_turn = pipe_seconds_per_turn(500);
    const long unit_bytes = memory_of(argv[0], "memory-unit");
    const long bare_bytes = memory_of(argv[0], "memory-bare");

    std::printf("%d units (idle bots, turn budget %llu ms), 2000 rounds\n", units,
                static_cast<unsigned long long>(kBudgetMs));
    std::printf("1. per unit turn:    engine %8.2f us   floor %8.2f us   ratio %.2fx\n", engine_turn * 1e6,
                floor_turn * 1e6, engine_turn / floor_turn);
    std::printf("                     engine %8.2f us   pipe per bot %8.2f us   ratio %.2fx\n", engine_turn * 1e6,
                pipe_turn * 1e6, engine_turn / pipe_turn);
    std::printf("2. unit set-up+end:  engine %8.2f ms   bare interpreter %8.2f ms   ratio %.2fx\n", setup * 1e3,
                bare * 1e3, setup / bare);
    std::printf("3. memory per unit:  engine %8.1f KiB  bare interpreter %8.1f KiB  ratio %.2fx\n",
                unit_bytes / 1024.0, bare_bytes / 1024.0, static_cast<double>(unit_bytes) / bare_bytes);
    std::printf("4. Controller call:  round 1 %6.1f ns   round 1999 %6.1f ns   ratio %.2fx\n",
                costs[0].round_1 * 1e9, costs[0].round_1999 * 1e9, costs[0].round_1999 / costs[0].round_1);
    std::printf("                     third match: round 1 %6.1f ns   round 1999 %6.1f ns   ratio to match 1 round 1 %.2fx\n",
                costs[2].round_1 * 1e9, costs[2].round_1999 * 1e9, costs[2].round_1999 / costs[0].round_1);

    // The worker threads never stop, so their interpreters are left open
    // when they end: measured after the rest.
    const std::string clocked_workers = write_bot(work / "clocked_workers", std::string(kClockedIdle) + kClockedWorkers);
    const double worker_turn = std::min({clocked_turn_seconds(root, clocked_workers),
                                         clocked_turn_seconds(root, clocked_workers),
                                         clocked_turn_seconds(root, clocked_workers)});
    std::printf("5. rounds 1-1999:    4 idle worker threads per unit %8.2f us per turn   idle bot %8.2f us   ratio %.2fx\n",
                worker_turn * 1e6, engine_turn * 1e6, worker_turn / engine_turn);

    // Last: the fault that giving the class its tag back avoids. Nothing
    // that needs fresh type tags may run after this in this process.
    MatchContext context = new_context(root, bot);
    reset_controller_class(context.controller_class.get());
    auto* type = reinterpret_cast<PyTypeObject*>(context.controller_class.get());
    const double kept = main_call_seconds(context);
    const unsigned kept_tag = type->tp_version_tag;
    use_up_type_tags(context.controller_class.get());
    const double used_up = main_call_seconds(context);
    const unsigned used_up_tag = type->tp_version_tag;
    reset_controller_class(context.controller_class.get());
    const double restored = main_call_seconds(context);
    std::printf("   get_id from the host: %.1f ns (class tag %u); after 140,000 plain resets %.1f ns "
                "(tag %u, %.2fx); after the runner's reset %.1f ns (tag %u, %.2fx)\n",
                kept * 1e9, kept_tag, used_up * 1e9, used_up_tag, used_up / kept, restored * 1e9,
                type->tp_version_tag, restored / kept);
  } catch (const bindings::PyErrSet&) {
    PyErr_Print();
    return 1;
  }
  std::filesystem::remove_all(work);
  return 0;
}
