#include "bindings/controller/method_table.h"

#include <array>
#include <cassert>
#include <string>
#include <vector>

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
      unbuilt(kCanBuildConveyor),
      unbuilt(kCanBuildSplitter),
      unbuilt(kCanBuildBridge),
      unbuilt(kCanBuildArmouredConveyor),
      unbuilt(kCanBuildHarvester),
      unbuilt(kCanBuildRoad),
      unbuilt(kCanBuildBarrier),
      unbuilt(kCanBuildGunner),
      unbuilt(kCanBuildSentinel),
      unbuilt(kCanBuildBreach),
      unbuilt(kCanBuildLauncher),
      unbuilt(kCanBuildFoundry),
      unbuilt(kBuildConveyor),
      unbuilt(kBuildSplitter),
      unbuilt(kBuildBridge),
      unbuilt(kBuildArmouredConveyor),
      unbuilt(kBuildHarvester),
      unbuilt(kBuildRoad),
      unbuilt(kBuildBarrier),
      unbuilt(kBuildGunner),
      unbuilt(kBuildSentinel),
      unbuilt(kBuildBreach),
      unbuilt(kBuildLauncher),
      unbuilt(kBuildFoundry),
      unbuilt(kCanBuild),
      unbuilt(kBuild),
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
