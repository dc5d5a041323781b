#include "bindings/controller/controller_module.h"

#include <cstdint>

#include "bindings/controller/controller.h"
#include "bindings/py_convert/boundary.h"
#include "bindings/py_convert/py_error.h"

namespace orlix::bindings {

namespace {

// m_size 0: a second interpreter's import calls the entry again (instead of
// copying the first module's dict), and the entry refuses it.
PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "controller_mod",
    "",  // __doc__ is the empty string
    0,
    nullptr,
};

struct StoredModule {
  PyObject* module = nullptr;  // kept for the life of the process
  std::int64_t interpreter = -1;
};

StoredModule& stored() {
  static StoredModule module;
  return module;
}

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

PyRef controller_module() {
  StoredModule& module = stored();
  const std::int64_t interpreter = PyInterpreterState_GetID(PyInterpreterState_Get());
  if (module.module != nullptr) {
    if (module.interpreter != interpreter) {
      raise_error(PyExc_ImportError,
                  "controller_mod does not support sub-interpreters: it belongs to the interpreter "
                  "that created it");
    }
    return PyRef::borrow(module.module);
  }
  PyRef created = checked(PyModule_Create(&module_def));
  controller_mod_init(created.get());
  module.module = PyRef(created).release();
  module.interpreter = interpreter;
  return created;
}

PyObject* controller_mod_entry() {
  return guarded([] { return controller_module(); });
}

}  // namespace orlix::bindings
