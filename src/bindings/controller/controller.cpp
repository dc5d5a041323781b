#include "bindings/controller/controller.h"

#include <new>
#include <string>

#include "bindings/py_convert/py_error.h"
#include "game/fault.h"

namespace orlix::bindings {

PyRef create_controller(GameHandle share, std::uint32_t unit_id) {
  PyTypeObject* type = controller_type();
  PyRef object = checked(type->tp_alloc(type, 0));
  auto* controller = reinterpret_cast<Controller*>(object.get());
  new (&controller->game) GameHandle(std::move(share));
  controller->id = unit_id;
  new (&controller->owner) std::thread::id(std::this_thread::get_id());
  controller->interpreter = PyInterpreterState_Get();
  return object;
}

Controller& borrow_controller(PyObject* receiver) {
  PyTypeObject* type = controller_type();
  if (Py_TYPE(receiver) != type) raise_cannot_convert(receiver, "Controller");
  auto& controller = *reinterpret_cast<Controller*>(receiver);
  if (controller.owner != std::this_thread::get_id()) {
    fault(std::string(kControllerTypePath) + " is unsendable, but sent to another thread");
  }
  if (controller.interpreter != PyInterpreterState_Get()) {
    fault(std::string(kControllerTypePath) + " is unsendable, but sent to another interpreter");
  }
  return controller;
}

}  // namespace orlix::bindings
