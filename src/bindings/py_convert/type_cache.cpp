#include "bindings/py_convert/type_cache.h"

#include <span>
#include <string_view>
#include <unordered_map>

#include "bindings/process_state.h"
#include "bindings/py_convert/attribute_names.h"
#include "bindings/py_convert/containers.h"
#include "bindings/py_convert/py_error.h"
#include "game/fault.h"

namespace orlix::bindings {

namespace {

constexpr std::array<const char*, 5> kClassNames{"Team", "Direction", "Environment", "ResourceType",
                                                 "EntityType"};

struct Member {
  std::size_t class_index;  // into kClassNames
  const char* name;
};

// Slots 0..32 in order.
constexpr std::array<Member, kPositionSlot> kMembers{{
    {0, "A"}, {0, "B"},
    {1, "NORTH"}, {1, "NORTHEAST"}, {1, "EAST"}, {1, "SOUTHEAST"}, {1, "SOUTH"},
    {1, "SOUTHWEST"}, {1, "WEST"}, {1, "NORTHWEST"}, {1, "CENTRE"},
    {2, "EMPTY"}, {2, "WALL"}, {2, "ORE_TITANIUM"}, {2, "ORE_AXIONITE"},
    {3, "TITANIUM"}, {3, "RAW_AXIONITE"}, {3, "REFINED_AXIONITE"},
    {4, "BUILDER_BOT"}, {4, "CORE"}, {4, "GUNNER"}, {4, "SENTINEL"}, {4, "BREACH"},
    {4, "LAUNCHER"}, {4, "CONVEYOR"}, {4, "SPLITTER"}, {4, "ARMOURED_CONVEYOR"},
    {4, "BRIDGE"}, {4, "HARVESTER"}, {4, "FOUNDRY"}, {4, "ROAD"}, {4, "BARRIER"},
    {4, "MARKER"},
}};

// The EntityType member of each EntityKind: the package lists its members in
// another order than the engine's kinds, so the two are matched by name.
struct KindMember {
  EntityKind kind;
  std::string_view name;
};
constexpr std::array<KindMember, kEntityKindCount> kKindMembers{{
    {EntityKind::BuilderBot, "BUILDER_BOT"},
    {EntityKind::Conveyor, "CONVEYOR"},
    {EntityKind::Splitter, "SPLITTER"},
    {EntityKind::ArmouredConveyor, "ARMOURED_CONVEYOR"},
    {EntityKind::Bridge, "BRIDGE"},
    {EntityKind::Harvester, "HARVESTER"},
    {EntityKind::Foundry, "FOUNDRY"},
    {EntityKind::Road, "ROAD"},
    {EntityKind::Barrier, "BARRIER"},
    {EntityKind::Marker, "MARKER"},
    {EntityKind::Core, "CORE"},
    {EntityKind::Gunner, "GUNNER"},
    {EntityKind::Sentinel, "SENTINEL"},
    {EntityKind::Breach, "BREACH"},
    {EntityKind::Launcher, "LAUNCHER"},
}};
static_assert(rows_in_kind_order(kKindMembers), "kKindMembers needs one row per EntityKind, in EntityKind order");

// The slot of each kind's member, kPositionSlot for a name that is none of
// the EntityType members.
constexpr std::array<std::size_t, kEntityKindCount> entity_kind_slots() {
  std::array<std::size_t, kEntityKindCount> slots{};
  for (std::size_t kind = 0; kind < kEntityKindCount; ++kind) {
    slots[kind] = kPositionSlot;
    for (std::size_t slot = kEntityTypeSlot; slot < kPositionSlot; ++slot) {
      if (std::string_view(kMembers[slot].name) == kKindMembers[kind].name) slots[kind] = slot;
    }
  }
  return slots;
}
constexpr std::array<std::size_t, kEntityKindCount> kEntityKindSlots = entity_kind_slots();

constexpr bool every_kind_has_its_own_member() {
  for (std::size_t kind = 0; kind < kEntityKindCount; ++kind) {
    if (kEntityKindSlots[kind] == kPositionSlot) return false;
    for (std::size_t other = kind + 1; other < kEntityKindCount; ++other) {
      if (kEntityKindSlots[other] == kEntityKindSlots[kind]) return false;
    }
  }
  return true;
}
static_assert(every_kind_has_its_own_member(), "each EntityKind names an EntityType member of its own");

}  // namespace

// The table of one thread. Conversions look a cache up on every call, so the
// last hit is remembered.
struct CacheTable {
  std::unordered_map<PyThreadState*, std::unique_ptr<PyTypeCache>> caches;
  PyThreadState* last_state = nullptr;
  const PyTypeCache* last_cache = nullptr;

