// `datetime`, which LOCKDOWN_SCRIPT patches, rests on the extension module
// `_datetime`, whose static types are made on its first import and live as
// long as the process (a sub-interpreter reuses them). They are made here, in
// the main interpreter before any test, with the leak checker told so.

#include <gtest/gtest.h>

#include "python_harness.h"
#include "support/py_main.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orlix::testing::py {
namespace {

class ProcessLifetimeModules : public ::testing::Environment {
 public:
  void SetUp() override {
    ensure_python();
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler lifetime_types;
#endif
    ASSERT_EQ(main_exec("import datetime"), "");
  }
};

[[maybe_unused]] ::testing::Environment* const g_lifetime_modules =
    ::testing::AddGlobalTestEnvironment(new ProcessLifetimeModules);

}  // namespace
}  // namespace orlix::testing::py
