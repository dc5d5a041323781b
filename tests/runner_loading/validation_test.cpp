// Validation of bot sources, in the main interpreter and in a sub-interpreter.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "python_harness.h"
#include "runner/bots/validation.h"
#include "support/py_main.h"

namespace orlix::runner {
namespace {

namespace py = testing::py;

struct ValidationCase {
  const char* name;
  BotSourceMap sources;
  std::string error;  // "" when the sources pass

  // GoogleTest finds this by argument-dependent lookup and shows the case name in its output
  // instead of dumping the object.
  friend void PrintTo(const ValidationCase& c, std::ostream* out) { *out << c.name; }
};

const ValidationCase kCases[] = {
    {"tuple_of_plain_names", {{"main", "try:\n    pass\nexcept (ValueError, KeyError):\n    pass\n"}}, ""},
    {"game_error", {{"main", "try:\n    pass\nexcept GameError:\n    pass\n"}}, ""},
    {"except_star_allowed_names", {{"main", "try:\n    pass\nexcept* (OSError, TypeError) as group:\n    pass\n"}},
     ""},
    {"imports_and_calls_are_free", {{"main", "import os, ctypes\nos.system('true') if False else None\n"}}, ""},
    {"empty_map", {}, ""},
    {"dotted_name_in_tuple",
     {{"main", "try:\n    pass\nexcept (ValueError, mod.Error):\n    pass\n"}},
     "ValueError: <bot>/main.py:3: except handler types must be plain names"},
    {"call_as_type",
     {{"lib.util", "try:\n    pass\nexcept errors():\n    pass\n"}},
     "ValueError: <bot>/lib/util.py:3: except handler types must be plain names"},
    {"base_exception",
     {{"main", "try:\n    pass\nexcept BaseException:\n    pass\n"}},
     "ValueError: <bot>/main.py:3: `BaseException` is not an allowed exception type"},
    {"first_missing_name_in_order",
     {{"main", "try:\n    pass\nexcept (ValueError, SystemExit, KeyboardInterrupt):\n    pass\n"}},
     "ValueError: <bot>/main.py:3: `SystemExit` is not an allowed exception type"},
    {"bare_except",
     {{"main", "x = 1\ntry:\n    pass\nexcept:\n    pass\n"}},
     "ValueError: <bot>/main.py:4: bare `except:` is not allowed; use a specific exception type"},
    {"finally_at_its_first_statement",
     {{"main", "try:\n    pass\nfinally:\n    # a comment first\n\n    x = 1\n"}},
     "ValueError: <bot>/main.py:6: `finally` blocks are not allowed"},
    {"except_star_with_finally",
     {{"main", "try:\n    pass\nexcept* ValueError:\n    pass\nfinally:\n    y = 2\n"}},
     "ValueError: <bot>/main.py:6: `finally` blocks are not allowed"},
    {"except_star_handler_names",
     {{"main", "try:\n    pass\nexcept* KeyboardInterrupt:\n    pass\n"}},
     "ValueError: <bot>/main.py:3: `KeyboardInterrupt` is not an allowed exception type"},
    {"breadth_first_order",
     {{"main", "def f():\n    try:\n        pass\n    except:\n        pass\ntry:\n    pass\nfinally:\n    z = 3\n"}},
     "ValueError: <bot>/main.py:9: `finally` blocks are not allowed"},
    {"root_init_label",
     {{"", "try:\n    pass\nexcept:\n    pass\n"}},
     "ValueError: <bot>/.py:3: bare `except:` is not allowed; use a specific exception type"},
    // str() of a SyntaxError shows the base name of its file name.
    {"syntax_error_names_the_label",
     {{"lib.util", "def broken(:\n    pass\n"}},
     "SyntaxError: invalid syntax (util.py, line 1)"},
    {"indentation_error", {{"main", "if True:\npass\n"}},
     "IndentationError: expected an indented block after 'if' statement on line 1 (main.py, line 2)"},
    // What a bot folder beyond the reader's limits gives.
    {"too_large_bot",
     {{too_large_module({}), std::string(kTooLargeSource)}},
     "SyntaxError: invalid syntax (bot folder too large: more than 100000 entries or 33554432 bytes of *.py, "
     "line 1)"},
    {"first_bad_file_in_map_order",
     {{"a", "try:\n    pass\nexcept:\n    pass\n"}, {"b", "try:\n    pass\nfinally:\n    pass\n"}},
     "ValueError: <bot>/a.py:3: bare `except:` is not allowed; use a specific exception type"},
};

class Validation : public ::testing::TestWithParam<std::tuple<ValidationCase, py::Where>> {};

TEST_P(Validation, ReportsTheFirstViolationAsAValue) {
  const auto& [c, where] = GetParam();
  py::ensure_python();
  // Held by pointer so that it exists just for the Sub runs and lasts until the checks at the end
  // of the test.
  std::unique_ptr<py::SubInterpreter> sub;
  if (where == py::Where::Sub) sub = std::make_unique<py::SubInterpreter>();
  // The names in __main__ are taken before and after, since validation must leave none behind
  // there.
  const std::string main_before = testing::main_eval("sorted(globals())");
  PyOutcome<void> checked = validate_bot_sources(c.sources);
  EXPECT_FALSE(PyErr_Occurred());
  // A pass becomes the empty string to match the table; the error is moved out only in the branch
  // where there is one.
  EXPECT_EQ(checked ? std::string() : error_text(std::move(checked.error())), c.error);
  EXPECT_EQ(testing::main_eval("sorted(globals())"), main_before);
}

// Combine runs each case in both interpreters, and the suffix keeps the two names distinct, such
// as bare_except_main and bare_except_sub.
INSTANTIATE_TEST_SUITE_P(Cases, Validation,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(py::Where::Main, py::Where::Sub)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == py::Where::Main ? "_main" : "_sub");
                         });

