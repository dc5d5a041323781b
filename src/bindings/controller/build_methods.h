#pragma once
// The Controller's 26 build methods: the twelve typed actions, their can_
// twins and the generic pair `build` / `can_build`. Every one runs the same
// per-kind check (work/build_actions.h): the twin under a read borrow; the
// action too, and then commits under a write borrow once the check passed.
// No Python code runs while the game is borrowed; errors are made after.

#include <Python.h>

#include <cstdint>
#include <optional>

#include "bindings/controller/controller.h"
#include "bindings/controller/work/build_actions.h"
#include "bindings/py_convert/game_error.h"

namespace orlix::bindings {

namespace detail {

// The check for the Controller's own unit, under a read borrow that ends with
// the call.
template <auto Check, typename... Extra>
RuleResult<BuildPlan> check_for(const Controller& controller, Pos at, Extra... extra) {
  const ReadBorrow game = controller.game.read();
  return Check(*game, look_up_own_unit(*game, controller.id), at, extra...);
}

}  // namespace detail

// The typed test and the typed action of the kind whose check is `Check`.
template <auto Check, typename = decltype(Check)>
struct TypedBuild;
template <auto Check, typename... Extra>
struct TypedBuild<Check, RuleResult<BuildPlan> (*)(const Game&, OwnUnit, Pos, Extra...)> {
  static bool test(const Controller& controller, Pos position, Extra... extra) {
    return detail::check_for<Check>(controller, position, extra...).has_value();
  }
  static std::uint32_t action(const Controller& controller, Pos position, Extra... extra) {
    const RuleResult<BuildPlan> plan = detail::check_for<Check>(controller, position, extra...);
    if (!plan) raise_rule_failure(plan.error());
    const WriteBorrow game = controller.game.write();
    return commit_build(*game, *plan);
  }
};

// `build(entity_type, position, extra=None)` and its test. `entity_type` and
// `extra` are taken as they come and converted here; every error about them
// reaches the bot through pyerr_to_game_error.
std::uint32_t build(const Controller& controller, PyObject* entity_type, Pos position,
                    std::optional<PyObject*> extra);
bool can_build(const Controller& controller, PyObject* entity_type, Pos position,
               std::optional<PyObject*> extra);

}  // namespace orlix::bindings
