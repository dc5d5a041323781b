#include "bindings/controller/controller_module.h"

#include <string>

#include "bindings/controller/controller.h"
#include "bindings/process_state.h"
#include "bindings/py_convert/boundary.h"
#include "bindings/py_convert/py_error.h"

namespace orlix::bindings {

namespace {

// m_size 0: a second interpreter's import calls the entry again (instead of
// copying the first module's dict), and the entry refuses it.
PyModuleDef module_def = {
    .m_base = PyModuleDef_HEAD_INIT,
    .m_name = "controller_mod",
    .m_doc = "",  // __doc__ is the empty string
    .m_size = 0,
};

}  // namespace

void add_controller_class(PyObject* module) {
  PyObject* type = reinterpret_cast<PyObject*>(controller_type());
  PyRef all = PyRef::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw PyErrSet{};
    PyErr_Clear();
    all = checked(PyList_New(0));
    checked_status(PyObject_SetAttrString(module, "__all__", all.get()));
  }
  PyRef name = checked(PyUnicode_FromString("Controller"));
  checked_status(PyList_Append(all.get(), name.get()));
  checked_status(PyObject_SetAttrString(module, "Controller", type));
}

void controller_mod_init(PyObject* module) { add_controller_class(module); }

void require_main_interpreter(const PyModuleDef& def) {
  if (PyInterpreterState_Get() != PyInterpreterState_Main()) {
    raise_error(PyExc_ImportError, std::string(def.m_name) +
                                       " does not support sub-interpreters: it belongs to the interpreter "
                                       "that created it");
  }
}

PyRef main_interpreter_module(PyModuleDef& def, PyObject*& kept, void (*fill)(PyObject* module)) {
  require_main_interpreter(def);
  if (kept != nullptr) return PyRef::borrow(kept);
  PyRef created = checked(PyModule_Create(&def));
  fill(created.get());
  kept = PyRef(created).release();  // kept for the life of the process
  return created;
}

PyRef controller_module() {
  // Refused before the process state is touched, so that a sub-interpreter
  // asking first leaves the main interpreter free to make everything.
  require_main_interpreter(module_def);
  return main_interpreter_module(module_def, process_state().controller_module, controller_mod_init);
}

PyObject* controller_mod_entry() {
  return guarded([] { return controller_module(); });
}

}  // namespace orlix::bindings
