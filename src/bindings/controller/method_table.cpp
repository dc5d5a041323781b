#include "bindings/controller/method_table.h"

#include <array>
#include <cassert>
#include <string>
#include <vector>

#include "bindings/controller/build_methods.h"
#include "bindings/controller/match_queries.h"
#include "bindings/controller/method_signatures.h"
#include "bindings/controller/method_skeleton.h"

namespace orlix::bindings {

namespace {

// Every Controller method in the order in which the class lists them. A
// method not built yet has no function and is not registered; its entry keeps
// its place so that it is added where it belongs.
const std::array<MethodEntry, kControllerMethodCount>& method_entries() {
  static const std::array<MethodEntry, kControllerMethodCount> entries{{
      unbuilt(kGetTeam),
      unbuilt(kGetPosition),
      noargs_entry<kGetId, get_id>(),
      unbuilt(kGetActionCooldown),
      unbuilt(kGetMoveCooldown),
      unbuilt(kGetAmmoAmount),
      unbuilt(kGetAmmoType),
      unbuilt(kGetVisionRadiusSq),
      unbuilt(kGetHp),
      unbuilt(kGetMaxHp),
      unbuilt(kGetEntityType),
      unbuilt(kGetDirection),
      unbuilt(kGetBridgeTarget),
      unbuilt(kGetStoredResource),
      unbuilt(kGetStoredResourceId),
      unbuilt(kGetTileEnv),
      unbuilt(kGetTileBuildingId),
      unbuilt(kGetTileBuilderBotId),
      unbuilt(kIsTileEmpty),
      unbuilt(kIsTilePassable),
      unbuilt(kIsInVision),
      noargs_entry<kGetMapWidth, get_map_width>(),
      noargs_entry<kGetMapHeight, get_map_height>(),
      noargs_entry<kGetCurrentRound, get_current_round>(),
      noargs_entry<kGetCpuTimeElapsed, get_cpu_time_elapsed>(),
      noargs_entry<kGetGlobalResources, get_global_resources>(),
      noargs_entry<kGetScalePercent, get_scale_percent>(),
      noargs_entry<kGetConveyorCost, get_conveyor_cost>(),
      noargs_entry<kGetSplitterCost, get_splitter_cost>(),
      noargs_entry<kGetBridgeCost, get_bridge_cost>(),
      noargs_entry<kGetArmouredConveyorCost, get_armoured_conveyor_cost>(),
      noargs_entry<kGetHarvesterCost, get_harvester_cost>(),
      noargs_entry<kGetRoadCost, get_road_cost>(),
      noargs_entry<kGetBarrierCost, get_barrier_cost>(),
      noargs_entry<kGetGunnerCost, get_gunner_cost>(),
      noargs_entry<kGetSentinelCost, get_sentinel_cost>(),
      noargs_entry<kGetBreachCost, get_breach_cost>(),
      noargs_entry<kGetLauncherCost, get_launcher_cost>(),
      noargs_entry<kGetFoundryCost, get_foundry_cost>(),
      noargs_entry<kGetBuilderBotCost, get_builder_bot_cost>(),
      unbuilt(kGetUnitCount),
      unbuilt(kMove),
      unbuilt(kCanMove),
      fastcall_entry<kCanBuildConveyor, &TypedBuild<check_build_conveyor>::test>(),
      fastcall_entry<kCanBuildSplitter, &TypedBuild<check_build_splitter>::test>(),
      fastcall_entry<kCanBuildBridge, &TypedBuild<check_build_bridge>::test>(),
      fastcall_entry<kCanBuildArmouredConveyor, &TypedBuild<check_build_armoured_conveyor>::test>(),
      fastcall_entry<kCanBuildHarvester, &TypedBuild<check_build_harvester>::test>(),
      fastcall_entry<kCanBuildRoad, &TypedBuild<check_build_road>::test>(),
      fastcall_entry<kCanBuildBarrier, &TypedBuild<check_build_barrier>::test>(),
      fastcall_entry<kCanBuildGunner, &TypedBuild<check_build_gunner>::test>(),
      fastcall_entry<kCanBuildSentinel, &TypedBuild<check_build_sentinel>::test>(),
      fastcall_entry<kCanBuildBreach, &TypedBuild<check_build_breach>::test>(),
      fastcall_entry<kCanBuildLauncher, &TypedBuild<check_build_launcher>::test>(),
      fastcall_entry<kCanBuildFoundry, &TypedBuild<check_build_foundry>::test>(),
      fastcall_entry<kBuildConveyor, &TypedBuild<check_build_conveyor>::action>(),
      fastcall_entry<kBuildSplitter, &TypedBuild<check_build_splitter>::action>(),
      fastcall_entry<kBuildBridge, &TypedBuild<check_build_bridge>::action>(),
      fastcall_entry<kBuildArmouredConveyor, &TypedBuild<check_build_armoured_conveyor>::action>(),
      fastcall_entry<kBuildHarvester, &TypedBuild<check_build_harvester>::action>(),
      fastcall_entry<kBuildRoad, &TypedBuild<check_build_road>::action>(),
      fastcall_entry<kBuildBarrier, &TypedBuild<check_build_barrier>::action>(),
      fastcall_entry<kBuildGunner, &TypedBuild<check_build_gunner>::action>(),
      fastcall_entry<kBuildSentinel, &TypedBuild<check_build_sentinel>::action>(),
      fastcall_entry<kBuildBreach, &TypedBuild<check_build_breach>::action>(),
      fastcall_entry<kBuildLauncher, &TypedBuild<check_build_launcher>::action>(),
      fastcall_entry<kBuildFoundry, &TypedBuild<check_build_foundry>::action>(),
      fastcall_entry<kCanBuild, can_build>(),
      fastcall_entry<kBuild, build>(),
      unbuilt(kCanDestroy),
      unbuilt(kDestroy),
      unbuilt(kHeal),
      unbuilt(kCanHeal),
      unbuilt(kSelfDestruct),
      unbuilt(kResign),
      unbuilt(kCanPlaceMarker),
      unbuilt(kPlaceMarker),
      unbuilt(kGetMarkerValue),
      unbuilt(kGetGunnerTarget),
      unbuilt(kGetAttackableTiles),
      unbuilt(kGetAttackableTilesFrom),
      unbuilt(kCanFire),
      unbuilt(kCanFireFrom),
      unbuilt(kFire),
      unbuilt(kCanRotate),
      unbuilt(kRotate),
      unbuilt(kCanLaunch),
      unbuilt(kLaunch),
      unbuilt(kConvert),
      unbuilt(kSpawnBuilder),
      unbuilt(kGetNearbyTiles),
      unbuilt(kGetNearbyEntities),
      unbuilt(kGetNearbyBuildings),
      unbuilt(kGetNearbyUnits),
      unbuilt(kCanSpawn),
      unbuilt(kDrawIndicatorLine),
      unbuilt(kDrawIndicatorDot),
  }};
  return entries;
}

}  // namespace

std::span<const MethodEntry> controller_methods() { return method_entries(); }

std::string method_doc(const Signature& signature) {
  std::string doc = std::string(signature.method) + "($self";
  if (signature.takes_arguments()) doc += ", " + std::string(signature.text);
  return doc + ")\n--\n\n";
}

PyMethodDef* controller_method_defs() {
  // Built once; the class keeps pointers into both for the life of the process.
  static std::vector<std::string> docs;
  static std::vector<PyMethodDef> defs;
  if (defs.empty()) {
    std::vector<const MethodEntry*> registered;
    for (const MethodEntry& entry : controller_methods()) {
      if (entry.function != nullptr) registered.push_back(&entry);
    }
    for (const MethodEntry* entry : registered) docs.push_back(method_doc(*entry->signature));
    for (std::size_t i = 0; i < registered.size(); ++i) {
      const Signature& signature = *registered[i]->signature;
      const int flags = signature.takes_arguments() ? METH_FASTCALL | METH_KEYWORDS : METH_NOARGS;
      defs.push_back({signature.method.data(), registered[i]->function, flags, docs[i].c_str()});
    }
    defs.push_back({nullptr, nullptr, 0, nullptr});
  }
  return defs.data();
}

}  // namespace orlix::bindings
