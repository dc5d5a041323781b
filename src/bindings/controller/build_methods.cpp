#include "bindings/controller/build_methods.h"

#include "bindings/py_convert/from_python.h"

namespace orlix::bindings {

namespace {

struct GenericRequest {
  const BuildKind* kind;
  BuildExtra extra;
};

// Reads entity_type's `value`, picks the kind and converts `extra` for it.
// Any error on the way (SystemExit and KeyboardInterrupt aside) becomes a
// GameError that names the error's class.
GenericRequest generic_request(GenericBuild method, PyObject* entity_type, std::optional<PyObject*> extra) {
  try {
    const PyRef value = checked(PyObject_GetAttrString(entity_type, "value"));
    const auto kind = dispatch_build(method, extract_text(value.get()), extra.has_value());
    if (!kind) raise_game_error(kind.error());
    switch ((*kind)->extra) {
      case BuildExtraKind::Direction: return {*kind, extract_direction(*extra)};
      case BuildExtraKind::Target: return {*kind, extract_position(*extra)};
      case BuildExtraKind::None: break;
    }
    return {*kind, {}};
  } catch (const PyErrSet&) {
    pyerr_to_game_error(PyErrValue::fetch()).raise();
  }
}

RuleResult<BuildPlan> check_request(const Controller& controller, const GenericRequest& request, Pos at) {
  const ReadBorrow game = controller.game.read();
  return check_build(*game, look_up_own_unit(*game, controller.id), *request.kind, at, request.extra);
}

}  // namespace

std::uint32_t build(const Controller& controller, PyObject* entity_type, Pos position,
                    std::optional<PyObject*> extra) {
  const GenericRequest request = generic_request(GenericBuild::Build, entity_type, extra);
  const RuleResult<BuildPlan> plan = check_request(controller, request, position);
  if (!plan) pyerr_to_game_error(game_error(plan.error().message)).raise();
  const WriteBorrow game = controller.game.write();
  return commit_build(*game, *plan);
}

bool can_build(const Controller& controller, PyObject* entity_type, Pos position,
               std::optional<PyObject*> extra) {
  const GenericRequest request = generic_request(GenericBuild::CanBuild, entity_type, extra);
  return check_request(controller, request, position).has_value();
}

}  // namespace orlix::bindings
