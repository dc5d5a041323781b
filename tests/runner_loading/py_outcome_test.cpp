// The runner's one way to fail: what a step throws becomes the Python error
// held as a value, with the text that the engine's lines show.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "game/fault.h"
#include "python_harness.h"
#include "runner/python/calls.h"
#include "runner/python/py_outcome.h"
#include "support/py_main.h"

namespace orlix::runner {
namespace {

namespace py = testing::py;

struct FailureCase {
  const char* name;
  std::function<void()> step;
  const char* text;  // error_text of the outcome
};

const FailureCase kFailures[] = {
    {"python_error", [] { bindings::raise_error(PyExc_ValueError, "no player today"); },
     "ValueError: no player today"},
    {"python_error_from_a_call", [] { import_module("no_such_module_here"); },
     "ModuleNotFoundError: No module named 'no_such_module_here'"},
    {"internal_fault", [] { fault("class cannot be made"); }, "EngineFault: class cannot be made"},
    {"other_exception", [] { throw std::length_error("too long"); }, "EngineFault: too long"},
    {"out_of_memory", [] { throw std::bad_alloc(); }, "MemoryError: "},
};

class CaptureFailure : public ::testing::TestWithParam<FailureCase> {
 protected:
  void SetUp() override { py::ensure_python(); }
};

TEST_P(CaptureFailure, KeepsTheErrorAsAValueWithItsText) {
  PyOutcome<void> outcome = capture_py_error(GetParam().step);
  EXPECT_FALSE(PyErr_Occurred());
  ASSERT_FALSE(outcome);
  EXPECT_EQ(error_text(std::move(outcome.error())), GetParam().text);
}

TEST_P(CaptureFailure, SameTextInASubInterpreter) {
  py::SubInterpreter sub;
  PyOutcome<void> outcome = capture_py_error(GetParam().step);
  ASSERT_FALSE(outcome);
  EXPECT_EQ(error_text(std::move(outcome.error())), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Capture, GivesTheValueOfAStepThatSucceeds) {
  py::ensure_python();
  PyOutcome<PyRef> outcome = capture_py_error([] { return str_object("kept"); });
  ASSERT_TRUE(outcome);
  EXPECT_EQ(testing::outcome_text(std::move(outcome)), "'kept'");
  EXPECT_FALSE(PyErr_Occurred());
}

// A boundary's steps throw an outcome's error on with value_or_raise; the
// boundary then holds that same exception, not a copy or a wrapper.
TEST(Capture, ValueOrRaiseThrowsTheSameExceptionOn) {
  py::ensure_python();
  PyOutcome<void> inner = capture_py_error([] { bindings::raise_error(PyExc_KeyError, "k"); });
  ASSERT_FALSE(inner);
  PyRef raised = PyErrValue(inner.error()).exception();
  PyOutcome<void> outer = capture_py_error([&] { value_or_raise(std::move(inner)); });
  ASSERT_FALSE(outer);
  EXPECT_EQ(std::move(outer.error()).exception().get(), raised.get());
  EXPECT_FALSE(PyErr_Occurred());
}

}  // namespace
}  // namespace orlix::runner
