/*
 * Builds the extension module and its one function, which gathers its arguments into a config,
 * runs the match and converts the result to a dict. The module is created once, in the main
 * interpreter, and later calls get the same object.
 */
#include "runner/engine/engine_module.h"

#include <cstdint>
#include <string>

#include "bindings/controller/controller_module.h"
#include "bindings/controller/method_table.h"
#include "bindings/py_convert/boundary.h"
#include "bindings/py_convert/py_error.h"
#include "runner/match/run_match.h"

namespace orlix::runner {

using bindings::checked;
using bindings::PyRef;

namespace {

// The defaults stand in this text; the C++ function declares none and takes all seven arguments.
inline constexpr bindings::Signature kRunGame = bindings::signature(
    "run_game",
    R"(player_a, player_b, engine_root, map_path, replay="replay.replay26", seed=1, turn_timeout_ms=0)", "");

PyRef run_game(std::string player_a, std::string player_b, std::string engine_root, std::string map_path,
               std::string replay, std::uint64_t seed, std::uint64_t turn_timeout_ms) {
  MatchConfig config;
  config.player_a = std::move(player_a);
  config.player_b = std::move(player_b);
  config.engine_root = std::move(engine_root);
  config.map_path = std::move(map_path);
  config.replay = std::move(replay);
  config.seed = seed;
  config.turn_timeout_ms = turn_timeout_ms;
  const MatchResult result = run_match(config);
  // The path is read from the config because `replay` itself has been moved from.
  return result_dict(result, config.replay);
}

PyMethodDef* module_methods() {
  // The method table holds a bare pointer into this string, and CPython keeps using the table
  // after this returns, so both are static.
  static const std::string doc = bindings::function_doc(kRunGame);
  static PyMethodDef methods[] = {
      bindings::function_def<kRunGame, run_game>(doc.c_str()),
      {nullptr, nullptr, 0, nullptr},
  };
  return methods;
}

PyModuleDef& module_def() {
  static PyModuleDef def = {
      .m_base = PyModuleDef_HEAD_INIT,
      .m_name = "orlix_engine",
      .m_doc = "",
      .m_size = 0,
      .m_methods = module_methods(),
  };
  return def;
}

}  // namespace

PyObject* orlix_engine_entry() {
  return bindings::guarded([] {
    static PyObject* module = nullptr;  // kept for the life of the process
    // This comes before the cached module is returned, so a sub-interpreter is refused even when
    // the module exists already.
    if (PyInterpreterState_Get() != PyInterpreterState_Main()) {
      bindings::raise_error(PyExc_ImportError,
                            "orlix_engine does not support sub-interpreters: it belongs to the interpreter "
                            "that created it");
    }
    if (module != nullptr) return PyRef::borrow(module);
    // The engine's copy of the bindings makes the process's Controller class,
    // EngineFault and controller_mod, before anything else can.
    bindings::controller_module();
    PyRef created = checked(PyModule_Create(&module_def()));
    // The static keeps a reference of its own, never released, while `created` goes to the caller.
    // It is set only after creation succeeds, so a failed attempt leaves it null and the next call
    // tries again.
    module = PyRef(created).release();
    return created;
  });
}

}  // namespace orlix::runner
