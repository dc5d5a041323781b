// The Controller's methods: one row each, in the order in which the class
// lists them (the order bots see in `vars(Controller)`).
//
// How to add a method:
//   1. Write its work as plain C++ in work/ (library orlix_controller_work,
//      no Python), in the header and source of its family: entity_queries,
//      own_unit_queries, area_queries, tile_queries, match_queries,
//      build_actions, unit_actions or core_actions. Test it with plain
//      GoogleTest in tests/controller_work/<family>_test.cpp.
//      - a query:  R name(const Game&, OwnUnit, args...) (or without OwnUnit,
//        or with UnitId only, or with no game at all), R a plain value or
//        RuleResult<T> for a rule failure;
//      - an action: RuleResult<Plan> check_name(const Game&, OwnUnit, args...),
//        which changes nothing, and R commit_name(Game&, const Plan&), which
//        trusts the plan and calls the rules in src/game.
//      `args` follow the parameter text in order, with the types of
//      argument_conversion.h (std::optional<T> for "=None").
//   2. Add its rows below at their place in the class order, and count them
//      in kControllerMethodCount:
//        query<"name", "params", work>
//        action<"name", "params", check_name, commit_name>
//        can_twin<"can_name", "params", check_name>
//      A result type that to_py (py_convert/to_python.h) does not know yet
//      gets an overload there.
//   3. Test what bots see with snippets in tests/bindings/<family>_test.cpp
//      (the own-unit queries in entity_queries_test.cpp, the area queries in
//      tile_queries_test.cpp), and add the names at their place in
//      kRegisteredMethods of tests/bindings/controller_class_test.cpp, the
//      class as bots list it.
// A wrong parameter type, a missing or an extra row, or a name used twice
// fails to compile.

#include <cstddef>
#include <string_view>

#include "bindings/controller/build_methods.h"
#include "bindings/controller/method_table.h"
#include "bindings/controller/work/area_queries.h"
#include "bindings/controller/work/build_actions.h"
#include "bindings/controller/work/core_actions.h"
#include "bindings/controller/work/entity_queries.h"
#include "bindings/controller/work/match_queries.h"
#include "bindings/controller/work/own_unit_queries.h"
#include "bindings/controller/work/tile_queries.h"
#include "bindings/controller/work/unit_actions.h"

