#pragma once

#include <cstdint>

namespace orlix {

// One team's stock and economy. Costs of building and spawning are scaled by
// cost_scale per mille; the collected totals only ever grow.
struct TeamResources {
  std::int32_t titanium = 0;
  std::int32_t axionite = 0;  // refined axionite in store
  std::int32_t titanium_collected = 0;
  std::int32_t axionite_collected = 0;
  std::int32_t cost_scale = 1000;

  friend bool operator==(const TeamResources&, const TeamResources&) = default;
};

}  // namespace orlix
