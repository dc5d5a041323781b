#pragma once
// The table-driven snippet test: each file lists its cases and instantiates
// them; every case runs once in the main interpreter and once in a new unit
// sub-interpreter.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "python_harness.h"

namespace orlix::testing::py {

class SnippetTest : public ::testing::TestWithParam<std::tuple<SnippetCase, Where>> {};

std::string snippet_case_name(const ::testing::TestParamInfo<std::tuple<SnippetCase, Where>>& info);

}  // namespace orlix::testing::py

// Used inside namespace orlix::testing::py.
#define ORLIX_SNIPPET_CASES(prefix, cases)                                                               \
  INSTANTIATE_TEST_SUITE_P(prefix, SnippetTest,                                 \
                           ::testing::Combine(::testing::ValuesIn(cases),                                \
                                              ::testing::Values(::orlix::testing::py::Where::Main,       \
                                                                ::orlix::testing::py::Where::Sub)),      \
                           ::orlix::testing::py::snippet_case_name)
