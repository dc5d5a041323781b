/*
 * Applies the vision rule in two steps: viewer_of turns a unit into a position and squared radius
 * or a rule failure, and sees compares the distance.
 */
#include "bindings/controller/work/vision.h"

namespace orlix::bindings {

RuleResult<Viewer> viewer_of(OwnUnit unit) {
  if (unit.entity == nullptr) return rule_failure("Unknown id");
  const std::optional<std::int32_t> radius_sq = vision_radius_sq(entity_kind(*unit.entity));
  if (!radius_sq) return rule_failure("Unit is not a unit");
  return Viewer{entity_common(*unit.entity).pos(), *radius_sq};
}

RuleResult<bool> unit_can_see(OwnUnit unit, Pos target) {
  const RuleResult<Viewer> viewer = viewer_of(unit);
  if (!viewer) return std::unexpected(viewer.error());
  // A gunner's 13 reaches offset (2, 3), as 4 + 9 = 13, but not (0, 4) at 16.
  return sees(*viewer, target);
}

RuleResult<bool> unit_can_see(const Game& game, std::uint32_t unit_id, Pos target) {
  return unit_can_see(look_up_own_unit(game, unit_id), target);
}

}  // namespace orlix::bindings
