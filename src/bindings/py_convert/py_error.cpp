#include "bindings/py_convert/py_error.h"

#include <cassert>

#include "bindings/process_state.h"

namespace orlix::bindings {

namespace {
PyRef new_text(std::string_view text) {
  return checked(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
}

bool is_exception_class(PyObject* type) {
  return PyType_Check(type) && PyType_FastSubclass(reinterpret_cast<PyTypeObject*>(type),
                                                   Py_TPFLAGS_BASE_EXC_SUBCLASS);
}
}  // namespace

PyErrValue PyErrValue::lazy(PyRef type, PyRef argument) {
  PyErrValue error;
  error.type_ = std::move(type);
  error.argument_ = std::move(argument);
  return error;
}

PyErrValue PyErrValue::lazy(PyObject* type, std::string_view message) {
  return lazy(PyRef::borrow(type), new_text(message));
}

PyErrValue PyErrValue::fetch() {
  PyErrValue error;
  error.exception_ = PyRef::steal(PyErr_GetRaisedException());
  assert(error.exception_ && "fetch without a raised error");
  error.type_ = PyRef::borrow(reinterpret_cast<PyObject*>(Py_TYPE(error.exception_.get())));
  return error;
}

void PyErrValue::restore() && {
  if (exception_) {
    PyErr_SetRaisedException(exception_.release());
  } else if (is_exception_class(type_.get())) {
    PyErr_SetObject(type_.get(), argument_.get());
  } else {
    // What `raise` itself says of a class that is no exception.
    PyErr_SetString(PyExc_TypeError, "exceptions must derive from BaseException");
  }
}

bool PyErrValue::matches(PyObject* type) const {
  return PyErr_GivenExceptionMatches(type_.get(), type) != 0;
}

PyRef PyErrValue::exception() && {
  if (exception_) return std::move(exception_);
  std::move(*this).restore();
  return PyRef::steal(PyErr_GetRaisedException());
}

void raise_error(PyObject* type, std::string_view message) {
  PyErrValue::lazy(type, message).raise();
}

void raise_cannot_convert(PyObject* object, std::string_view target) {
  const std::string text =
      "'" + qualified_name(Py_TYPE(object)) + "' object cannot be converted to '" + std::string(target) + "'";
  raise_error(PyExc_TypeError, text);
}

std::string qualified_name(PyTypeObject* type) {
  PyRef name = PyRef::steal(PyType_GetQualName(type));
  std::string text;
  if (!name || !try_str(name.get(), text)) {
    PyErr_Clear();
    return type->tp_name;
  }
  return text;
}

bool try_str(PyObject* object, std::string& out) {
  PyRef text = PyRef::steal(PyObject_Str(object));
  if (!text) {
    PyErr_Clear();
    return false;
  }
  Py_ssize_t size = 0;
  if (const char* utf8 = PyUnicode_AsUTF8AndSize(text.get(), &size)) {
    out.assign(utf8, static_cast<std::size_t>(size));
    return true;
  }
  // The str() succeeded but holds what UTF-8 cannot carry (a lone
  // surrogate): keep it, escaped as Python writes it to a stream.
  PyErr_Clear();
  PyRef escaped = PyRef::steal(PyUnicode_AsEncodedString(text.get(), "utf-8", "backslashreplace"));
  if (!escaped) {
    PyErr_Clear();
    return false;
  }
  out.assign(PyBytes_AS_STRING(escaped.get()), static_cast<std::size_t>(PyBytes_GET_SIZE(escaped.get())));
  return true;
}

std::string exception_text(PyObject* exception) {
  PyRef pending = PyRef::steal(PyErr_GetRaisedException());  // str() must not see it
  std::string text = qualified_name(Py_TYPE(exception)) + ": ";
  std::string body;
  text += try_str(exception, body) ? body : std::string("<exception str() failed>");
  if (pending) PyErr_SetRaisedException(pending.release());
  return text;
}

// ---- EngineFault ----

PyObject* make_engine_fault_type() {
  // Made once and never released: instances in every interpreter point at it.
  // Immutable, and no base class, because it is one object for every
  // interpreter: a method or attribute set on it, or a subclass (listed in
  // its __subclasses__()), would be seen by the bots of every other unit. Its
  // version tag comes from the process-wide numbers instead of one
  // interpreter's, so no class of another interpreter shares it and hands its
  // cached attributes to faults.
  PyType_Slot slots[] = {{0, nullptr}};
  PyType_Spec spec{
      .name = "orlix_engine.EngineFault",  // sets __module__ to "orlix_engine"
      .basicsize = 0,
      .itemsize = 0,
      .flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_MANAGED_WEAKREF,
      .slots = slots,
  };
  return PyType_FromSpecWithBases(&spec, PyExc_BaseException);
}

PyObject* engine_fault_type() {
  try {
    return process_state().engine_fault;
  } catch (const PyErrSet&) {
    return nullptr;
  }
}

void set_engine_fault(std::string_view text) {
  PyObject* type = engine_fault_type();
  if (type == nullptr) return;  // the creation error is set instead
  PyRef message = PyRef::steal(
      PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
  if (!message) return;
  PyErr_SetObject(type, message.get());
}

}  // namespace orlix::bindings
