#pragma once
// The configuration of every sub-interpreter in which bot code runs (trial
// loads and unit interpreters): the main interpreter's allocator and GIL, no
// fork or exec, threads allowed. Header-only, so that code outside the runner
// (the binding tests' harness) makes its interpreters the same way.

#include <Python.h>

namespace orlix::runner {

inline PyInterpreterConfig bot_interpreter_config() {
  return {
      .use_main_obmalloc = 1,
      .allow_fork = 0,
      .allow_exec = 0,
      .allow_threads = 1,
      .allow_daemon_threads = 1,
      .check_multi_interp_extensions = 0,
      .gil = PyInterpreterConfig_SHARED_GIL,
  };
}

}  // namespace orlix::runner
