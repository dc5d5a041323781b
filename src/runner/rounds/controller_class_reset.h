#pragma once
// The reset of the shared Controller class that the runner makes whenever the
// class meets a new interpreter, before every `run` and after an interpreter
// ends: marked modified (PyType_Modified) and its version tag set to 0.
//
// Each reset alone would make the next attribute lookup draw a fresh tag from
// the process-wide pool of tags for immutable classes (about 130,000 of
// them); a long match, or a few matches in one process, would use the pool up
// and leave the class, and every immutable class modified after it, without
// an attribute cache. The class cannot change (it is immutable and its only
// base is `object`), so the tag it was first given still names the same
// attributes: after the reset the class gets that tag back.

#include <Python.h>

namespace orlix::runner {

void reset_controller_class(PyObject* controller_class);

}  // namespace orlix::runner
