// The Controller class object: its slots, flags and method table.

#include <string>

#include "bindings/controller/controller.h"
#include "bindings/controller/method_table.h"
#include "bindings/py_convert/py_error.h"
#include "game/fault.h"

namespace orlix::bindings {

namespace {

PyObject* no_constructor(PyTypeObject* type, PyObject*, PyObject*) {
  PyErr_Format(PyExc_TypeError, "No constructor defined for %s", type->tp_name);
  return nullptr;
}

// On the owner thread the share is released. Elsewhere it is left alone (the
// game cell belongs to the owner's thread) and the drop is reported.
void controller_dealloc(PyObject* self) {
  auto* controller = reinterpret_cast<Controller*>(self);
  PyTypeObject* type = Py_TYPE(self);
  if (controller->owner == std::this_thread::get_id()) {
    controller->game.~GameHandle();
  } else {
    PyObject* pending = PyErr_GetRaisedException();
    const std::string text = std::string(kControllerTypePath) + " is unsendable, but is being dropped on another thread";
    PyErr_SetString(PyExc_RuntimeError, text.c_str());
    PyErr_WriteUnraisable(nullptr);  // not `self`: a hook holding it would revive it mid-dealloc
    PyErr_SetRaisedException(pending);
  }
  type->tp_free(self);
  Py_DECREF(type);
}

}  // namespace

PyTypeObject* make_controller_type() {
  PyType_Slot slots[] = {
      {Py_tp_dealloc, reinterpret_cast<void*>(controller_dealloc)},
      {Py_tp_new, reinterpret_cast<void*>(no_constructor)},
      {Py_tp_methods, controller_method_defs()},
      {0, nullptr},
  };
  PyType_Spec spec{
      .name = "builtins.Controller",  // sets __module__ to "builtins"
      .basicsize = static_cast<int>(sizeof(Controller)),
      .itemsize = 0,
      // No subclassing, no GC (it holds no Python object). Immutable, because
      // one class object serves every interpreter of the match: a bot that
      // could replace a method on it would change the other team's
      // Controllers too.
      .flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE,
      .slots = slots,
  };
  auto* type = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&spec));
  // Messages that name the class ("'Controller' object has no attribute ...")
  // use the bare name, as for any builtin class.
  if (type != nullptr) type->tp_name = "Controller";
  return type;
}

PyTypeObject* controller_type_slow() {
  try {
    return process_state().controller_type;
  } catch (const PyErrSet&) {
    PyErr_Print();
    fault("failed to create type object for Controller");
  }
}

}  // namespace orlix::bindings
