#pragma once
// The numbers of the actions that units take: how far a unit reaches, the
// flat prices of the actions that are not bought by kind (those are in
// build/cost_table.h) and what those actions do. The Controller's checks and
// the rules that carry the actions out both read them here.

#include <cstdint>
#include <optional>

#include "game/entity.h"
#include "game/team_resources.h"

namespace orlix {

// ---- Reach, as squared distances from the acting unit ----

// A builder bot builds, heals and destroys on its own tile and the eight
// around it.
inline constexpr std::int64_t kBuilderReachSq = 2;
// A bridge sends one to three tiles along a row or column, one or two
// diagonally, or a knight's move away.
inline constexpr std::int64_t kBridgeRangeSq = 9;
// A launcher picks a builder bot up from the eight tiles around it.
inline constexpr std::int64_t kLauncherPickUpSq = 2;
// A core spawns on the nine tiles of its footprint, seen from its centre.
inline constexpr std::int64_t kCoreSpawnSq = 2;

// The squared distance within which a unit places markers (and, unless it is
// a builder bot, destroys its team's markers); none for a kind that is no
// unit.
constexpr std::optional<std::int64_t> marker_range(EntityKind kind) {
  switch (kind) {
    case EntityKind::BuilderBot:
    case EntityKind::Gunner:
    case EntityKind::Sentinel:
    case EntityKind::Breach:
      return 2;
    case EntityKind::Core:
      return 8;
    case EntityKind::Launcher:
      return 26;
    default:
      return std::nullopt;
  }
}

// ---- Flat prices: titanium, whatever the team's cost scale ----

inline constexpr std::int32_t kBuilderAttackCost = 2;
inline constexpr std::int32_t kHealCost = 1;
inline constexpr std::int32_t kGunnerRotationCost = 10;

// A team in axionite debt pays no flat price.
constexpr bool can_pay_flat(const TeamResources& team, std::int32_t titanium) {
  return team.titanium >= titanium && team.axionite >= 0;
}

// ---- What the actions do ----

// Damage of a builder bot's attack on the building under it.
inline constexpr std::int32_t kBuilderAttackDamage = 2;
// Titanium that a core gets for each refined axionite it converts.
inline constexpr std::int32_t kTitaniumPerAxionite = 4;

}  // namespace orlix
