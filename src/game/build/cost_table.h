#pragma once
// Prices, hit points and cost-scale steps of every kind: the one table that
// building, spawning, removal and the Controller's price queries all read.

#include <array>
#include <cstdint>

#include "game/entity.h"

namespace orlix {

inline constexpr std::int32_t kUnitCap = 50;  // a capped creation needs fewer units than this

struct KindCost {
  EntityKind kind;
  std::int32_t titanium = 0;         // base price
  std::int32_t axionite = 0;         // base price
  std::int32_t hp = 0;               // hp and max hp of a new entity
  std::int32_t scale_increment = 0;  // added to cost_scale on placing, taken off on removal
  bool unit_cap = false;             // creation needs fewer than kUnitCap units
};

inline constexpr std::array<KindCost, kEntityKindCount> kCostTable{{
    {EntityKind::BuilderBot, 30, 0, 40, 200, true},
    {EntityKind::Conveyor, 3, 0, 20, 10, false},
    {EntityKind::Splitter, 6, 0, 20, 10, false},
    {EntityKind::ArmouredConveyor, 5, 5, 50, 10, false},
    {EntityKind::Bridge, 20, 0, 20, 100, false},
    {EntityKind::Harvester, 20, 0, 30, 50, false},
    {EntityKind::Foundry, 40, 0, 50, 500, false},
    {EntityKind::Road, 1, 0, 5, 5, false},
    {EntityKind::Barrier, 3, 0, 30, 10, false},
    {EntityKind::Marker, 0, 0, 1, 0, false},
    {EntityKind::Core, 0, 0, 500, 0, false},  // only from the map
    {EntityKind::Gunner, 10, 0, 40, 100, true},
    {EntityKind::Sentinel, 30, 0, 30, 200, true},
    {EntityKind::Breach, 15, 10, 60, 100, true},
    {EntityKind::Launcher, 20, 0, 30, 100, true},
}};
static_assert(rows_in_kind_order(kCostTable), "kCostTable needs one row per EntityKind, in EntityKind order");

constexpr const KindCost& cost_of(EntityKind kind) {
  return kCostTable[static_cast<std::size_t>(kind)];
}

// base x cost_scale / 1000 in wrapping signed 32-bit arithmetic, truncated
// toward zero.
constexpr std::int32_t scaled_price(std::int32_t base, std::int32_t cost_scale) {
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(base) *
                                                 static_cast<std::uint32_t>(cost_scale));
  return product / 1000;
}

struct Price {
  std::int32_t titanium = 0;
  std::int32_t axionite = 0;

  friend bool operator==(const Price&, const Price&) = default;
};

// What a team with this cost scale pays for a new entity of the kind.
constexpr Price price_of(EntityKind kind, std::int32_t cost_scale) {
  return {scaled_price(cost_of(kind).titanium, cost_scale),
          scaled_price(cost_of(kind).axionite, cost_scale)};
}

}  // namespace orlix
