// Trial loads: a throw-away sub-interpreter per load, from the file or from
// memory, with the main thread state current again afterwards.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "python_harness.h"
#include "runner/bots/trial_load.h"
#include "support/py_main.h"
#include "support/temp_folder.h"

namespace orlix::runner {
namespace {

using testing::TempFolder;
namespace py = testing::py;

// Both parameterised tests share these cases. The failure text is worded as a load from memory
// gives it; a null one means the load must succeed.
struct TrialCase {
  const char* name;
  const char* main_source;
  std::optional<std::string> failure;  // a prefix of the failure text
};

// The second case passes although its constructor raises, since a trial load needs the class to
// exist but makes no instance of it.
const TrialCase kTrialCases[] = {
    {"loads", "import orlix\nclass Player:\n    def run(self, c):\n        pass\n", std::nullopt},
    {"constructor_never_runs", "class Player:\n    def __init__(self):\n        raise RuntimeError('no')\n",
     std::nullopt},
    {"import_raises", "import math\nmath.sqrt(-1)\n", "ValueError: math domain error"},
    {"no_player", "PLAYER = 1\n", "AttributeError: module 'main' has no attribute 'Player'"},
};

class TrialLoad : public ::testing::TestWithParam<TrialCase> {
 protected:
  void SetUp() override { py::ensure_python(); }

  // The entry file is written even for a load from memory, because its path is passed either way.
  // In memory, slot 1 - team holds a module that raises, so team must be 0 or 1, and running the
  // wrong slot shows up as a RuntimeError.
  std::optional<std::string> load(bool from_memory, const std::string& source, int team) {
    const std::string entry = bots_.write("bot/main.py", source).string();
    std::optional<MemorySources> memory;
    if (from_memory) {
      memory.emplace();
      (*memory)[static_cast<std::size_t>(team)] = {{"main", source}};
      (*memory)[static_cast<std::size_t>(1 - team)] = {{"main", "raise RuntimeError('the other team')\n"}};
    }
    auto failure = trial_load_bot(py::main_thread_state(), ORLIX_ENGINE_ROOT, memory, entry, team);
    // The thread state is checked first because PyErr_Occurred reads the error indicator of
    // whichever thread state is current.
    EXPECT_EQ(PyThreadState_Get(), py::main_thread_state());
    EXPECT_FALSE(PyErr_Occurred());
    return failure;
  }

  TempFolder bots_{"orlix_trial"};
};

void expect_failure(const std::optional<std::string>& got, const std::optional<std::string>& want) {
  if (!want) {
    EXPECT_EQ(got, std::nullopt);
    return;
  }
  // ASSERT leaves this void function on failure, so the dereferences below never meet an empty
  // optional.
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->substr(0, want->size()), *want) << *got;
}

TEST_P(TrialLoad, FromTheEntryFile) {
  const auto& c = GetParam();
  auto want = c.failure;
  // A bot loaded from its file is imported as player_mod, one from memory as main, so only the
  // no_player text needs its module name swapped.
  if (want && want->find("module 'main'") != std::string::npos) {
    want = "AttributeError: module 'player_mod' has no attribute 'Player'";
  }
  expect_failure(load(false, c.main_source, 0), want);
}

TEST_P(TrialLoad, FromMemoryForEitherTeam) {
  const auto& c = GetParam();
  for (int team : {0, 1}) expect_failure(load(true, c.main_source, team), c.failure);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrialLoad, ::testing::ValuesIn(kTrialCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Slot 0 has a module but no main, and the expected error shows that the entry path does not stand
// in for it.
TEST(TrialLoadFailures, MemoryWithoutMainIsModuleNotFound) {
  py::ensure_python();
  MemorySources memory;
  memory[0] = {{"lib", "X = 1\n"}};
  EXPECT_EQ(trial_load_bot(py::main_thread_state(), ORLIX_ENGINE_ROOT, memory, "unused/main.py", 0),
            "ModuleNotFoundError: No module named 'main'");
}

// The bot itself imports nothing, so the error comes from the load's own import of orlix.
TEST(TrialLoadFailures, EngineRootWithoutOrlixFailsTheImport) {
  py::ensure_python();
  TempFolder bots("orlix_trial_root");
  const std::string entry = bots.write("bot/main.py", "class Player:\n    pass\n").string();
  EXPECT_EQ(trial_load_bot(py::main_thread_state(), bots.path() / "no_engine_here", std::nullopt, entry, 1),
            "ModuleNotFoundError: No module named 'orlix'");
}

// The bytes 0xFF and 0xFE occur in no valid UTF-8 text.
TEST(TrialLoadFailures, EngineRootWithoutUtf8FormIsAnEngineFault) {
  py::ensure_python();
  TempFolder bots("orlix_trial_root");
  const std::string entry = bots.write("bot/main.py", "class Player:\n    pass\n").string();
  EXPECT_EQ(trial_load_bot(py::main_thread_state(), "/srv/\xff\xfe", std::nullopt, entry, 0),
            "EngineFault: engine path is not valid UTF-8");
}

TEST(TrialLoadFailures, LeavesTheMainInterpreterAsItWas) {
  py::ensure_python();
  TempFolder bots("orlix_trial_main");
  // The bot changes sys.path of the interpreter it runs in; the main one's list, compared as text,
  // must stay the same.
  const std::string entry = bots.write("bot/main.py", "import sys\nsys.path.append('x')\nclass Player:\n    pass\n").string();
  const std::string before = testing::main_eval("list(__import__('sys').path)");
  EXPECT_EQ(trial_load_bot(py::main_thread_state(), ORLIX_ENGINE_ROOT, std::nullopt, entry, 0), std::nullopt);
  EXPECT_EQ(testing::main_eval("list(__import__('sys').path)"), before);
  EXPECT_EQ(testing::main_eval("'player_mod' in __import__('sys').modules"), "False");
}

}  // namespace
}  // namespace orlix::runner
