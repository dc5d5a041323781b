// The reset that the runner makes to the shared Controller class before every
// turn: the class is marked modified and its tag set to 0, and gets its first
// tag back, so that resets far beyond the process's supply of tags leave it
// with an attribute cache.

#include "runner/rounds/controller_class_reset.h"

#include <gtest/gtest.h>

#include "bindings/controller/controller.h"
#include "python_harness.h"

namespace orlix::runner {
namespace {

using testing::py::ensure_python;

TEST(ControllerClassReset, KeepsTheFirstTagThroughMoreResetsThanThereAreTags) {
  ensure_python();
  PyTypeObject* type = bindings::controller_type();
  reset_controller_class(reinterpret_cast<PyObject*>(type));
  const unsigned int tag = type->tp_version_tag;
  ASSERT_NE(tag, 0u);
  ASSERT_TRUE(PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG));
  PyObject* name = PyUnicode_FromString("get_id");
  for (int i = 0; i < 200'000; ++i) {  // more than the 131,071 tags of immutable classes
    reset_controller_class(reinterpret_cast<PyObject*>(type));
    ASSERT_NE(_PyType_Lookup(type, name), nullptr);
  }
  EXPECT_EQ(type->tp_version_tag, tag);
  EXPECT_TRUE(PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG));
  // Another immutable class still gets a fresh tag: the pool was not used up.
  PyObject* other = reinterpret_cast<PyObject*>(&PyMemoryView_Type);
  PyType_Modified(reinterpret_cast<PyTypeObject*>(other));
  PyObject* tobytes = PyUnicode_FromString("tobytes");
  ASSERT_NE(_PyType_Lookup(reinterpret_cast<PyTypeObject*>(other), tobytes), nullptr);
  EXPECT_NE(reinterpret_cast<PyTypeObject*>(other)->tp_version_tag, 0u);
  Py_DECREF(tobytes);
  Py_DECREF(name);
}

}  // namespace
}  // namespace orlix::runner
