#pragma once
// The steps that every Controller method shares, in order:
//   1. argument matching (methods with parameters),
//   2. the receiver check (a Controller, on its own thread and interpreter),
//   3. conversion of each argument in signature order (argument_conversion.h),
//   4. the borrow of the game state and the own-unit lookup, the work (a
//      plain C++ function, free of Python), the end of the borrow,
//   5. conversion of the result, or GameError from a RuleFailure,
// with every borrow and reference released on every path (RAII and
// `guarded`). No Python code runs while the game is borrowed: arguments are
// converted before the borrow, results and errors are made after it.
//
// The forms of work, told apart by their leading parameters:
//   Query<work>:   R work(args...)                     no state read
//                  R work(UnitId, args...)             the id only
//                  R work(const Game&, args...)        read borrow
//                  R work(const Game&, OwnUnit, args...)  read borrow + own unit
//                  R is a plain value or RuleResult<T>.
//   Action<check, commit>, under one write borrow, refused outside the
//   unit's own turn (turn_owner.h):
//                  RuleResult<Plan> check(const Game&, OwnUnit, args...)
//                  R commit(Game&, const Plan&)        trusts the check
//   CanTwin<check>, under a read borrow: whether the check succeeds, as bool.
// `args` are the method's parameters in signature order (types in
// argument_conversion.h); results go through to_py (to_python.h).

#include <Python.h>

#include <cstddef>
#include <expected>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bindings/controller/argument_conversion.h"
#include "bindings/controller/argument_matcher.h"
#include "bindings/controller/controller.h"
#include "bindings/controller/signature.h"
#include "bindings/controller/turn_owner.h"
#include "bindings/controller/work/own_unit.h"
#include "bindings/game_cell.h"
#include "bindings/py_convert/boundary.h"
#include "bindings/py_convert/game_error.h"
#include "bindings/py_convert/to_python.h"
#include "game/rule_failure.h"

namespace orlix::bindings {

// The shape of a fast-call function with keywords (METH_FASTCALL | METH_KEYWORDS).
using FastcallFunction = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*);