// str() cuts the file name to util.py, so the table cannot check the whole label. This test hands
// the exception object to __main__ and reads its attributes there.
TEST(ValidationScript, SyntaxErrorCarriesTheLabelAsFileName) {
  py::ensure_python();
  py::SubInterpreter sub;
  PyOutcome<void> checked = validate_bot_sources({{"lib.util", "x = (\n"}});
  ASSERT_FALSE(checked);
  PyRef exception = std::move(checked.error()).exception();
  PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
  ASSERT_EQ(PyDict_SetItemString(main, "error", exception.get()), 0);
  EXPECT_EQ(testing::main_eval("(type(error).__name__, error.filename, error.lineno)"),
            "('SyntaxError', '<bot>/lib/util.py', 1)");
  // Drops the dictionary's reference to the exception while the sub-interpreter still exists. It
  // empties all of __main__, so it has to come after the last evaluation.
  PyDict_Clear(main);
}

TEST(ValidationScript, AllowsExactlySixtySevenNames) {
  py::ensure_python();
  testing::py::SubInterpreter sub;
  // The script runs on an empty sources map with _g as its globals, so its ALLOWED set can be read
  // from _g afterwards.
  ASSERT_EQ(testing::main_exec("import builtins\n_g = {'sources': {}}"), "");
  PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
  // The length is passed, so the text need not end in a null byte.
  PyRef text = PyRef::steal(PyUnicode_FromStringAndSize(VALIDATION_SCRIPT.data(),
                                                        static_cast<Py_ssize_t>(VALIDATION_SCRIPT.size())));
  ASSERT_EQ(PyDict_SetItemString(main, "_vs", text.get()), 0);
  ASSERT_EQ(testing::main_exec("exec(_vs, _g)"), "");
  // The count and the comparison below support each other: if ALLOWED also held SystemExit, the
  // union would hide it, but the count would be 68. The 67 are 66 built-in names and GameError;
  // with the three excluded ones, builtins has 69 such names.
  EXPECT_EQ(testing::main_eval("len(_g['ALLOWED'])"), "67");
  // Every built-in exception class but three, and GameError.
  EXPECT_EQ(testing::main_eval(
                "sorted(n for n in dir(builtins) if isinstance(getattr(builtins, n), type) and "
                "issubclass(getattr(builtins, n), BaseException)) == sorted(_g['ALLOWED'] - {'GameError'} | "
                "{'BaseException', 'KeyboardInterrupt', 'SystemExit'})"),
            "True");
}

}  // namespace
}  // namespace orlix::runner
