#pragma once
// The members and classes of the `orlix` package that the engine hands to
// bots, cached for each interpreter and keyed by its current thread state, and
// the conversions of engine values into those objects.

#include <Python.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bindings/py_convert/class_guard.h"
#include "bindings/py_convert/enum_value_shortcut.h"
#include "bindings/py_ref.h"
#include "game/entity.h"
#include "game_map/values.h"

namespace orlix::bindings {

// Slot numbers, counted from 0 in the order the cache is read.
inline constexpr std::size_t kTeamSlot = 0;            // A, B
inline constexpr std::size_t kDirectionSlot = 2;       // NORTH .. CENTRE
inline constexpr std::size_t kEnvironmentSlot = 11;    // EMPTY .. ORE_AXIONITE
inline constexpr std::size_t kResourceTypeSlot = 15;   // TITANIUM .. REFINED_AXIONITE
inline constexpr std::size_t kEntityTypeSlot = 18;     // BUILDER_BOT .. MARKER
inline constexpr std::size_t kPositionSlot = 33;
inline constexpr std::size_t kGameErrorSlot = 34;
inline constexpr std::size_t kCacheSlotCount = 35;

// 35 owned references into one interpreter's `orlix` package. It must be
// dropped while that interpreter is current.
class PyTypeCache {
 public:
  PyObject* slot(std::size_t index) const { return objects_[index].get(); }
  PyObject* position_class() const { return slot(kPositionSlot); }
  PyObject* game_error_class() const { return slot(kGameErrorSlot); }

  // ---- Shortcuts that the class objects' own state decides ----
  // Whether `object` is a Position (exactly) of two items whose `x` and `y`
  // are still the package's own fields, tuple items 0 and 1, so that reading
  // the items is reading the attributes. Any change to the class (new fields, a
  // __getattribute__, other bases) changes its version tag and is looked at
  // again here.
  bool is_plain_position(PyObject* object) const;
  // A tuple of the two ints. Equal pairs share one tuple per interpreter
  // while it stays in the cache: a tuple of ints is immutable, so the shared
  // one is the same value, and it spares the allocation and the collector's
  // tracking of a new one on every call.
  PyRef int_pair(std::int32_t first, std::int32_t second) const;
  // What reading `value` gives for one of the cached Direction or EntityType
  // members while nothing that the read goes through has changed (see
  // enum_value_shortcut.h); empty where the attribute has to be read.
  PyRef enum_value(PyObject* object) const {
    PyRef value = directions_.value_of(object);
    return value ? value : entity_types_.value_of(object);
  }
  std::uint64_t enum_value_hits() const { return directions_.hits() + entity_types_.hits(); }

 private:
  friend std::unique_ptr<PyTypeCache> build_type_cache();
  friend struct CacheTable;
  // Forgets every reference without releasing it (its interpreter is gone).
  void abandon();

  std::array<PyRef, kCacheSlotCount> objects_;

  // Position's x and y descriptors as the package defined them.
  ClassGuard position_fields_;
  EnumValueShortcut directions_;
  EnumValueShortcut entity_types_;

  struct PairSlot {
    std::int32_t first = 0;
    std::int32_t second = 0;
    PyRef tuple;
  };
  static constexpr unsigned kPairSlotBits = 5;
  mutable std::array<PairSlot, std::size_t{1} << kPairSlotBits> pairs_;
};

// ---- The runner's calls; all act on the current interpreter ----

// Imports `orlix` and reads the 35 objects. The first failing import or
// attribute read is thrown as PyErrSet; what was taken so far is released and
// nothing is stored.
std::unique_ptr<PyTypeCache> build_type_cache();
// Stores the cache for the current thread state; returns the one it replaces.
// insert and remove throw PyErrSet where the process state cannot be had.
std::unique_ptr<PyTypeCache> insert_type_cache(std::unique_ptr<PyTypeCache> cache);
// Takes the current thread state's cache out of the table.
std::unique_ptr<PyTypeCache> remove_type_cache();
// The current thread state's cache, or nullptr.
const PyTypeCache* current_type_cache();

struct CacheTable;
// This copy's table of the calling thread. For the process state only: every
// other use goes through the process state's table.
CacheTable* own_cache_table();

// ---- Engine value to Python object: new references to the cached objects ----
// Without a cache for the current thread state these fail with the internal
// fault "PyTypeCache not initialized for active interpreter".

PyRef py_team(Team team);
PyRef py_direction(Direction direction);
PyRef py_environment(Environment environment);
PyRef py_resource_type(ResourceType resource);
PyRef py_entity_type(EntityKind kind);
// Calls the cached Position class with (x, y); its error is thrown as PyErrSet.
PyRef py_position(std::int32_t x, std::int32_t y);
inline PyRef pos_into_py(Pos pos) { return py_position(pos.x, pos.y); }
PyRef pos_list_into_py(const std::vector<Pos>& positions);
// A tuple of two ints, shared through the current interpreter's cache when it
// has one.
PyRef py_int_pair(std::int32_t first, std::int32_t second);

}  // namespace orlix::bindings
