/*
 * Holds one compile-time signature per method: its name and a comma-separated parameter text that
 * signature() turns into a parameter list. In the method skeleton, a signature drives argument
 * matching and conversion at run time, and is compared with the work function's types at compile
 * time. As inline constexpr variables, these constants have one address across the program and can
 * serve as `const Signature&` template arguments. Parameter names are part of what bots see,
 * because arguments may be passed by keyword. The rows in method_list.cpp spell their names and
 * texts as literals, so an edit here does not reach them.
 */
#pragma once
// The names and parameters of every Controller method, in the order of the
// method table. Parameterised methods match their arguments against these;
// docstrings are made from them.

#include "bindings/controller/signature.h"

namespace orlix::bindings {

// "=None" marks a parameter the caller may leave out; the work function must then take a
// std::optional at that place. What an absent id means is decided by the work function, not by the
// signature.
inline constexpr Signature kGetTeam = signature("get_team", "id=None");
inline constexpr Signature kGetPosition = signature("get_position", "id=None");
// An empty text means no parameters, which suits the noargs_method entry point: it skips argument
// matching and goes straight to the receiver check.
inline constexpr Signature kGetId = signature("get_id", "");
inline constexpr Signature kGetActionCooldown = signature("get_action_cooldown", "");
inline constexpr Signature kGetMoveCooldown = signature("get_move_cooldown", "");
inline constexpr Signature kGetAmmoAmount = signature("get_ammo_amount", "");
inline constexpr Signature kGetAmmoType = signature("get_ammo_type", "");
inline constexpr Signature kGetVisionRadiusSq = signature("get_vision_radius_sq", "id=None");
inline constexpr Signature kGetHp = signature("get_hp", "id=None");
inline constexpr Signature kGetMaxHp = signature("get_max_hp", "id=None");
inline constexpr Signature kGetEntityType = signature("get_entity_type", "id=None");
inline constexpr Signature kGetDirection = signature("get_direction", "id=None");
// Here id has no default, unlike in the neighbouring entity queries, so a call without it fails in
// argument matching before the game is borrowed.
inline constexpr Signature kGetBridgeTarget = signature("get_bridge_target", "id");
inline constexpr Signature kGetStoredResource = signature("get_stored_resource", "id=None");
inline constexpr Signature kGetStoredResourceId = signature("get_stored_resource_id", "id=None");
// The tile queries call their parameter `pos`, while the build methods call it `position`. Making
// them uniform would break bots that pass it by keyword.
inline constexpr Signature kGetTileEnv = signature("get_tile_env", "pos");
inline constexpr Signature kGetTileBuildingId = signature("get_tile_building_id", "pos");
inline constexpr Signature kGetTileBuilderBotId = signature("get_tile_builder_bot_id", "pos");
inline constexpr Signature kIsTileEmpty = signature("is_tile_empty", "pos");
inline constexpr Signature kIsTilePassable = signature("is_tile_passable", "pos");
inline constexpr Signature kIsInVision = signature("is_in_vision", "pos");
inline constexpr Signature kGetMapWidth = signature("get_map_width", "");
inline constexpr Signature kGetMapHeight = signature("get_map_height", "");
inline constexpr Signature kGetCurrentRound = signature("get_current_round", "");
inline constexpr Signature kGetCpuTimeElapsed = signature("get_cpu_time_elapsed", "");
inline constexpr Signature kGetGlobalResources = signature("get_global_resources", "");
inline constexpr Signature kGetScalePercent = signature("get_scale_percent", "");
// The cost getters take no argument because the entity kind is fixed at compile time by
// cost_getter; a new kind needs its own name.
inline constexpr Signature kGetConveyorCost = signature("get_conveyor_cost", "");
inline constexpr Signature kGetSplitterCost = signature("get_splitter_cost", "");
inline constexpr Signature kGetBridgeCost = signature("get_bridge_cost", "");
inline constexpr Signature kGetArmouredConveyorCost = signature("get_armoured_conveyor_cost", "");
inline constexpr Signature kGetHarvesterCost = signature("get_harvester_cost", "");
inline constexpr Signature kGetRoadCost = signature("get_road_cost", "");
inline constexpr Signature kGetBarrierCost = signature("get_barrier_cost", "");
inline constexpr Signature kGetGunnerCost = signature("get_gunner_cost", "");
inline constexpr Signature kGetSentinelCost = signature("get_sentinel_cost", "");
inline constexpr Signature kGetBreachCost = signature("get_breach_cost", "");
inline constexpr Signature kGetLauncherCost = signature("get_launcher_cost", "");
inline constexpr Signature kGetFoundryCost = signature("get_foundry_cost", "");
inline constexpr Signature kGetBuilderBotCost = signature("get_builder_bot_cost", "");
inline constexpr Signature kGetUnitCount = signature("get_unit_count", "");
// move and can_move run the same check function, so their parameters must stay the same in number,
// order and type.
inline constexpr Signature kMove = signature("move", "direction");
inline constexpr Signature kCanMove = signature("can_move", "direction");
inline constexpr Signature kCanBuildConveyor = signature("can_build_conveyor", "position, direction");
inline constexpr Signature kCanBuildSplitter = signature("can_build_splitter", "position, direction");
// A bridge takes a second position, `target`, where the conveyors, splitter, gunner, sentinel and
// breach take a direction.
inline constexpr Signature kCanBuildBridge = signature("can_build_bridge", "position, target");
inline constexpr Signature kCanBuildArmouredConveyor = signature("can_build_armoured_conveyor", "position, direction");
inline constexpr Signature kCanBuildHarvester = signature("can_build_harvester", "position");
inline constexpr Signature kCanBuildRoad = signature("can_build_road", "position");
inline constexpr Signature kCanBuildBarrier = signature("can_build_barrier", "position");
inline constexpr Signature kCanBuildGunner = signature("can_build_gunner", "position, direction");
inline constexpr Signature kCanBuildSentinel = signature("can_build_sentinel", "position, direction");
inline constexpr Signature kCanBuildBreach = signature("can_build_breach", "position, direction");
inline constexpr Signature kCanBuildLauncher = signature("can_build_launcher", "position");
inline constexpr Signature kCanBuildFoundry = signature("can_build_foundry", "position");
// Each build_ method shares its check with the can_build_ method of the same suffix, so a
// parameter changed in one must change in the other.
inline constexpr Signature kBuildConveyor = signature("build_conveyor", "position, direction");
inline constexpr Signature kBuildSplitter = signature("build_splitter", "position, direction");
inline constexpr Signature kBuildBridge = signature("build_bridge", "position, target");
inline constexpr Signature kBuildArmouredConveyor = signature("build_armoured_conveyor", "position, direction");
inline constexpr Signature kBuildHarvester = signature("build_harvester", "position");
inline constexpr Signature kBuildRoad = signature("build_road", "position");
inline constexpr Signature kBuildBarrier = signature("build_barrier", "position");
inline constexpr Signature kBuildGunner = signature("build_gunner", "position, direction");
inline constexpr Signature kBuildSentinel = signature("build_sentinel", "position, direction");
inline constexpr Signature kBuildBreach = signature("build_breach", "position, direction");
inline constexpr Signature kBuildLauncher = signature("build_launcher", "position");
inline constexpr Signature kBuildFoundry = signature("build_foundry", "position");
// The entity type is an argument here, so one signature has to serve every type; whatever a type
// needs beyond the position must fit in the single optional `extra`.
inline constexpr Signature kCanBuild = signature("can_build", "entity_type, position, extra=None");
inline constexpr Signature kBuild = signature("build", "entity_type, position, extra=None");
inline constexpr Signature kCanDestroy = signature("can_destroy", "building_pos");
inline constexpr Signature kDestroy = signature("destroy", "building_pos");
inline constexpr Signature kHeal = signature("heal", "position");
inline constexpr Signature kCanHeal = signature("can_heal", "position");
// No parameters does not mean a mere query: this is an action, so it is refused outside the unit's
// own turn and runs under the write borrow.
inline constexpr Signature kSelfDestruct = signature("self_destruct", "");
inline constexpr Signature kResign = signature("resign", "message=None");
inline constexpr Signature kCanPlaceMarker = signature("can_place_marker", "position");
// `value` is absent from can_place_marker, so the two use different checks, and a True from the
// twin says nothing about the value.
inline constexpr Signature kPlaceMarker = signature("place_marker", "position, value");
inline constexpr Signature kGetMarkerValue = signature("get_marker_value", "id");
inline constexpr Signature kGetGunnerTarget = signature("get_gunner_target", "");
inline constexpr Signature kGetAttackableTiles = signature("get_attackable_tiles", "");
inline constexpr Signature kGetAttackableTilesFrom = signature("get_attackable_tiles_from", "position, direction, turret_type");
inline constexpr Signature kCanFire = signature("can_fire", "target");
// This takes the position, direction and turret type from the caller, and is registered as a
// query, not as the twin of an action.
inline constexpr Signature kCanFireFrom = signature("can_fire_from", "position, direction, turret_type, target");
inline constexpr Signature kFire = signature("fire", "target");
inline constexpr Signature kCanRotate = signature("can_rotate", "direction");
inline constexpr Signature kRotate = signature("rotate", "direction");
inline constexpr Signature kCanLaunch = signature("can_launch", "bot_pos, target");
inline constexpr Signature kLaunch = signature("launch", "bot_pos, target");
// convert has no can_ twin, so a bot learns that its check fails only from the GameError.
inline constexpr Signature kConvert = signature("convert", "amount");
inline constexpr Signature kSpawnBuilder = signature("spawn_builder", "position");
inline constexpr Signature kGetNearbyTiles = signature("get_nearby_tiles", "dist_sq=None");
inline constexpr Signature kGetNearbyEntities = signature("get_nearby_entities", "dist_sq=None");
inline constexpr Signature kGetNearbyBuildings = signature("get_nearby_buildings", "dist_sq=None");
inline constexpr Signature kGetNearbyUnits = signature("get_nearby_units", "dist_sq=None");
// The twin of spawn_builder, despite the shorter name: both use can_spawn_check.
inline constexpr Signature kCanSpawn = signature("can_spawn", "position");
// Five parameters, so the check must take exactly five arguments after the game and the own unit.
// Conversion runs left to right: if pos_b and r are both bad, the error is about pos_b.
inline constexpr Signature kDrawIndicatorLine = signature("draw_indicator_line", "pos_a, pos_b, r, g, b");
inline constexpr Signature kDrawIndicatorDot = signature("draw_indicator_dot", "pos, r, g, b");

}  // namespace orlix::bindings
