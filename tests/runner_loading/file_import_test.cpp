// The import path of a bot's interpreter and loading `Player` from the entry
// file, each in a fresh unit sub-interpreter.

#include <gtest/gtest.h>

#include <string>

#include "python_harness.h"
#include "runner/bots/bot_import.h"
#include "runner/bots/sys_path.h"
#include "support/py_main.h"
#include "support/temp_folder.h"

namespace orlix::runner {
namespace {

using testing::main_eval;
using testing::main_exec;
using testing::TempFolder;
using testing::py::SubInterpreter;

// The path is not searched for earlier entries: a second call puts the same pair in front again,
// so the four first entries are the pair twice. The py folder comes before the root, so a module
// found in both is taken from py.
TEST(SetupSysPath, InsertsThePackageFolderAndTheRootEveryTime) {
  SubInterpreter sub;
  ASSERT_TRUE(setup_sys_path("/srv/engine"));
  ASSERT_TRUE(setup_sys_path("/srv/engine"));
  EXPECT_EQ(main_eval("__import__('sys').path[:4]"),
            "['/srv/engine/py', '/srv/engine', '/srv/engine/py', '/srv/engine']");
}

TEST(SetupSysPath, RootWithoutUtf8FormIsAnEngineFault) {
  SubInterpreter sub;
  // The bytes ff and fe occur in no valid UTF-8 text, so the path cannot become a Python string.
  // The error has to name the engine path and not surface as a UnicodeDecodeError.
  auto result = setup_sys_path("/srv/\xff\xfe");
  ASSERT_FALSE(result);
  EXPECT_EQ(error_text(std::move(result.error())), "EngineFault: engine path is not valid UTF-8");
}

TEST(EntryFolder, IsTheFolderPartAsText) {
  // A bare file name gives the empty text, while "./main.py" gives ".", so the two stay distinct
  // on the import path. An empty entry and "/" both give ".".
  const std::pair<const char*, const char*> cases[] = {
      {"bots/a/main.py", "bots/a"}, {"main.py", ""}, {"/main.py", "/"}, {"./main.py", "."}, {"", "."}, {"/", "."},
  };
  for (const auto& [entry, folder] : cases) EXPECT_EQ(entry_folder_text(entry), folder) << entry;
}

// Runs each test in its own sub-interpreter with its own folder. The folder is declared before the
// interpreter, so it is destroyed after it and outlives whatever the interpreter still does at its
// end.
class FileImport : public ::testing::Test {
 protected:
  std::string entry(std::string_view main_source) {
    return bots_.write("a/main.py", main_source).string();
  }
  // Stops Python from leaving __pycache__ folders beside the sources that these tests import.
  void SetUp() override { ASSERT_EQ(main_exec("import sys\nsys.dont_write_bytecode = True"), ""); }

  // Takes the steps in their required order, engine path first and then the bot, so the bot's
  // folder ends up in front. A failed path set-up is recorded as a test failure, but the import is
  // still tried. Each call puts the engine's pair on the path once more.
  PyOutcome<PyRef> import(const std::string& entry_path) {
    if (auto path = setup_sys_path(ORLIX_ENGINE_ROOT); !path) ADD_FAILURE() << error_text(std::move(path.error()));
    return import_bot_from_file(entry_path);
  }

