#pragma once
// The fifteen kinds of entity and the tagged union that holds one of them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "game_map/values.h"

namespace orlix {

// The order is stored (replay numbering, tables indexed by kind) and must not
// change.
enum class EntityKind : std::uint8_t {
  BuilderBot = 0,
  Conveyor = 1,
  Splitter = 2,
  ArmouredConveyor = 3,
  Bridge = 4,
  Harvester = 5,
  Foundry = 6,
  Road = 7,
  Barrier = 8,
  Marker = 9,
  Core = 10,
  Gunner = 11,
  Sentinel = 12,
  Breach = 13,
  Launcher = 14,
};

inline constexpr std::size_t kEntityKindCount = 15;

// A table indexed by EntityKind names the kind of each of its rows; checked
// with a static_assert beside the table, a row left out, doubled or put out
// of place then fails to compile.
template <typename Row, std::size_t N>
constexpr bool rows_in_kind_order(const std::array<Row, N>& rows) {
  if (N != kEntityKindCount) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].kind != static_cast<EntityKind>(i)) return false;
  }
  return true;
}

constexpr bool is_turret(EntityKind kind) {
  return kind == EntityKind::Gunner || kind == EntityKind::Sentinel ||
         kind == EntityKind::Breach || kind == EntityKind::Launcher;
}
// Units take turns, stand in the unit order and count towards the unit cap.
constexpr bool is_unit(EntityKind kind) {
  return kind == EntityKind::BuilderBot || kind == EntityKind::Core || is_turret(kind);
}
constexpr bool is_building(EntityKind kind) { return kind != EntityKind::BuilderBot; }

// ---- The blocks that several kinds share ----

struct EntityCommon {
  std::uint32_t id = 0;
  std::int32_t x = 0;  // a core's position is the centre of its footprint
  std::int32_t y = 0;
  std::int32_t hp = 0;
  std::int32_t max_hp = 0;
  Team team = Team::A;

  Pos pos() const { return {x, y}; }
};

// Turn state of every unit.
struct UnitState {
  std::int32_t action_cooldown = 0;
  std::int32_t move_cooldown = 0;
  bool marker_placed = false;
};

// Ammunition of a turret; the type is cleared when the amount reaches 0.
struct TurretAmmo {
  std::int32_t ammo_amount = 0;
  std::optional<ResourceType> ammo_type;
};

// ---- One struct per kind ----

struct BuilderBot {
  EntityCommon common;
  UnitState unit;
};

// Conveyor, Splitter and ArmouredConveyor share their fields but are distinct
// kinds; the tag keeps them distinct types inside the variant.
template <EntityKind K>
struct DirectedCarrier {
  EntityCommon common;
  std::optional<ResourceStack> stack;
  Direction direction = Direction::North;
};
using Conveyor = DirectedCarrier<EntityKind::Conveyor>;
using Splitter = DirectedCarrier<EntityKind::Splitter>;
using ArmouredConveyor = DirectedCarrier<EntityKind::ArmouredConveyor>;

struct Bridge {
  EntityCommon common;
  Pos target;  // where it sends
  std::optional<ResourceStack> stack;
};

struct Harvester {
  EntityCommon common;
  std::int32_t cooldown = 0;  // 0: ready to produce
  ResourceType ore = ResourceType::Titanium;
};

struct Foundry {
  EntityCommon common;
  std::optional<ResourceStack> stack;  // one waiting input, or the refined result
};

template <EntityKind K>
struct PlainBuilding {
  EntityCommon common;
};
using Road = PlainBuilding<EntityKind::Road>;
using Barrier = PlainBuilding<EntityKind::Barrier>;

struct Marker {
  EntityCommon common;
  std::uint32_t value = 0;
};

struct Core {
  EntityCommon common;
  std::vector<ResourceType> pending;  // received in this distribution, credited at its end
  UnitState unit;
};

template <EntityKind K>
struct DirectedTurret {
  EntityCommon common;
  TurretAmmo ammo;
  UnitState unit;
  Direction direction = Direction::North;
};
using Gunner = DirectedTurret<EntityKind::Gunner>;
using Sentinel = DirectedTurret<EntityKind::Sentinel>;
using Breach = DirectedTurret<EntityKind::Breach>;

struct Launcher {
  EntityCommon common;
  TurretAmmo ammo;
  UnitState unit;
};

// The alternatives stand in EntityKind order, so index() is the kind.
using Entity = std::variant<BuilderBot, Conveyor, Splitter, ArmouredConveyor, Bridge, Harvester,
                            Foundry, Road, Barrier, Marker, Core, Gunner, Sentinel, Breach,
                            Launcher>;
static_assert(std::variant_size_v<Entity> == kEntityKindCount);

// ---- Access ----

inline EntityKind entity_kind(const Entity& entity) {
  return static_cast<EntityKind>(entity.index());
}

inline EntityCommon& entity_common(Entity& entity) {
  return std::visit([](auto& e) -> EntityCommon& { return e.common; }, entity);
}
inline const EntityCommon& entity_common(const Entity& entity) {
  return std::visit([](const auto& e) -> const EntityCommon& { return e.common; }, entity);
}

// The turn state of a unit; nullptr for a building.
inline UnitState* unit_state(Entity& entity) {
  return std::visit(
      [](auto& e) -> UnitState* {
        if constexpr (requires { e.unit; }) return &e.unit;
        else return nullptr;
      },
      entity);
}
inline const UnitState* unit_state(const Entity& entity) {
  return unit_state(const_cast<Entity&>(entity));
}

// The ammunition of a turret; nullptr for any other kind.
inline TurretAmmo* turret_ammo(Entity& entity) {
  return std::visit(
      [](auto& e) -> TurretAmmo* {
        if constexpr (requires { e.ammo; }) return &e.ammo;
        else return nullptr;
      },
      entity);
}
inline const TurretAmmo* turret_ammo(const Entity& entity) {
  return turret_ammo(const_cast<Entity&>(entity));
}

// The facing of conveyors, splitters, armoured conveyors and the three
// directed turrets; nullptr for every other kind.
inline Direction* facing(Entity& entity) {
  return std::visit(
      [](auto& e) -> Direction* {
        if constexpr (requires { e.direction; }) return &e.direction;
        else return nullptr;
      },
      entity);
}
inline const Direction* facing(const Entity& entity) { return facing(const_cast<Entity&>(entity)); }

// The stack slot of conveyors, splitters, armoured conveyors, bridges and
// foundries; nullptr for every other kind.
inline std::optional<ResourceStack>* stack_slot(Entity& entity) {
  return std::visit(
      [](auto& e) -> std::optional<ResourceStack>* {
        if constexpr (requires { e.stack; }) return &e.stack;
        else return nullptr;
      },
      entity);
}
inline const std::optional<ResourceStack>* stack_slot(const Entity& entity) {
  return stack_slot(const_cast<Entity&>(entity));
}

}  // namespace orlix
