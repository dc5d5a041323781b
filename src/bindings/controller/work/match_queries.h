#pragma once
// Match-wide queries: the unit's id, the map size, the round, the time used,
// the team's resources and cost scale and the present price of everything
// that can be built or spawned. None takes an argument, changes the state or
// fails with a rule failure.

#include <cstdint>
#include <utility>

#include "bindings/controller/work/own_unit.h"
#include "game/build/cost_table.h"
#include "game/game.h"

namespace orlix::bindings {

// ---- Without the own unit ----
std::uint32_t get_id(UnitId id);
std::int32_t get_map_width(const Game& game);
std::int32_t get_map_height(const Game& game);
std::int32_t get_current_round(const Game& game);
std::int32_t get_cpu_time_elapsed();

// ---- For the own unit's team; "unknown unit" once the unit is gone ----
std::pair<std::int32_t, std::int32_t> get_global_resources(const Game& game, OwnUnit unit);
double get_scale_percent(const Game& game, OwnUnit unit);

// The price of one kind for the own unit's team at its present cost scale.
Price team_price(const Game& game, OwnUnit unit, EntityKind kind);
template <EntityKind Kind>
Price cost_getter(const Game& game, OwnUnit unit) {
  return team_price(game, unit, Kind);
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
