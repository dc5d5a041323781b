#pragma once
// What a unit can see: a position within the vision radius of its kind,
// measured as an exact squared distance from the unit's position. Every query
// that a bot may aim at a tile or an entity asks this first.

#include <cstdint>
#include <optional>

#include "bindings/controller/work/own_unit.h"
#include "game/entity.h"
#include "game/game.h"
#include "game/rule_failure.h"
#include "game_map/values.h"

namespace orlix::bindings {

// The vision radius squared of each unit kind; none for buildings, which do
// not see.
constexpr std::optional<std::int32_t> vision_radius_sq(EntityKind kind) {
  switch (kind) {
    case EntityKind::BuilderBot: return 20;
    case EntityKind::Core: return 36;
    case EntityKind::Gunner: return 13;
    case EntityKind::Sentinel: return 32;
    case EntityKind::Breach: return 2;
    case EntityKind::Launcher: return 26;
    default: return std::nullopt;
  }
}

// The own unit as the vision rule needs it: its position and radius, or
// "Unknown id" once it is gone and "Unit is not a unit" for a building.
struct Viewer {
  Pos pos;
  std::int32_t radius_sq;
};
RuleResult<Viewer> viewer_of(OwnUnit unit);

// Whether the viewer sees `target`: squared distance at most its radius,
// equality included. Exact for any pair of int32 coordinates, so a position
// far off the map is never seen through wrap-around.
constexpr bool sees(Viewer viewer, Pos target) { return distance_sq(viewer.pos, target) <= viewer.radius_sq; }

// The vision rule for the own unit and one position: "Unknown id",
// "Unit is not a unit", or whether the position is seen. There is no bounds
// test; a position off the map within the radius is seen.
RuleResult<bool> unit_can_see(OwnUnit unit, Pos target);
// The same for a unit named by id.
RuleResult<bool> unit_can_see(const Game& game, std::uint32_t unit_id, Pos target);

}  // namespace orlix::bindings
