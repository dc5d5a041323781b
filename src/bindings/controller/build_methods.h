#pragma once
// The Python side of the generic pair `build(entity_type, position,
// extra=None)` and `can_build(...)`. `position` is converted by the method
// skeleton like any argument; `entity_type` and `extra` come unconverted,
// because which conversion `extra` needs depends on the kind, and both are
// converted here, after `position` and before the game is borrowed. Every
// error about them, and the kind's refusal in `build`, reaches the bot
// through pyerr_to_game_error. The check and the commit are the typed
// methods' own (work/build_actions.h), under the same borrows.

#include <Python.h>

#include <optional>
#include <tuple>

#include "bindings/controller/controller.h"
#include "bindings/controller/work/build_actions.h"
#include "bindings/py_ref.h"
#include "game_map/values.h"

namespace orlix::bindings {

template <GenericBuild Method>
struct GenericBuildForm {
  using Args = std::tuple<PyObject*, Pos, std::optional<PyObject*>>;

  static PyRef run(const Controller& controller, PyObject* entity_type, Pos position,
                   std::optional<PyObject*> extra);
};

extern template struct GenericBuildForm<GenericBuild::Build>;
extern template struct GenericBuildForm<GenericBuild::CanBuild>;

}  // namespace orlix::bindings
