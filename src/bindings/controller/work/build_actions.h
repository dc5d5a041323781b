#pragma once
// The work of the Controller's build methods: one check per kind, shared by
// the typed test, the typed action and the generic pair so that they always
// agree, and the commit that hands a checked build to the rules.
//
// A check reads the game and changes nothing; its plan is all the commit
// needs. The commit trusts the plan: the check covers every condition that
// the rules would fault on, so a checked build never faults halfway.
// Python-free work of Controller methods; rows in method_list.cpp.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "bindings/controller/work/build_kinds.h"
#include "bindings/controller/work/own_unit.h"
#include "game/game.h"
#include "game/rule_failure.h"

namespace orlix::bindings {

// What follows the position: nothing, the facing, or the bridge's target.
using BuildExtra = std::variant<std::monostate, Direction, Pos>;

struct BuildPlan {
  EntityKind kind;
  std::uint32_t builder_id;
  Pos at;
  BuildExtra extra;
};

// The tests every kind shares, in order: the unit is a builder bot with a
// ready action cooldown; (x, y) is within squared distance 2 of it and on the
// map; the ground is no wall; no builder bot stands there unless the kind
// allows it; any building there is a marker (of either team); a capped kind
// leaves the team under the unit cap; the team can pay both base prices at its
// cost scale.
bool can_build_check(const Game& game, OwnUnit unit, Pos at, std::int32_t titanium, std::int32_t axionite,
                     bool capped, bool over_builder_bot);

// The kind's test: its direction rule (before any state is read), the shared
// tests, then the bridge's target or the harvester's ore. The failure is the
// kind's refusal text whatever the reason. `extra` must be what the kind takes.
RuleResult<BuildPlan> check_build(const Game& game, OwnUnit unit, const BuildKind& kind, Pos at,
                                  BuildExtra extra = {});

// Builds what the plan says through the rules; the new building's id.
std::uint32_t commit_build(Game& game, const BuildPlan& plan);

// ---- The typed checks, one per kind ----

template <EntityKind Kind>
RuleResult<BuildPlan> check_build_at(const Game& game, OwnUnit unit, Pos at) {
  return check_build(game, unit, build_kind(Kind), at);
}
template <EntityKind Kind>
RuleResult<BuildPlan> check_build_facing(const Game& game, OwnUnit unit, Pos at, Direction direction) {
  return check_build(game, unit, build_kind(Kind), at, direction);
}

inline constexpr auto check_build_road = check_build_at<EntityKind::Road>;
inline constexpr auto check_build_barrier = check_build_at<EntityKind::Barrier>;
inline constexpr auto check_build_foundry = check_build_at<EntityKind::Foundry>;
inline constexpr auto check_build_harvester = check_build_at<EntityKind::Harvester>;
inline constexpr auto check_build_launcher = check_build_at<EntityKind::Launcher>;
inline constexpr auto check_build_conveyor = check_build_facing<EntityKind::Conveyor>;
inline constexpr auto check_build_splitter = check_build_facing<EntityKind::Splitter>;
inline constexpr auto check_build_armoured_conveyor = check_build_facing<EntityKind::ArmouredConveyor>;
inline constexpr auto check_build_gunner = check_build_facing<EntityKind::Gunner>;
inline constexpr auto check_build_sentinel = check_build_facing<EntityKind::Sentinel>;
inline constexpr auto check_build_breach = check_build_facing<EntityKind::Breach>;
RuleResult<BuildPlan> check_build_bridge(const Game& game, OwnUnit unit, Pos at, Pos target);

// ---- The generic pair: `build` and `can_build` ----

enum class GenericBuild : std::uint8_t { Build, CanBuild };

// The kind named by an EntityType value, if `extra` fits it: a kind without
// an extra argument refuses one, the others require it. The failure is the
// message the generic method raises ("build: direction required for
// conveyor", "can_build: unsupported entity type 'Road'").
std::expected<const BuildKind*, std::string> dispatch_build(GenericBuild method, std::string_view value,
                                                            bool extra_present);

}  // namespace orlix::bindings