  CacheTable() = default;
  CacheTable(const CacheTable&) = delete;
  CacheTable& operator=(const CacheTable&) = delete;
  // Caches still stored when the thread ends belong to interpreters that may
  // be finalized already: their references are forgotten, not released.
  ~CacheTable() {
    for (auto& entry : caches) entry.second->abandon();
  }

  void forget_last() {
    last_state = nullptr;
    last_cache = nullptr;
  }
};

namespace {

// The calling thread's table in the process state's copy of this code, so
// that every extension module in the process uses the same caches.
// Throws PyErrSet where the process state cannot be had.
CacheTable& table() {
  thread_local CacheTable* shared = nullptr;
  if (shared == nullptr) [[unlikely]] shared = process_state().cache_table();
  return *shared;
}

const PyTypeCache& required_cache() {
  const PyTypeCache* cache = current_type_cache();
  if (cache == nullptr) fault("PyTypeCache not initialized for active interpreter");
  return *cache;
}

PyRef cached(std::size_t slot) { return PyRef::borrow(required_cache().slot(slot)); }

}  // namespace

CacheTable* own_cache_table() {
  thread_local CacheTable caches;
  return &caches;
}

std::unique_ptr<PyTypeCache> build_type_cache() {
  PyRef module = checked(PyImport_ImportModule("orlix"));
  std::array<PyRef, kClassNames.size()> classes;
  for (std::size_t i = 0; i < kClassNames.size(); ++i) {
    classes[i] = checked(PyObject_GetAttrString(module.get(), kClassNames[i]));
  }
  auto cache = std::make_unique<PyTypeCache>();
  for (std::size_t slot = 0; slot < kMembers.size(); ++slot) {
    const Member& member = kMembers[slot];
    cache->objects_[slot] =
        checked(PyObject_GetAttrString(classes[member.class_index].get(), member.name));
  }
  cache->objects_[kPositionSlot] = checked(PyObject_GetAttrString(module.get(), "Position"));
  cache->objects_[kGameErrorSlot] = checked(PyObject_GetAttrString(module.get(), "GameError"));
  // The fields and members as the package made them, before any bot code has
  // run. A Position that is no tuple class gets no shortcut.
  PyObject* position = cache->position_class();
  if (PyType_Check(position) && PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(position), &PyTuple_Type)) {
    ClassGuard fields(reinterpret_cast<PyTypeObject*>(position), {attribute_names().x, attribute_names().y});
    if (fields.found(0) != nullptr && fields.found(1) != nullptr) cache->position_fields_ = std::move(fields);
  }
  const std::span<const PyRef> slots(cache->objects_);
  cache->directions_ = EnumValueShortcut(slots.subspan(kDirectionSlot, kEnvironmentSlot - kDirectionSlot));
  cache->entity_types_ = EnumValueShortcut(slots.subspan(kEntityTypeSlot, kPositionSlot - kEntityTypeSlot));
  return cache;
}

void PyTypeCache::abandon() {
  for (PyRef& object : objects_) object.abandon();
  position_fields_.abandon();
  directions_.abandon();
  entity_types_.abandon();
  for (PairSlot& pair : pairs_) pair.tuple.abandon();
}

