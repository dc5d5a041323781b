#pragma once
// The twelve kinds a builder bot can build, as the Controller's build methods
// see them: the name the generic pair knows a kind by, its refusal text, what
// it takes after the position, its direction rule and whether it may go on a
// tile where a builder bot stands. Prices and the unit cap are not repeated
// here; they come from the cost table that the rules charge by.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/build/cost_table.h"
#include "game/entity.h"

namespace orlix::bindings {

// What a kind takes after its position.
enum class BuildExtraKind : std::uint8_t { None, Direction, Target };

enum class DirectionRule : std::uint8_t {
  Free,       // the kind takes no direction
  Cardinal,   // NORTH, EAST, SOUTH or WEST
  NotCentre,  // any of the eight compass points
};

struct BuildKind {
  EntityKind kind;
  std::string_view value;    // the EntityType value that the generic pair dispatches on
  std::string_view refusal;  // the one GameError text for every reason a build is refused
  BuildExtraKind extra;
  DirectionRule direction_rule;
  bool over_builder_bot;  // may be built on a tile where a builder bot stands

  constexpr const KindCost& cost() const { return cost_of(kind); }
};

inline constexpr std::array<BuildKind, 12> kBuildKinds{{
    {EntityKind::Road, "road", "Cannot build road", BuildExtraKind::None, DirectionRule::Free, true},
    {EntityKind::Barrier, "barrier", "Cannot build barrier", BuildExtraKind::None, DirectionRule::Free, false},
    {EntityKind::Foundry, "foundry", "Cannot build foundry", BuildExtraKind::None, DirectionRule::Free, false},
    {EntityKind::Harvester, "harvester", "Cannot build harvester", BuildExtraKind::None, DirectionRule::Free,
     false},
    {EntityKind::Launcher, "launcher", "Cannot build launcher", BuildExtraKind::None, DirectionRule::Free,
     false},
    {EntityKind::Conveyor, "conveyor", "Cannot build conveyor", BuildExtraKind::Direction,
     DirectionRule::Cardinal, true},
    {EntityKind::Splitter, "splitter", "Cannot build splitter", BuildExtraKind::Direction,
     DirectionRule::Cardinal, true},
    {EntityKind::ArmouredConveyor, "armoured_conveyor", "Cannot build armoured conveyor",
     BuildExtraKind::Direction, DirectionRule::Cardinal, true},
    {EntityKind::Gunner, "gunner", "Cannot build gunner", BuildExtraKind::Direction, DirectionRule::NotCentre,
     false},
    {EntityKind::Sentinel, "sentinel", "Cannot build sentinel", BuildExtraKind::Direction,
     DirectionRule::NotCentre, false},
    {EntityKind::Breach, "breach", "Cannot build breach", BuildExtraKind::Direction, DirectionRule::NotCentre,
     false},
    {EntityKind::Bridge, "bridge", "Cannot build bridge", BuildExtraKind::Target, DirectionRule::Free, true},
}};

// The entry of a buildable kind; a kind that no builder builds is a fault.
const BuildKind& build_kind(EntityKind kind);
// The kind whose value is exactly `value` (case and underscores included).
const BuildKind* build_kind_named(std::string_view value);

}  // namespace orlix::bindings
