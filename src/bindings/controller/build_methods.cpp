#include "bindings/controller/build_methods.h"

#include "bindings/controller/method_skeleton.h"
#include "bindings/py_convert/from_python.h"
#include "bindings/py_convert/game_error.h"

namespace orlix::bindings {

namespace {

struct GenericRequest {
  const BuildKind* kind;
  BuildExtra extra;
};

// Raises the pending error again as pyerr_to_game_error makes it.
[[noreturn]] void raise_wrapped() { pyerr_to_game_error(PyErrValue::fetch()).raise(); }

// Reads entity_type's `value`, picks the kind and converts `extra` for it.
GenericRequest generic_request(GenericBuild method, PyObject* entity_type, std::optional<PyObject*> extra) {
  try {
    const PyRef value = read_value(entity_type);
    // A text that UTF-8 cannot hold names no kind; the refusal shows it
    // escaped, and the escape names no kind either.
    const std::optional<std::string_view> name = extract_name(value.get());
    const std::string shown = name ? std::string() : shown_text(value.get());
    const auto kind = dispatch_build(method, name ? *name : std::string_view(shown), extra.has_value());
    if (!kind) raise_game_error(kind.error());
    switch ((*kind)->extra) {
      case BuildExtraKind::Direction: return {*kind, extract_direction(*extra)};
      case BuildExtraKind::Target: return {*kind, extract_position(*extra)};
      case BuildExtraKind::None: break;
    }
    return {*kind, {}};
  } catch (const PyErrSet&) {
    raise_wrapped();
  }
}

}  // namespace

template <GenericBuild Method>
PyRef GenericBuildForm<Method>::run(const Controller& controller, PyObject* entity_type, Pos position,
                                    std::optional<PyObject*> extra) {
  const GenericRequest request = generic_request(Method, entity_type, extra);
  if constexpr (Method == GenericBuild::CanBuild) {
    return CanTwin<check_build>::run(controller, *request.kind, position, request.extra);
  } else {
    try {
      return Action<check_build, commit_build>::run(controller, *request.kind, position, request.extra);
    } catch (const PyErrSet&) {
      raise_wrapped();  // the kind's refusal, raised after the borrow ended
    }
  }
}

template struct GenericBuildForm<GenericBuild::Build>;
template struct GenericBuildForm<GenericBuild::CanBuild>;

}  // namespace orlix::bindings
