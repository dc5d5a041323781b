#pragma once
// Match-wide queries: the unit's id, the map size, the round, the time used,
// the team's resources and cost scale and the present price of everything
// that can be built or spawned. None takes an argument, changes the state or
// raises a GameError.

#include <cstdint>
#include <utility>

#include "bindings/controller/controller.h"
#include "game/build/cost_table.h"

namespace orlix::bindings {

// ---- Without the own unit ----
std::uint32_t get_id(const Controller& controller);
std::int32_t get_map_width(const Controller& controller);
std::int32_t get_map_height(const Controller& controller);
std::int32_t get_current_round(const Controller& controller);
std::int32_t get_cpu_time_elapsed(const Controller& controller);

// ---- For the own unit's team; "unknown unit" once the unit is gone ----
std::pair<std::int32_t, std::int32_t> get_global_resources(const Controller& controller);
double get_scale_percent(const Controller& controller);

// The price of one kind for the own unit's team at its present cost scale.
Price team_price(const Controller& controller, EntityKind kind);
template <EntityKind Kind>
Price cost_getter(const Controller& controller) {
  return team_price(controller, Kind);
}

inline constexpr auto get_conveyor_cost = cost_getter<EntityKind::Conveyor>;
inline constexpr auto get_splitter_cost = cost_getter<EntityKind::Splitter>;
inline constexpr auto get_bridge_cost = cost_getter<EntityKind::Bridge>;
inline constexpr auto get_armoured_conveyor_cost = cost_getter<EntityKind::ArmouredConveyor>;
inline constexpr auto get_harvester_cost = cost_getter<EntityKind::Harvester>;
inline constexpr auto get_road_cost = cost_getter<EntityKind::Road>;
inline constexpr auto get_barrier_cost = cost_getter<EntityKind::Barrier>;
inline constexpr auto get_gunner_cost = cost_getter<EntityKind::Gunner>;
inline constexpr auto get_sentinel_cost = cost_getter<EntityKind::Sentinel>;
inline constexpr auto get_breach_cost = cost_getter<EntityKind::Breach>;
inline constexpr auto get_launcher_cost = cost_getter<EntityKind::Launcher>;
inline constexpr auto get_foundry_cost = cost_getter<EntityKind::Foundry>;
inline constexpr auto get_builder_bot_cost = cost_getter<EntityKind::BuilderBot>;

}  // namespace orlix::bindings
