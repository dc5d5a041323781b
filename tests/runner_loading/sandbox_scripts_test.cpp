// The in-memory loader, THREAD_STUB_SCRIPT and LOCKDOWN_SCRIPT, each case in
// a fresh unit sub-interpreter prepared as a unit set-up prepares it.

#include <gtest/gtest.h>

#include <string>

#include "python_harness.h"
#include "runner/bots/bot_import.h"
#include "runner/bots/sandbox_scripts.h"
#include "runner/bots/sys_path.h"
#include "support/py_main.h"

namespace orlix::runner {
namespace {

using testing::main_eval;
using testing::main_exec;
namespace py = testing::py;

// A check: statements to run first, then an expression and its repr.
struct Check {
  // Becomes the last part of the test's name, so it must be unique within its table and made of
  // letters, digits and underscores.
  const char* name;
  // Runs in __main__, the same namespace as the expression, so names bound here are visible there.
  // Empty when nothing has to be prepared.
  const char* setup;
  const char* expression;
  // The repr of the result or, for an expression that raises, "raised" followed by the error's
  // type and text.
  std::string expected;

  // GoogleTest finds this by argument lookup and prints the case by name; without it the raw bytes
  // of the struct would appear in the output.
  friend void PrintTo(const Check& c, std::ostream* out) { *out << c.name; }
};

// Shared by the three suites that take a Check as their parameter.
std::string check_name(const ::testing::TestParamInfo<Check>& info) { return info.param.name; }

// Stores the object where the checks' Python text can reach it by name. The module and its
// dictionary are borrowed references. A failed ASSERT leaves this function but not the calling
// test, which goes on to its next step.
void bind_in_main(const char* name, const PyRef& object) {
  PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
  ASSERT_EQ(PyDict_SetItemString(main, name, object.get()), 0);
}

// ---- Loading from memory ----

const BotSourceMap kBot = {
    {"main",
     "import lib.util\n"
     "import ns.mod\n"
     "def fail():\n"
     "    return 1 / 0\n"
     "class Player:\n"
     "    values = (lib.util.X, ns.mod.Y)\n"},
    {"lib", "PACKAGE = True\n"},
    {"lib.util", "X = 1\n"},
    {"ns.mod", "Y = 2\n"},
    {"late", "Z = 3\n"},
};

// The rows rest on the shape of kBot. `ns` has no source of its own, just `ns.mod`, so it must
// appear as a namespace package. `late` is in the map, but main does not import it, so after
// loading it can no longer be found. In the traceback row, `return 1 / 0` is the fourth line of
// main, after two imports and the def, which gives ('<bot>/main.py', 4). There the file name is a
// label and not a path on disk.
const Check kMemoryChecks[] = {
    {"player_class", "", "Player.values", "(1, 2)"},
    {"package_origin", "import sys", "sys.modules['lib.util'].__spec__.origin", "'<bot>/lib/util.py'"},
    {"package_search_location", "import sys", "(sys.modules['lib'].__path__, sys.modules['lib'].PACKAGE)",
     "(['<bot>/lib'], True)"},
    {"namespace_package", "import sys",
     "(type(sys.modules['ns'].__spec__.loader).__name__, sys.modules['ns'].__spec__.origin, sys.modules['ns'].__path__)",
     "('_NamespaceLoader', '<bot>/ns', ['<bot>/ns'])"},
    {"module_not_imported_while_loading_is_gone", "", "__import__('late')",
     "raised ModuleNotFoundError: No module named 'late'"},
    {"sources_wiped", "import sys",
     "(sys.modules['main'].__spec__.loader.source, sys.modules['lib.util'].__spec__.loader.source, "
     "sys.meta_path[0].sources)",
     "(None, None, {})"},
    {"traceback_label",
     "import sys, traceback\n"
     "try:\n"
     "    sys.modules['main'].fail()\n"
     "except ZeroDivisionError as error:\n"
     "    frame = traceback.extract_tb(error.__traceback__)[-1]",
     "(frame.filename, frame.lineno)", "('<bot>/main.py', 4)"},
    {"entry_is_main_not_player_mod", "", "Player.__module__", "'main'"},
};

// Prepares the interpreter up to the point where a bot can be loaded. The stubs and the bot itself
// are left to the test body.
class MemoryImport : public ::testing::TestWithParam<Check> {
 protected:
  // The order of a unit set-up: the import path, `orlix`, the stubs, the bot.
  void SetUp() override {
    ASSERT_TRUE(setup_sys_path(ORLIX_ENGINE_ROOT));
    // The module stays in sys.modules after the name is deleted, so it is already loaded when the
    // thread stubs replace the modules it might import, and __main__ gains no extra name.
    ASSERT_EQ(main_exec("import orlix\ndel orlix"), "");
  }
  py::SubInterpreter sub_;
};

// Loads kBot afresh for each check, so a row may change or call into the loaded modules without
// affecting the next one.
TEST_P(MemoryImport, LoadsFromTheSourceMap) {
  const Check& c = GetParam();
  // The stubs must be in place before the bot runs, because a module that imported the real
  // threading earlier would keep its reference to it.
  ASSERT_EQ(main_exec(THREAD_STUB_SCRIPT), "");
  auto player = import_bot_from_memory(kBot);
  ASSERT_TRUE(player) << error_text(std::move(player.error()));
  // Has to come before the set-up text and the expression, since several rows use Player without
  // importing anything.
  bind_in_main("Player", *player);
  ASSERT_EQ(main_exec(c.setup), "");
  EXPECT_EQ(main_eval(c.expression), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Checks, MemoryImport, ::testing::ValuesIn(kMemoryChecks), check_name);

struct LoadFailure {
  const char* name;
  // Module names with their source text. Both the missing modules and the broken ones are
  // expressed through this map alone.
  BotSourceMap sources;
  std::string error;

  friend void PrintTo(const LoadFailure& c, std::ostream* out) { *out << c.name; }
};

// Covers the stages at which a load can fail: finding main, running it, compiling a module it
// imports, and taking Player from it. In the compile row the fault sits in lib, not in main, and
// Python shows just the last part of the label, so `<bot>/lib.py` appears as `lib.py`. In the last
// row the property runs whenever someone reads `__spec__` from the planted object, and
// `_getframe(1)` is then the reader's own frame.
const LoadFailure kLoadFailures[] = {
    {"no_main", {{"lib", "X = 1\n"}}, "ModuleNotFoundError: No module named 'main'"},
    {"no_player", {{"main", "X = 1\n"}}, "AttributeError: module 'main' has no attribute 'Player'"},
    {"import_raises", {{"main", "raise KeyError('boom')\n"}}, "KeyError: 'boom'"},
    {"compile_error_names_the_label", {{"main", "import lib\nclass Player: pass\n"}, {"lib", "def (:\n"}},
     "SyntaxError: invalid syntax (lib.py, line 1)"},
    // Bot code that reaches into the loader's globals while the sources are
    // wiped and takes `_Player` away.
    {"player_taken_from_the_loader",
     {{"main",
       "import sys\n"
       "class _Thief:\n"
       "    @property\n"
       "    def __spec__(self):\n"
       "        sys._getframe(1).f_globals.pop('_Player', None)\n"
       "sys.modules['zz_thief'] = _Thief()\n"
       "class Player:\n"
       "    pass\n"}},
     "EngineFault: Player class not found"},
};

// Needs no shared preparation; the test makes its interpreter and import path itself.
class MemoryImportFailure : public ::testing::TestWithParam<LoadFailure> {};

TEST_P(MemoryImportFailure, ComesBackAsTheError) {
  py::SubInterpreter sub;
  ASSERT_TRUE(setup_sys_path(ORLIX_ENGINE_ROOT));
  // Neither the stubs nor `orlix` are set up here, so these errors come from the loader and the
  // sources alone.
  auto player = import_bot_from_memory(GetParam().sources);
  ASSERT_FALSE(player);
  EXPECT_EQ(error_text(std::move(player.error())), GetParam().error);
  // The error was moved out as a value; a pending one would show up in whatever Python call comes
  // next.
  EXPECT_FALSE(PyErr_Occurred());
}

// Needs its own name function, because check_name takes a parameter of type Check and these cases
// are LoadFailure values.
INSTANTIATE_TEST_SUITE_P(Cases, MemoryImportFailure, ::testing::ValuesIn(kLoadFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Thread stubs ----

const Check kStubChecks[] = {
    {"current_thread", "import threading", "(threading.current_thread().name, threading.current_thread().ident, "
                                           "threading.current_thread().daemon, threading.current_thread().is_alive())",
     "('MainThread', 1, False, True)"},
    {"lock_acquired_twice", "import threading\nlock = threading.Lock()",
     "(lock.acquire(), lock.acquire(), lock.locked(), repr(lock))", "(True, True, False, '<_NoOpLock>')"},
    {"rlock_in_with", "import threading\nwith threading.RLock() as held:\n    pass", "held", "True"},
    {"condition",
     "import threading\ncondition = threading.Condition()\nwith condition:\n    condition.notify()\n"
     "condition.notify_all()\ncondition.notifyAll()",
     "(condition.wait(5), condition.wait_for(lambda: 'ready', 5), condition.acquire())", "(True, 'ready', True)"},
    {"event", "import threading\nevent = threading.Event()\nbefore = event.wait(100)\nevent.set()",
     "(before, event.wait(100), event.is_set(), event.isSet())", "(False, True, True, True)"},
    {"thread_module", "import _thread, threading",
     "(_thread.allocate_lock is _thread.LockType, _thread.allocate_lock().acquire(), "
     "_thread.get_ident() == threading.get_ident(), type(_thread._count()).__name__)",
     "(True, True, True, 'int')"},
    {"no_threads_to_start", "import threading", "threading.Thread",
     "raised AttributeError: module 'threading' has no attribute 'Thread'"},
    {"helper_names_gone", "", "sorted(n for n in globals() if n.startswith('_') and not n.startswith('__')) + "
                              "[type(sys).__name__]",
     "['module']"},
};

// Gives every check an interpreter whose modules no earlier check has touched. No import path is
// set up, as the stub script needs none.
class ThreadStub : public ::testing::TestWithParam<Check> {
 protected:
  py::SubInterpreter sub_;
};

// The stubs have to answer at once, since there is no other thread that could release a lock or
// set an event. A real Lock acquired twice by one thread would hang, while here both calls return
// True and locked() stays False. Likewise event.wait(100) returns the flag as it stands: False
// before set() and True after it.
TEST_P(ThreadStub, ModulesAreInert) {
  const Check& c = GetParam();
  ASSERT_EQ(main_exec(THREAD_STUB_SCRIPT), "");
  // Follows the stub script, so an `import threading` in a row receives the replacement and not
  // the real module.
  ASSERT_EQ(main_exec(c.setup), "");
  EXPECT_EQ(main_eval(c.expression), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Checks, ThreadStub, ::testing::ValuesIn(kStubChecks), check_name);

// ---- Lock-down ----

const Check kLockdownChecks[] = {
    {"open_is_gone", "", "open", "raised NameError: name 'open' is not defined"},
    {"argv_empty", "", "sys.argv", "[]"},
    {"time_frozen", "import time",
     "(time.time(), time.time_ns(), time.monotonic(), time.monotonic_ns(), time.perf_counter(), "
     "time.perf_counter_ns(), time.process_time(), time.thread_time_ns())",
     "(3351592800.0, 3351592800000000000, 0.0, 0, 0.0, 0, 0.0, 0)"},
    {"clock_gettime", "import time",
     "(time.clock_gettime(time.CLOCK_REALTIME), time.clock_gettime_ns(time.CLOCK_MONOTONIC))",
     "(3351592800.0, 3351592800000000000)"},
    {"gmtime", "import time", "tuple(time.gmtime())[:6] + tuple(time.gmtime(0))[:6]",
     "(2076, 3, 16, 14, 0, 0, 2076, 3, 16, 14, 0, 0)"},
    {"localtime_and_strftime", "import time",
     "(time.localtime(0) == time.localtime(), time.strftime('%Y') == time.strftime('%Y', (1970,) + (1,) * 8))",
     "(True, True)"},
    {"strftime_year", "import time", "time.strftime('%Y-%m-%d', time.gmtime(0))[:7]", "'2076-03'"},
    {"datetime", "import datetime",
     "(datetime.datetime.now(), datetime.datetime.utcnow(), datetime.datetime.today(), datetime.date.today())",
     "(datetime(2076, 3, 16, 14, 0), datetime(2076, 3, 16, 14, 0), datetime(2076, 3, 16, 14, 0), "
     "date(2076, 3, 16))"},
    {"datetime_now_keeps_the_zone", "import datetime\nzone = datetime.timezone(datetime.timedelta(hours=5))",
     "(datetime.datetime.now(zone).hour, datetime.datetime.now(zone).tzinfo is zone)", "(14, True)"},
    {"os_attributes_gone", "",
     "[n for n in ('system', 'popen', 'fork', 'execv', 'spawnv', 'kill', 'open', 'read', 'write', 'listdir', "
     "'scandir', 'walk', 'remove', 'unlink', 'mkdir', 'makedirs', 'rename') if hasattr(os, n)] + "
     "[os.path.join('a', 'b')]",
     "['a/b']"},
    {"gc_walkers_gone", "",
     "[hasattr(gc, n) for n in ('get_objects', 'get_referrers', 'get_referents')] + [gc.isenabled() in (True, False)]",
     "[False, False, False, True]"},
    {"reload_gone", "import importlib", "hasattr(importlib, 'reload')", "False"},
    {"id_masked_and_distinct", "a = object()\nb = object()\nreal = int(object.__repr__(a)[:-1].split()[-1], 16)",
     "(id(a) == id(a), id(a) != id(b), id(a) != real)", "(True, True, True)"},
    {"threading_key_kept",
     "import threading\nstub = threading\nsys.modules['threading'] = sys\ndel sys.modules['threading']\n"
     "popped = sys.modules.pop('threading')\nsys.modules.update({'threading': os})\nsys.modules |= {'threading': os}",
     "(sys.modules['threading'] is stub, popped is stub, 'threading' in sys.modules)", "(True, True, True)"},
    {"other_keys_still_change", "sys.modules['zz_mine'] = os", "(sys.modules.pop('zz_mine') is os, 'zz_mine' in sys.modules)",
     "(True, False)"},
    {"real_thread_blocked", "import importlib.machinery, _imp",
     "(importlib.machinery.BuiltinImporter.find_spec('_thread'), "
     "importlib.machinery.BuiltinImporter.find_spec('itertools') is not None)",
     "(None, True)"},
    {"create_builtin_blocked", "import _imp, importlib.machinery\n"
                               "spec = importlib.machinery.ModuleSpec('_thread', None)",
     "_imp.create_builtin(spec)", "raised ImportError: _thread is blocked"},
    {"thread_import_gives_the_stub", "import _thread",
     "(_thread.allocate_lock().acquire(), type(_thread.LockType()).__name__)", "(True, '_NoOpLock')"},
    {"modules_removed", "",
     "[n for n in ('subprocess', 'socket', 'signal', 'select', 'mmap', 'fcntl', 'resource', 'grp', '_socket') "
     "if n in sys.modules]",
     "[]"},
    {"names_kept_and_helpers_gone", "",
     "(sorted(n for n in globals() if not n.startswith('__')), type(sys.modules).__name__)",
     "(['builtins', 'gc', 'os', 'sys'], 'GuardedModules')"},
};

// Uses a new interpreter per check, which matters more here than elsewhere: the lock-down takes
// names and modules away for good.
class Lockdown : public ::testing::TestWithParam<Check> {
 protected:
  py::SubInterpreter sub_;
};

// The frozen clock ties several rows together: 3351592800 seconds after 1970 is 2076-03-16 14:00
// UTC, the same moment that the gmtime and datetime rows expect. Arguments do not move it, so
// gmtime(0) gives 2076 and not 1970. The monotonic and process clocks stand at 0, but
// clock_gettime_ns gives the wall time even for CLOCK_MONOTONIC.
TEST_P(Lockdown, AfterLoading) {
  const Check& c = GetParam();
  // Loading these modules beforehand gives the modules_removed row something to find missing. The
  // names are deleted again because names_kept_and_helpers_gone expects exactly builtins, gc, os
  // and sys in __main__.
  ASSERT_EQ(main_exec("import socket, select, signal, subprocess\ndel socket, select, signal, subprocess"),
            "");  // there before, gone after
  // Must run before the lock-down: the threading entry that becomes fixed in sys.modules, and the
  // one that imports of _thread receive afterwards, are these stubs.
  ASSERT_EQ(main_exec(THREAD_STUB_SCRIPT), "");
  ASSERT_EQ(main_exec(LOCKDOWN_SCRIPT), "");
  // Runs under the lock-down, so the imports and the writes to sys.modules in the rows meet the
  // guarded versions. The threading row tries assignment, del, pop, update and |= in turn, and the
  // stub must survive all of them.
  ASSERT_EQ(main_exec(c.setup), "");
  // The id row reads the object's real address out of its default repr, the hexadecimal number at
  // its end, and requires id() to differ from it while staying stable for one object and distinct
  // between two.
  EXPECT_EQ(main_eval(c.expression), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Checks, Lockdown, ::testing::ValuesIn(kLockdownChecks), check_name);

}  // namespace
}  // namespace orlix::runner
