#include "bindings/process_state.h"

#include <cstddef>

#include "bindings/controller/controller.h"
#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "bindings/py_ref.h"

namespace orlix::bindings {

namespace {

constexpr const char* kCapsuleName = "orlix_engine.process_state";
constexpr const char* kStateKey = "orlix_engine.process_state";

// Changes whenever the state or the Controller instance changes shape, so
// that copies built from other sources do not share objects they would read
// differently.
constexpr std::uint64_t kVersion = 2;
constexpr std::uint64_t kProcessStateLayout =
    kVersion << 32 | sizeof(ProcessState) << 16 | sizeof(Controller);

// The state made by this copy, if it is the first; never released.
ProcessState g_made{};

PyObject* main_state_dict() {
  PyObject* dict = PyInterpreterState_GetDict(PyInterpreterState_Main());
  if (dict == nullptr) raise_error(PyExc_ImportError, "the main interpreter has no state dict");
  return dict;
}

ProcessState& adopt(PyObject* capsule) {
  auto* state = static_cast<ProcessState*>(PyCapsule_GetPointer(capsule, kCapsuleName));
  if (state == nullptr) throw PyErrSet{};
  if (state->layout != kProcessStateLayout) {
    raise_error(PyExc_ImportError,
                "the engine's bindings are already loaded from another build; they cannot share one process");
  }
  detail::g_process_state = state;
  return *state;
}

ProcessState& make_in_main(PyObject* dict) {
  PyTypeObject* controller = make_controller_type();
  if (controller == nullptr) throw PyErrSet{};
  PyObject* fault = make_engine_fault_type();
  if (fault == nullptr) throw PyErrSet{};  // the class stays unused: a process-lifetime object anyway
  g_made = ProcessState{
      .layout = kProcessStateLayout,
      .controller_type = controller,
      .engine_fault = fault,
      .cache_table = &own_cache_table,
      .controller_module = nullptr,
      .turns_enforced = false,
      .acting_unit = 0,
  };
  PyRef capsule = checked(PyCapsule_New(&g_made, kCapsuleName, nullptr));
  checked_status(PyDict_SetItemString(dict, kStateKey, capsule.get()));
  detail::g_process_state = &g_made;
  return g_made;
}

}  // namespace

namespace detail {

ProcessState* g_process_state = nullptr;

ProcessState& attach_process_state() {
  // Another copy may have made it since: look in the main interpreter's
  // dict first. Every interpreter the engine makes shares the main one's
  // GIL, so reading that dict from a sub-interpreter is safe.
  PyObject* dict = main_state_dict();
  PyObject* capsule = PyDict_GetItemString(dict, kStateKey);  // borrowed
  if (capsule != nullptr) return adopt(capsule);
  if (PyInterpreterState_Get() != PyInterpreterState_Main()) {
    raise_error(PyExc_ImportError,
                "orlix_engine's classes are made by the main interpreter; it has not made them yet");
  }
  return make_in_main(dict);
}

}  // namespace detail

}  // namespace orlix::bindings