bool PyTypeCache::is_plain_position(PyObject* object) const {
  PyTypeObject* type = Py_TYPE(object);
  if (reinterpret_cast<PyObject*>(type) != position_class()) return false;
  // Made without Position's constructor it may hold another number of items;
  // the attribute reads then decide, as for any other object.
  if (PyTuple_GET_SIZE(object) != 2) return false;
  return position_fields_.holds(type);
}

PyRef PyTypeCache::int_pair(std::int32_t first, std::int32_t second) const {
  const std::uint32_t key = static_cast<std::uint32_t>(first) * 0x9E3779B1u ^ static_cast<std::uint32_t>(second) * 0x85EBCA77u;
  PairSlot& pair = pairs_[key >> (32 - kPairSlotBits)];
  if (!pair.tuple || pair.first != first || pair.second != second) {
    PyRef px = checked(PyLong_FromLong(first));
    PyRef py = checked(PyLong_FromLong(second));
    PyRef tuple = checked(PyTuple_Pack(2, px.get(), py.get()));
    pair = PairSlot{first, second, std::move(tuple)};
  }
  return pair.tuple;
}

std::unique_ptr<PyTypeCache> insert_type_cache(std::unique_ptr<PyTypeCache> cache) {
  CacheTable& caches = table();
  caches.forget_last();
  std::unique_ptr<PyTypeCache>& entry = caches.caches[PyThreadState_Get()];
  entry.swap(cache);
  return cache;
}

std::unique_ptr<PyTypeCache> remove_type_cache() {
  CacheTable& caches = table();
  caches.forget_last();
  auto found = caches.caches.find(PyThreadState_Get());
  if (found == caches.caches.end()) return nullptr;
  std::unique_ptr<PyTypeCache> cache = std::move(found->second);
  caches.caches.erase(found);
  return cache;
}

const PyTypeCache* current_type_cache() {
  CacheTable* shared = nullptr;
  try {
    shared = &table();
  } catch (const PyErrSet&) {
    PyErr_Clear();  // no process state: no cache anywhere
    return nullptr;
  }
  CacheTable& caches = *shared;
  PyThreadState* state = PyThreadState_Get();
  if (state == caches.last_state) return caches.last_cache;
  auto found = caches.caches.find(state);
  if (found == caches.caches.end()) return nullptr;
  caches.last_state = state;
  caches.last_cache = found->second.get();
  return caches.last_cache;
}

PyRef py_team(Team team) { return cached(kTeamSlot + team_index(team)); }

PyRef py_direction(Direction direction) {
  return cached(kDirectionSlot + static_cast<std::size_t>(direction));
}

PyRef py_environment(Environment environment) {
  return cached(kEnvironmentSlot + static_cast<std::size_t>(environment));
}

PyRef py_resource_type(ResourceType resource) {
  return cached(kResourceTypeSlot + static_cast<std::size_t>(resource));
}

PyRef py_entity_type(EntityKind kind) { return cached(kEntityKindSlots[static_cast<std::size_t>(kind)]); }

PyRef py_position(std::int32_t x, std::int32_t y) {
  PyObject* position_class = required_cache().position_class();
  PyRef px = checked(PyLong_FromLong(x));
  PyRef py = checked(PyLong_FromLong(y));
  PyObject* args[] = {px.get(), py.get()};
  return checked(PyObject_Vectorcall(position_class, args, 2, nullptr));
}

PyRef py_int_pair(std::int32_t first, std::int32_t second) {
  if (const PyTypeCache* cache = current_type_cache()) return cache->int_pair(first, second);
  PyRef px = checked(PyLong_FromLong(first));
  PyRef py = checked(PyLong_FromLong(second));
  return checked(PyTuple_Pack(2, px.get(), py.get()));
}

PyRef pos_list_into_py(const std::vector<Pos>& positions) {
  // Each Position(x, y) runs Python code, so all of them are made before the
  // list (see containers.h).
  std::vector<PyRef> items;
  items.reserve(positions.size());
  for (const Pos pos : positions) items.push_back(pos_into_py(pos));
  return list_of(items);
}

}  // namespace orlix::bindings
