#pragma once
// The Controller: the one Python class through which a bot acts for one unit.
// An instance holds a share of the match's game cell, the unit id and the
// thread and interpreter that made it; nothing else (no team, no cache, no
// expiry), so a Controller kept from an earlier turn answers like a new one.

#include <Python.h>

#include <cstdint>
#include <string_view>
#include <thread>

#include "bindings/game_cell.h"
#include "bindings/process_state.h"
#include "bindings/py_ref.h"

namespace orlix::bindings {

struct Controller {
  PyObject_HEAD
  GameHandle game;
  std::uint32_t id;
  std::thread::id owner;
  // Units must not share objects: a Controller that reaches another unit's
  // interpreter is refused there.
  PyInterpreterState* interpreter;
};

// The name under which the unsendable texts report the class.
inline constexpr std::string_view kControllerTypePath = "quorvane_velmor::bindings::controller::Controller";

// The class object, made once per process by the main interpreter (with the
// process state) and shared by every interpreter. If it cannot be had, the
// interpreter's error is printed and the internal fault "failed to create
// type object for Controller" is thrown.
PyTypeObject* controller_type_slow();
inline PyTypeObject* controller_type() {
  if (detail::g_process_state != nullptr) [[likely]] return detail::g_process_state->controller_type;
  return controller_type_slow();
}
// A new class object; nullptr with the error set. For the process state only.
PyTypeObject* make_controller_type();

// A new Controller for `unit_id`, owned by the calling thread and the current
// interpreter (so made in the interpreter whose bot uses it). Throws PyErrSet
// when the interpreter cannot allocate it; the share is released then.
PyRef create_controller(GameHandle share, std::uint32_t unit_id);

namespace detail {
[[noreturn]] void refuse_receiver(PyObject* receiver);
[[noreturn]] void refuse_thread();
[[noreturn]] void refuse_interpreter();
}  // namespace detail

// The receiver check of every method: a Controller, used on its owner thread
// in its own interpreter.
inline Controller& borrow_controller(PyObject* receiver) {
  if (Py_TYPE(receiver) != controller_type()) [[unlikely]] detail::refuse_receiver(receiver);
  auto& controller = *reinterpret_cast<Controller*>(receiver);
  if (controller.owner != std::this_thread::get_id()) [[unlikely]] detail::refuse_thread();
  if (controller.interpreter != PyInterpreterState_Get()) [[unlikely]] detail::refuse_interpreter();
  return controller;
}

}  // namespace orlix::bindings
