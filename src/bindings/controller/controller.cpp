/*
 * Builds Controller objects field by field, and holds the out-of-line refusals that
 * borrow_controller calls when the receiver's type, thread or interpreter is wrong.
 */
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
  // tp_alloc returns zeroed memory and runs no C++ constructors, so the handle is constructed in
  // place; assigning would treat raw memory as a live GameHandle.
  new (&controller->game) GameHandle(std::move(share));
  controller->id = unit_id;
  new (&controller->owner) std::thread::id(std::this_thread::get_id());
  controller->interpreter = PyInterpreterState_Get();
  return object;
}

namespace detail {

void refuse_receiver(PyObject* receiver) { raise_cannot_convert(receiver, "Controller"); }

void refuse_thread() { fault(std::string(kControllerTypePath) + " is unsendable, but sent to another thread"); }

void refuse_interpreter() {
  fault(std::string(kControllerTypePath) + " is unsendable, but sent to another interpreter");
}

}  // namespace detail

}  // namespace orlix::bindings
