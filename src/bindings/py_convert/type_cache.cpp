#include "bindings/py_convert/type_cache.h"

#include <unordered_map>

#include "bindings/process_state.h"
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
    for (auto& entry : caches) {
      for (PyRef& object : entry.second->objects_) object.abandon();
    }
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
  return cache;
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

PyRef pos_list_into_py(const std::vector<Pos>& positions) {
  // Each Position(x, y) runs Python code, so all of them are made before the
  // list (see containers.h).
  std::vector<PyRef> items;
  items.reserve(positions.size());
  for (const Pos pos : positions) items.push_back(pos_into_py(pos));
  return list_of(items);
}

}  // namespace orlix::bindings