namespace orlix::bindings {

namespace {

inline constexpr std::size_t kControllerMethodCount = 97;

constexpr MethodEntry kMethods[] = {
    query<"get_team", "id=None", get_team>,
    query<"get_position", "id=None", get_position>,
    query<"get_id", "", get_id>,
    query<"get_action_cooldown", "", get_action_cooldown>,
    query<"get_move_cooldown", "", get_move_cooldown>,
    query<"get_ammo_amount", "", get_ammo_amount>,
    query<"get_ammo_type", "", get_ammo_type>,
    query<"get_vision_radius_sq", "id=None", get_vision_radius_sq>,
    query<"get_hp", "id=None", get_hp>,
    query<"get_max_hp", "id=None", get_max_hp>,
    query<"get_entity_type", "id=None", get_entity_type>,
    query<"get_direction", "id=None", get_direction>,
    query<"get_bridge_target", "id", get_bridge_target>,
    query<"get_stored_resource", "id=None", get_stored_resource>,
    query<"get_stored_resource_id", "id=None", get_stored_resource_id>,
    query<"get_tile_env", "pos", get_tile_env>,
    query<"get_tile_building_id", "pos", get_tile_building_id>,
    query<"get_tile_builder_bot_id", "pos", get_tile_builder_bot_id>,
    query<"is_tile_empty", "pos", is_tile_empty>,
    query<"is_tile_passable", "pos", is_tile_passable>,
    query<"is_in_vision", "pos", is_in_vision>,
    query<"get_map_width", "", get_map_width>,
    query<"get_map_height", "", get_map_height>,
    query<"get_current_round", "", get_current_round>,
    query<"get_cpu_time_elapsed", "", get_cpu_time_elapsed>,
    query<"get_global_resources", "", get_global_resources>,
    query<"get_scale_percent", "", get_scale_percent>,
    query<"get_conveyor_cost", "", get_conveyor_cost>,
    query<"get_splitter_cost", "", get_splitter_cost>,
    query<"get_bridge_cost", "", get_bridge_cost>,
    query<"get_armoured_conveyor_cost", "", get_armoured_conveyor_cost>,
    query<"get_harvester_cost", "", get_harvester_cost>,
    query<"get_road_cost", "", get_road_cost>,
    query<"get_barrier_cost", "", get_barrier_cost>,
    query<"get_gunner_cost", "", get_gunner_cost>,
    query<"get_sentinel_cost", "", get_sentinel_cost>,
    query<"get_breach_cost", "", get_breach_cost>,
    query<"get_launcher_cost", "", get_launcher_cost>,
    query<"get_foundry_cost", "", get_foundry_cost>,
    query<"get_builder_bot_cost", "", get_builder_bot_cost>,
    query<"get_unit_count", "", get_unit_count>,
    action<"move", "direction", can_move_check, commit_move>,
    can_twin<"can_move", "direction", can_move_check>,
    can_twin<"can_build_conveyor", "position, direction", check_build_conveyor>,
    can_twin<"can_build_splitter", "position, direction", check_build_splitter>,
    can_twin<"can_build_bridge", "position, target", check_build_bridge>,
    can_twin<"can_build_armoured_conveyor", "position, direction", check_build_armoured_conveyor>,
    can_twin<"can_build_harvester", "position", check_build_harvester>,
    can_twin<"can_build_road", "position", check_build_road>,
    can_twin<"can_build_barrier", "position", check_build_barrier>,
    can_twin<"can_build_gunner", "position, direction", check_build_gunner>,
    can_twin<"can_build_sentinel", "position, direction", check_build_sentinel>,
    can_twin<"can_build_breach", "position, direction", check_build_breach>,
    can_twin<"can_build_launcher", "position", check_build_launcher>,
    can_twin<"can_build_foundry", "position", check_build_foundry>,
    action<"build_conveyor", "position, direction", check_build_conveyor, commit_build>,
    action<"build_splitter", "position, direction", check_build_splitter, commit_build>,
    action<"build_bridge", "position, target", check_build_bridge, commit_build>,
    action<"build_armoured_conveyor", "position, direction", check_build_armoured_conveyor, commit_build>,
    action<"build_harvester", "position", check_build_harvester, commit_build>,
    action<"build_road", "position", check_build_road, commit_build>,
    action<"build_barrier", "position", check_build_barrier, commit_build>,
    action<"build_gunner", "position, direction", check_build_gunner, commit_build>,
    action<"build_sentinel", "position, direction", check_build_sentinel, commit_build>,
    action<"build_breach", "position, direction", check_build_breach, commit_build>,
    action<"build_launcher", "position", check_build_launcher, commit_build>,
    action<"build_foundry", "position", check_build_foundry, commit_build>,
    form_entry<kSignatureOf<"can_build", "entity_type, position, extra=None">,
               GenericBuildForm<GenericBuild::CanBuild>>(),
    form_entry<kSignatureOf<"build", "entity_type, position, extra=None">, GenericBuildForm<GenericBuild::Build>>(),
    can_twin<"can_destroy", "building_pos", can_destroy_check>,
    action<"destroy", "building_pos", can_destroy_check, commit_destroy>,
    action<"heal", "position", can_heal_check, commit_heal>,
    can_twin<"can_heal", "position", can_heal_check>,
    action<"self_destruct", "", check_self_destruct, commit_self_destruct>,
    action<"resign", "message=None", check_resign, commit_resign>,
    can_twin<"can_place_marker", "position", can_place_marker_check>,
    action<"place_marker", "position, value", check_place_marker, commit_place_marker>,
    query<"get_marker_value", "id", get_marker_value>,
    query<"get_gunner_target", "", get_gunner_target>,
    query<"get_attackable_tiles", "", get_attackable_tiles>,
    query<"get_attackable_tiles_from", "position, direction, turret_type", get_attackable_tiles_from>,
    can_twin<"can_fire", "target", can_fire_check>,
    query<"can_fire_from", "position, direction, turret_type, target", can_fire_from>,
    action<"fire", "target", can_fire_check, commit_fire>,
    can_twin<"can_rotate", "direction", can_rotate_check>,
    action<"rotate", "direction", can_rotate_check, commit_rotate>,
    can_twin<"can_launch", "bot_pos, target", can_launch_check>,
    action<"launch", "bot_pos, target", can_launch_check, commit_launch>,
    action<"convert", "amount", check_convert, commit_convert>,
    action<"spawn_builder", "position", can_spawn_check, commit_spawn>,
    query<"get_nearby_tiles", "dist_sq=None", get_nearby_tiles>,
    query<"get_nearby_entities", "dist_sq=None", get_nearby_entities>,
    query<"get_nearby_buildings", "dist_sq=None", get_nearby_buildings>,
    query<"get_nearby_units", "dist_sq=None", get_nearby_units>,
    can_twin<"can_spawn", "position", can_spawn_check>,
    action<"draw_indicator_line", "pos_a, pos_b, r, g, b", check_draw_indicator_line, commit_draw_indicator_line>,
    action<"draw_indicator_dot", "pos, r, g, b", check_draw_indicator_dot, commit_draw_indicator_dot>,
};

constexpr std::size_t kRows = sizeof(kMethods) / sizeof(kMethods[0]);
static_assert(kRows == kControllerMethodCount, "every Controller method has exactly one row");

constexpr bool names_unique() {
  for (std::size_t i = 0; i < kRows; ++i) {
    for (std::size_t j = i + 1; j < kRows; ++j) {
      if (detail::same_text(kMethods[i].signature->method, kMethods[j].signature->method)) return false;
    }
  }
  return true;
}
static_assert(names_unique(), "a method name has two rows");

}  // namespace

std::span<const MethodEntry> controller_methods() { return kMethods; }

}  // namespace orlix::bindings