  TempFolder bots_{"orlix_file_import"};
  SubInterpreter sub_;
};

TEST_F(FileImport, RunsTheEntryAsPlayerModWithItsFolderFirstOnThePath) {
  bots_.write("a/helper.py", "VALUE = 41\n");
  // The main block raises, so the load succeeds only if the entry runs under a name other than
  // __main__. The helper import succeeds only if the entry's folder is on the path: 41 + 1 gives
  // the 42 checked below.
  const std::string path = entry(
      "import sys, helper\n"
      "NAME = __name__\n"
      "if __name__ == '__main__':\n"
      "    raise RuntimeError('main block ran')\n"
      "class Player:\n"
      "    value = helper.VALUE + 1\n");
  auto player = import(path);
  ASSERT_TRUE(player) << error_text(std::move(player.error()));
  // Both calls return borrowed references, so there is nothing to release. The dictionary takes
  // its own reference to the class when it is stored.
  PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
  ASSERT_EQ(PyDict_SetItemString(globals, "Player", player->get()), 0);
  EXPECT_EQ(main_eval("Player.value"), "42");
  // The class still names player_mod as its module, but no such entry is left in sys.modules, so
  // looking it up raises the KeyError.
  EXPECT_EQ(main_eval("__import__('sys').modules[Player.__module__].NAME"), "raised KeyError: 'player_mod'");
  EXPECT_EQ(main_eval("Player.__module__"), "'player_mod'");
  const std::string folder = (bots_.path() / "a").string();
  EXPECT_EQ(main_eval("__import__('sys').path[:3]"),
            "['" + folder + "', '" ORLIX_ENGINE_ROOT "/py', '" ORLIX_ENGINE_ROOT "']");
}

TEST_F(FileImport, FolderAlreadyOnThePathIsNotAddedAgain) {
  const std::string path = entry("class Player:\n    pass\n");
  ASSERT_TRUE(import(path));
  // Calls the loader directly, not through the fixture's import, so the engine's pair is not put
  // in front again. The folder is on the path from the first load and must still be counted once.
  ASSERT_TRUE(import_bot_from_file(path));
  const std::string folder = (bots_.path() / "a").string();
  EXPECT_EQ(main_eval("__import__('sys').path.count('" + folder + "')"), "1");
}

TEST_F(FileImport, BareFileNameUsesTheWorkingDirectoryEntry) {
  ASSERT_TRUE(import(entry("class Player:\n    pass\n")));  // something on the path first
  ASSERT_EQ(main_exec("import os\n_old = os.getcwd()\nos.chdir(" + std::string("'") + (bots_.path() / "a").string() +
                      "')"),
            "");
  // A bare name has the empty folder text, and Python reads an empty entry in sys.path as the
  // current directory. The folder change above is what makes the file findable.
  auto player = import_bot_from_file("main.py");
  // The working directory belongs to the whole process, so it is restored before the assertion
  // that could leave the test early.
  EXPECT_EQ(main_exec("os.chdir(_old)"), "");
  ASSERT_TRUE(player) << error_text(std::move(player.error()));
  EXPECT_EQ(main_eval("__import__('sys').path[0]"), "''");
}

TEST_F(FileImport, FailuresComeBackAsTheirErrors) {
  struct Case {
    const char* source;  // nullptr: no entry file at all
    std::string error;
  };
  const Case cases[] = {
      {"x = 1\n", "AttributeError: module 'player_mod' has no attribute 'Player'"},
      {"1 / 0\n", "ZeroDivisionError: division by zero"},
      {"import no_such_module_here\n", "ModuleNotFoundError: No module named 'no_such_module_here'"},
      {"def broken(:\n", "SyntaxError: invalid syntax"},
  };
  int folder = 0;
  for (const auto& c : cases) {
    // A folder per case: the import system's cached bytecode must not stand
    // in for a file rewritten within the same second.
    const std::string path = bots_.write("case" + std::to_string(++folder) + "/main.py", c.source).string();
    auto player = import(path);
    ASSERT_FALSE(player) << c.source;
    const std::string text = error_text(std::move(player.error()));
    // Just the start is compared, because Python adds the place to the text of a SyntaxError, and
    // the other cases need no more.
    EXPECT_EQ(text.substr(0, c.error.size()), c.error) << c.source;
  }
  auto missing = import((bots_.path() / "nowhere" / "main.py").string());
  ASSERT_FALSE(missing);
  // A search that may match at position 0 alone is a test of the beginning; the rest of the
  // message holds a path that changes from run to run.
  EXPECT_EQ(error_text(std::move(missing.error())).rfind("FileNotFoundError: ", 0), 0u);
  // The failures were handed over as values, so none may remain set in the interpreter, where a
  // later call would trip over it.
  EXPECT_FALSE(PyErr_Occurred());
}

}  // namespace
}  // namespace orlix::runner
