/*
 * Decides whether a builder bot may place a building and then places it. A request by name goes
 * through dispatch_build, which finds the kind and settles whether an extra argument belongs to
 * it. check_build tests the rules against a const Game and returns a BuildPlan, or the kind's one
 * refusal text whichever rule failed. commit_build takes that plan and calls the build function
 * for its kind.
 */
#include "bindings/controller/work/build_actions.h"

#include "game/action_rules.h"
#include "game/build/build.h"
#include "game/build/cost_table.h"
#include "game/fault.h"

namespace orlix::bindings {

namespace {

// Whether a team holding `stock` can pay `base` at its cost scale, by the
// charge rule of the cost table.
bool affords(std::int32_t stock, std::int32_t base, std::int32_t cost_scale) {
  return stock >= scaled_price(base, cost_scale);
}

bool direction_allowed(DirectionRule rule, Direction direction) {
  switch (rule) {
    case DirectionRule::Cardinal: return is_cardinal(direction);
    case DirectionRule::NotCentre: return direction != Direction::Centre;
    case DirectionRule::Free: break;
  }
  return true;
}

// A bridge sends within its range to another tile on the map.
bool bridge_target_allowed(const Game& game, Pos at, Pos target) {
  // The target must be on the map, and a span of at least 1 rules out the bridge's own tile: a
  // target one tile east has span 1, the tile itself 0.
  if (!game.game_map.in_bounds(target)) return false;
  const std::int64_t span = distance_sq(at, target);
  return span >= 1 && span <= kBridgeRangeSq;
}

bool is_ore(Environment ground) {
  return ground == Environment::OreTitanium || ground == Environment::OreAxionite;
}

// True when the variant holds exactly the alternative the kind asks for; a kind without an extra
// needs monostate, so a surplus argument fails too.
bool extra_fits(const BuildKind& kind, const BuildExtra& extra) {
  switch (kind.extra) {
    case BuildExtraKind::None: return std::holds_alternative<std::monostate>(extra);
    case BuildExtraKind::Direction: return std::holds_alternative<Direction>(extra);
    case BuildExtraKind::Target: return std::holds_alternative<Pos>(extra);
  }
  return false;
}

}  // namespace

// The rules common to every kind, taking base costs that are scaled here by the team's cost scale.
// A unit that is gone or is no builder bot gets false, not a fault.
bool can_build_check(const Game& game, OwnUnit unit, Pos at, std::int32_t titanium, std::int32_t axionite,
                     bool capped, bool over_builder_bot) {
  const BuilderBot* builder = unit.entity ? std::get_if<BuilderBot>(unit.entity) : nullptr;
  if (builder == nullptr) return false;
  if (builder->unit.action_cooldown > 0) return false;
  if (at.x < 0) return false;
  if (distance_sq(builder->common.pos(), at) > kBuilderReachSq) return false;
  // Completes the bounds test begun with at.x; it must stay ahead of tile_at below. The reach test
  // may run before it because distance_sq is exact for any coordinates.
  if (at.y < 0 || at.x >= game.game_map.width() || at.y >= game.game_map.height()) return false;

  const Tile& tile = game.tile_at(at.x, at.y);
  if (tile.env == Environment::Wall) return false;
  if (!over_builder_bot && tile.builder_bot) return false;
  if (tile.building) {
    const Entity* building = game.get_entity(*tile.building);
    // A marker is the one building that may be built over. An id whose entity is missing counts as
    // blocked here.
    if (building == nullptr || entity_kind(*building) != EntityKind::Marker) return false;
  }

  const Team team = builder->common.team;
  // Only kinds that count as units are held to the cap; a team already at kUnitCap is refused.
  if (capped && game.unit_count(team) >= kUnitCap) return false;
  const TeamResources& resources = game.team_resources(team);
  return affords(resources.titanium, titanium, resources.cost_scale) &&
         affords(resources.axionite, axionite, resources.cost_scale);
}

RuleResult<BuildPlan> check_build(const Game& game, OwnUnit unit, const BuildKind& kind, Pos at,
                                  BuildExtra extra) {
  // A mismatched extra is a caller's error rather than a player's, so it faults instead of
  // returning the refusal.
  if (!extra_fits(kind, extra)) fault("build check for {} given the wrong extra argument", kind.value);
  const auto refused = rule_failure(kind.refusal);

  if (const Direction* direction = std::get_if<Direction>(&extra)) {
    if (!direction_allowed(kind.direction_rule, *direction)) return refused;
  }
  const KindCost& cost = kind.cost();
  if (!can_build_check(game, unit, at, cost.titanium, cost.axionite, cost.unit_cap, kind.over_builder_bot)) {
    return refused;
  }
  if (const Pos* target = std::get_if<Pos>(&extra)) {
    if (!bridge_target_allowed(game, at, *target)) return refused;
  }
  // Reading the tile is in bounds only because can_build_check has already accepted the position.
  if (kind.kind == EntityKind::Harvester && !is_ore(game.tile_at(at.x, at.y).env)) return refused;
  return BuildPlan{.kind = kind.kind, .builder_id = unit.id, .at = at, .extra = extra};
}

RuleResult<BuildPlan> check_build_bridge(const Game& game, OwnUnit unit, Pos at, Pos target) {
  return check_build(game, unit, build_kind(EntityKind::Bridge), at, target);
}

// Tests no build rule itself and relies on the plan from check_build; returns the id that the
// build function gives.
std::uint32_t commit_build(Game& game, const BuildPlan& plan) {
  const std::uint32_t builder = plan.builder_id;
  const auto [x, y] = plan.at;
  // Called only in the cases that need a direction: std::get throws when the plan holds another
  // alternative, so it can't be read up front.
  const auto facing = [&] { return std::get<Direction>(plan.extra); };
  switch (plan.kind) {
    case EntityKind::Road: return build_road(game, builder, x, y);
    case EntityKind::Barrier: return build_barrier(game, builder, x, y);
    case EntityKind::Foundry: return build_foundry(game, builder, x, y);
    case EntityKind::Harvester: return build_harvester(game, builder, x, y);
    case EntityKind::Launcher: return build_launcher(game, builder, x, y);
    case EntityKind::Conveyor: return build_conveyor(game, builder, x, y, facing());
    case EntityKind::Splitter: return build_splitter(game, builder, x, y, facing());
    case EntityKind::ArmouredConveyor: return build_armoured_conveyor(game, builder, x, y, facing());
    case EntityKind::Gunner: return build_gunner(game, builder, x, y, facing());
    case EntityKind::Sentinel: return build_sentinel(game, builder, x, y, facing());
    case EntityKind::Breach: return build_breach(game, builder, x, y, facing());
    case EntityKind::Bridge: {
      const Pos target = std::get<Pos>(plan.extra);
      return build_bridge(game, builder, x, y, target.x, target.y);
    }
    default: break;
  }
  fault("no builder bot builds entity kind {}", static_cast<int>(plan.kind));
}

// Checks only that an extra is present or absent, not its type. The error text starts with the
// method called, as in "can_build: unsupported entity type 'x'".
std::expected<const BuildKind*, std::string> dispatch_build(GenericBuild method, std::string_view value,
                                                            bool extra_present) {
  const std::string prefix = method == GenericBuild::Build ? "build: " : "can_build: ";
  const BuildKind* kind = build_kind_named(value);
  if (kind == nullptr) return std::unexpected(prefix + "unsupported entity type '" + std::string(value) + "'");
  switch (kind->extra) {
    case BuildExtraKind::None:
      if (extra_present) {
        return std::unexpected(prefix + std::string(kind->value) + " does not take an extra argument");
      }
      break;
    case BuildExtraKind::Direction:
      if (!extra_present) return std::unexpected(prefix + "direction required for " + std::string(kind->value));
      break;
    case BuildExtraKind::Target:
      if (!extra_present) {
        return std::unexpected(prefix + "target position required for " + std::string(kind->value));
      }
      break;
  }
  return kind;
}

}  // namespace orlix::bindings
