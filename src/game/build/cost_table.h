#pragma once
// Prices, hit points and cost-scale steps of every kind: the one table that
// building, spawning, removal and the Controller's price queries all read.

#include <array>
#include <cstdint>

#include "game/entity.h"

namespace orlix {

inline constexpr std::int32_t kUnitCap = 50;  // a capped creation needs fewer units than this

struct KindCost {
  std::int32_t titanium = 0;         // base price
  std::int32_t axionite = 0;         // base price
  std::int32_t hp = 0;               // hp and max hp of a new entity
  std::int32_t scale_increment = 0;  // added to cost_scale on placing, taken off on removal
  bool unit_cap = false;             // creation needs fewer than kUnitCap units
};

inline constexpr std::array<KindCost, kEntityKindCount> kCostTable{{
    /* BuilderBot       */ {30, 0, 40, 200, true},
    /* Conveyor         */ {3, 0, 20, 10, false},
    /* Splitter         */ {6, 0, 20, 10, false},
    /* ArmouredConveyor */ {5, 5, 50, 10, false},
    /* Bridge           */ {20, 0, 20, 100, false},
    /* Harvester        */ {20, 0, 30, 50, false},
    /* Foundry          */ {40, 0, 50, 500, false},
    /* Road             */ {1, 0, 5, 5, false},
    /* Barrier          */ {3, 0, 30, 10, false},
    /* Marker           */ {0, 0, 1, 0, false},
    /* Core             */ {0, 0, 500, 0, false},  // only from the map
    /* Gunner           */ {10, 0, 40, 100, true},
    /* Sentinel         */ {30, 0, 30, 200, true},
    /* Breach           */ {15, 10, 60, 100, true},
    /* Launcher         */ {20, 0, 30, 100, true},
}};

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