namespace detail {

// ---- Splitting a work function's parameters ----

enum class Context { None, Id, Game, GameAndUnit };

template <typename F>
struct WorkShape;
template <typename R, typename... A>
struct WorkShape<R (*)(A...)> {
  static constexpr Context context = Context::None;
  using Result = R;
  using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct WorkShape<R (*)(UnitId, A...)> {
  static constexpr Context context = Context::Id;
  using Result = R;
  using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct WorkShape<R (*)(const Game&, A...)> {
  static constexpr Context context = Context::Game;
  using Result = R;
  using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct WorkShape<R (*)(const Game&, OwnUnit, A...)> {
  static constexpr Context context = Context::GameAndUnit;
  using Result = R;
  using Args = std::tuple<A...>;
};

// What the skeleton passes in front of a work's arguments; never an argument.
template <typename T>
inline constexpr bool kIsContext =
    std::is_same_v<std::remove_cvref_t<T>, Game> || std::is_same_v<std::remove_cvref_t<T>, OwnUnit> ||
    std::is_same_v<std::remove_cvref_t<T>, UnitId>;
template <typename... A>
constexpr bool no_context_in(std::tuple<A...>*) {
  return !(kIsContext<A> || ...);
}

template <typename T>
inline constexpr bool kIsRuleResult = false;
template <typename T>
inline constexpr bool kIsRuleResult<RuleResult<T>> = true;

// A void result travels as this until it becomes None.
struct Nothing {};
inline PyRef to_py(Nothing) { return ::orlix::bindings::to_py(std::nullopt); }

template <typename F, typename... A>
auto call_keeping_void(F&& f, A&&... a) {
  if constexpr (std::is_void_v<std::invoke_result_t<F, A...>>) {
    std::forward<F>(f)(std::forward<A>(a)...);
    return Nothing{};
  } else {
    return std::forward<F>(f)(std::forward<A>(a)...);
  }
}

// Step 5, after every borrow has ended: the result object, or GameError.
template <typename R>
PyRef finish(R&& result) {
  using Plain = std::remove_cvref_t<R>;
  if constexpr (kIsRuleResult<Plain>) {
    if (!result) raise_rule_failure(result.error());
    if constexpr (std::is_void_v<typename Plain::value_type>) {
      return to_py(Nothing{});
    } else {
      return finish(std::move(*result));
    }
  } else {
    using ::orlix::bindings::to_py;
    return to_py(std::forward<R>(result));
  }
}

}  // namespace detail

// ---- The forms of work ----

template <auto Work>
struct Query {
  using Shape = detail::WorkShape<decltype(Work)>;
  using Args = typename Shape::Args;
  static_assert(detail::no_context_in(static_cast<Args*>(nullptr)),
                "a query takes (const Game&, OwnUnit, args...), (const Game&, args...), (UnitId, args...) or "
                "(args...)");

  template <typename... A>
  static PyRef run(const Controller& controller, A&&... args) {
    if constexpr (Shape::context == detail::Context::None) {
      return detail::finish(detail::call_keeping_void(Work, std::forward<A>(args)...));
    } else if constexpr (Shape::context == detail::Context::Id) {
      return detail::finish(detail::call_keeping_void(Work, UnitId{controller.id}, std::forward<A>(args)...));
    } else {
      auto result = [&] {  // the borrow ends with this call
        const ReadBorrow game = controller.game.read();
        if constexpr (Shape::context == detail::Context::GameAndUnit) {
          return detail::call_keeping_void(Work, *game, look_up_own_unit(*game, controller.id),
                                           std::forward<A>(args)...);
        } else {
          return detail::call_keeping_void(Work, *game, std::forward<A>(args)...);
        }
      }();
      return detail::finish(std::move(result));
    }
  }
};

template <auto Check>
struct CheckShape {
  using Shape = detail::WorkShape<decltype(Check)>;
  static_assert(Shape::context == detail::Context::GameAndUnit,
                "a check takes (const Game&, OwnUnit, args...)");
  static_assert(detail::kIsRuleResult<typename Shape::Result>, "a check returns RuleResult<Plan>");
  using Plan = typename Shape::Result::value_type;
  using Args = typename Shape::Args;
  static_assert(detail::no_context_in(static_cast<Args*>(nullptr)), "a check takes (const Game&, OwnUnit, args...)");
};

template <auto Check, auto Commit>
struct Action {
  using Args = typename CheckShape<Check>::Args;
  using Plan = typename CheckShape<Check>::Plan;
  static_assert(std::is_invocable_v<decltype(Commit), Game&, const Plan&>,
                "a commit takes (Game&, const Plan&) with the check's plan");
  using Committed = decltype(detail::call_keeping_void(Commit, std::declval<Game&>(), std::declval<const Plan&>()));

  template <typename... A>
  static PyRef run(const Controller& controller, A&&... args) {
    // Only the unit whose `run` is executing acts; a Controller used from a
    // finalizer or an exit handler, after its turn, is refused.
    if (!may_act(controller.id)) raise_game_error(kNotYourTurn);
    RuleResult<Committed> outcome = [&]() -> RuleResult<Committed> {
      const WriteBorrow game = controller.game.write();
      RuleResult<Plan> plan = Check(std::as_const(*game), look_up_own_unit(*game, controller.id),
                                    std::forward<A>(args)...);
      if (!plan) return std::unexpected(plan.error());
      return detail::call_keeping_void(Commit, *game, std::as_const(*plan));
    }();
    return detail::finish(std::move(outcome));
  }
};

template <auto Check>
struct CanTwin {
  using Args = typename CheckShape<Check>::Args;

  template <typename... A>
  static PyRef run(const Controller& controller, A&&... args) {
    const bool passes = [&] {
      const ReadBorrow game = controller.game.read();
      return Check(*game, look_up_own_unit(*game, controller.id), std::forward<A>(args)...).has_value();
    }();
    return to_py(passes);
  }
};

namespace detail {

template <const Signature& S, typename Args, std::size_t... I>
constexpr bool parameters_fit(std::index_sequence<I...>) {
  return std::tuple_size_v<Args> == S.count && (parameter_fits<std::tuple_element_t<I, Args>>(S.params[I]) && ...);
}

template <const Signature& S, typename Args>
constexpr bool fits() {
  return parameters_fit<S, Args>(std::make_index_sequence<std::tuple_size_v<Args>>{});
}

// Conversions in signature order (a braced list is evaluated left to right),
// then `run` with the converted values.
template <const Signature& S, typename Args, typename Run, std::size_t... I>
PyRef convert_and_run(const MatchedArgs& matched, std::index_sequence<I...>, Run&& run) {
  Args converted{convert_argument<std::tuple_element_t<I, Args>>(S.params[I], matched[I])...};
  return std::forward<Run>(run)(std::move(std::get<I>(converted))...);
}

}  // namespace detail

// ---- Entry points as the interpreter calls them ----

// A method registered as taking no arguments (METH_NOARGS).
template <typename Form>
PyObject* noargs_method(PyObject* self, PyObject*) {
  return guarded([self] { return Form::run(borrow_controller(self)); });
}

// A method with parameters (METH_FASTCALL | METH_KEYWORDS).
template <const Signature& S, typename Form>
PyObject* fastcall_method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  using Args = typename Form::Args;
  static_assert(detail::fits<S, Args>(), "the work's parameters must match the signature, optional for =None");
  return guarded([&] {
    const MatchedArgs matched = match_arguments(S, args, nargs, kwnames);
    const Controller& controller = borrow_controller(self);
    return detail::convert_and_run<S, Args>(matched, std::make_index_sequence<std::tuple_size_v<Args>>{},
                                            [&](auto&&... values) {
                                              return Form::run(controller, std::forward<decltype(values)>(values)...);
                                            });
  });
}

// A module-level function with the same matching and conversions: the work
// takes the converted arguments in signature order (defaults filled in) and
// returns a value for to_py (a PyRef included). It may run Python code.
template <const Signature& S, auto Work>
PyObject* fastcall_function(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  using Shape = detail::WorkShape<decltype(Work)>;
  static_assert(Shape::context == detail::Context::None, "a module function's work takes its arguments only");
  using Args = typename Shape::Args;
  static_assert(detail::fits<S, Args>(), "the work's parameters must match the signature");
  return guarded([&] {
    const MatchedArgs matched = match_arguments(S, args, nargs, kwnames);
    return detail::convert_and_run<S, Args>(matched, std::make_index_sequence<std::tuple_size_v<Args>>{},
                                            [](auto&&... values) {
                                              return detail::finish(detail::call_keeping_void(
                                                  Work, std::forward<decltype(values)>(values)...));
                                            });
  });
}

}  // namespace orlix::bindings
