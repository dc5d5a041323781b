/*
 * Exposes the match runner to Python as an extension module with one function. A call's arguments
 * are matched against one signature, converted into a MatchConfig, played through run_match and
 * handed back as a dict. Both Python entry points run inside bindings::guarded, and the helpers
 * below them report a failed conversion by throwing. The module object is made once per process
 * and belongs to the interpreter that first asked for it.
 */
#include "runner/engine_module.h"

#include <cstdint>
#include <string>

#include "bindings/controller/argument_matcher.h"
#include "bindings/controller/method_skeleton.h"
#include "bindings/py_convert/boundary.h"
#include "bindings/py_convert/py_error.h"
#include "runner/run_match.h"

namespace orlix::runner {

using bindings::checked;
using bindings::Param;
using bindings::PyErrSet;
using bindings::PyRef;

namespace {

constexpr bindings::Signature kRunGame = bindings::signature(
    "run_game",
    "player_a, player_b, engine_root, map_path, replay=\"replay.replay26\", seed=1, turn_timeout_ms=0", "");

constexpr const char* kRunGameDoc =
    "run_game(player_a, player_b, engine_root, map_path, replay=\"replay.replay26\", seed=1, "
    "turn_timeout_ms=0)\n--\n\n";

std::string text_argument(const Param& param, PyObject* object) {
  return std::string(bindings::convert_argument<std::string_view>(param, object));
}

// An int, or what PyNumber_Index makes of the object, as an unsigned 64-bit
// value; a refusal of PyNumber_Index is renamed after the parameter, an
// OverflowError stays Python's own.
std::uint64_t u64_argument(const Param& param, PyObject* object) {
  try {
    PyRef index = PyLong_Check(object) ? PyRef::borrow(object) : checked(PyNumber_Index(object));
    const unsigned long long value = PyLong_AsUnsignedLongLong(index.get());
    // The all-ones value is both the error mark and a legal result: 18446744073709551615 passes as
    // a seed because no Python error is set, while -1 leaves an OverflowError pending and throws.
    if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) throw PyErrSet{};
    return value;
  } catch (const PyErrSet&) {
    bindings::rename_type_error(param.name);
    throw;
  }
}

// The indexes follow the parameter order in kRunGame, so both must change together. A null entry
// is an optional argument left out, and the default in MatchConfig then stands, such as seed 1.
MatchConfig match_config(const bindings::MatchedArgs& args) {
  const auto& params = kRunGame.params;
  MatchConfig config;
  config.player_a = text_argument(params[0], args[0]);
  config.player_b = text_argument(params[1], args[1]);
  config.engine_root = text_argument(params[2], args[2]);
  config.map_path = text_argument(params[3], args[3]);
  if (args[4] != nullptr) config.replay = text_argument(params[4], args[4]);
  if (args[5] != nullptr) config.seed = u64_argument(params[5], args[5]);
  if (args[6] != nullptr) config.turn_timeout_ms = u64_argument(params[6], args[6]);
  return config;
}

PyObject* run_game(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return bindings::guarded([&] {
    const MatchConfig config = match_config(bindings::match_arguments(kRunGame, args, nargs, kwnames));
    const MatchResult result = run_match(config);
    return result_dict(result, config.replay);
  });
}

// The cast through void (*)() only fits the table's field type; the two flags tell Python the real
// calling convention, so they must agree with run_game's parameters.
PyMethodDef module_methods[] = {
    {"run_game", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&run_game)),
     METH_FASTCALL | METH_KEYWORDS, kRunGameDoc},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, "orlix_engine", "", 0, module_methods,
};

}  // namespace

PyObject* orlix_engine_entry() {
  return bindings::guarded([] {
    static PyObject* module = nullptr;  // kept for the life of the process
    static std::int64_t owner = -1;
    const std::int64_t interpreter = PyInterpreterState_GetID(PyInterpreterState_Get());
    if (module != nullptr) {
      if (interpreter != owner) {
        bindings::raise_error(PyExc_ImportError,
                              "orlix_engine does not support sub-interpreters: it belongs to the interpreter "
                              "that created it");
      }
      return PyRef::borrow(module);
    }
    PyRef created = checked(PyModule_Create(&module_def));
    // The copy gives the static pointer a reference of its own, while `created` goes to the
    // caller. A failed creation throws before this, so a later call tries again.
    module = PyRef(created).release();
    owner = interpreter;
    return created;
  });
}

}  // namespace orlix::runner
