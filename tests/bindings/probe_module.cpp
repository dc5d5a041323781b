/*
 * Gives Python snippets direct access to the binding layer. Each hook is a C++ function paired
 * with a constexpr Signature, and function_def joins the two in the table that probe_functions
 * returns, so arguments arrive matched and converted to the C++ parameter types. Hooks that work
 * on a Controller take it as a bare object, borrow it in the body, and reach the game through read
 * or write borrows or the Query, Action and CanTwin forms. orlix_probe_entry puts the table into
 * the module definition, and probe_exec then adds EngineFault to each module made from it.
 */
#include "probe_module.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "bindings/controller/argument_matcher.h"
#include "bindings/controller/controller_module.h"
#include "bindings/controller/method_skeleton.h"
#include "bindings/controller/method_table.h"
#include "bindings/py_convert/game_error.h"
#include "bindings/py_convert/type_cache.h"
#include "game/fault.h"
#include "support/game_fixture.h"

namespace orlix::testing {

namespace {

using namespace orlix::bindings;

// ---- Conversions, through the same matching and renaming as methods ----

inline constexpr Signature kPosition = signature("position", "pos", "probe");
std::pair<std::int32_t, std::int32_t> position(Pos pos) { return {pos.x, pos.y}; }

inline constexpr Signature kOptionalPosition = signature("optional_position", "pos=None", "probe");
// Both branches call to_py by hand, so the empty case is converted explicitly just as the pair is.
PyRef optional_position(std::optional<Pos> pos) {
  if (!pos) return to_py(std::nullopt);
  return to_py(std::pair{pos->x, pos->y});
}

inline constexpr Signature kDirection = signature("direction", "direction", "probe");
// Answers with the enum's number, so a snippet checks the incoming conversion without relying on
// the one that turns engine enums into Python objects.
std::int32_t direction(Direction d) { return static_cast<std::int32_t>(d); }

inline constexpr Signature kTurretType = signature("turret_type", "turret_type", "probe");
std::int32_t turret_type(TurretType type) { return static_cast<std::int32_t>(type); }

inline constexpr Signature kMarkerValue = signature("marker_value", "value", "probe");
// Unsigned, so 2**31 to 2**32 - 1 fit here although they are out of range for the int32 hook.
std::uint32_t marker_value(std::uint32_t value) { return value; }

// Python knows the argument by the name in the signature text, so errors and keywords say `amount`
// although the C++ parameter is `value`.
inline constexpr Signature kInt32 = signature("int32", "amount", "probe");
std::int32_t int32(std::int32_t value) { return value; }

inline constexpr Signature kText = signature("text", "message=None", "probe");
// The view is copied into a new str with its explicit length, so a NUL inside the message does not
// cut it short. An empty message stays an empty str, distinct from the nullopt case.
PyRef text(std::optional<std::string_view> message) {
  if (!message) return to_py(std::nullopt);
  return checked(PyUnicode_FromStringAndSize(message->data(), static_cast<Py_ssize_t>(message->size())));
}

// ---- Engine values into Python ----

inline constexpr Signature kCached = signature("cached", "family, index", "probe");
// The index is cast to the family's enum with no range check here, so the caller must pass a
// number that the enum has. An unmatched family name ends in ValueError.
PyRef cached(std::string_view family, std::int32_t index) {
  if (family == "team") return py_team(static_cast<Team>(index));
  if (family == "direction") return py_direction(static_cast<Direction>(index));
  if (family == "environment") return py_environment(static_cast<Environment>(index));
  if (family == "resource_type") return py_resource_type(static_cast<ResourceType>(index));
  if (family == "entity_type") return py_entity_type(static_cast<EntityKind>(index));
  raise_error(PyExc_ValueError, "unknown family");
}

inline constexpr Signature kNewPosition = signature("new_position", "x, y", "probe");
PyRef new_position(std::int32_t x, std::int32_t y) { return py_position(x, y); }

inline constexpr Signature kPositions = signature("positions", "count", "probe");
// A count of 3 gives (0, 0), (1, -1), (2, -2): x shows the order and the sign of y reveals swapped
// coordinates. Zero or a negative count gives an empty list.
PyRef positions(std::int32_t count) {
  std::vector<Pos> list;
  for (std::int32_t i = 0; i < count; ++i) list.push_back({i, -i});
  return pos_list_into_py(list);
}

// ---- Errors ----

inline constexpr Signature kGameError = signature("game_error", "message", "probe");
PyRef game_error_of(std::string_view message) { raise_game_error(message); }

inline constexpr Signature kToGameError = signature("to_game_error", "error", "probe");
// Makes `error` the pending Python error, fetches it back as the binding layer would after a
// failed call, and raises the converted form.
PyRef to_game_error(PyObject* error) {
  // PyErr_SetRaisedException takes over a reference while `error` is owned by the caller, so a new
  // reference is made and released into it.
  PyErr_SetRaisedException(PyRef::borrow(error).release());
  pyerr_to_game_error(PyErrValue::fetch()).raise();
}

inline constexpr Signature kRaiseFault = signature("raise_fault", "text", "probe");
PyRef raise_fault(std::string_view message) { fault(std::string(message)); }

// ---- The matcher on the signature of any Controller method ----

PyObject* run_matcher(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  // matcher() hands this function to the interpreter directly, without function_def, so guarded
  // has to stand between the C++ errors raised inside and the C caller.
  return guarded([&] {
    // `self` is not a module here but the method name that matcher() bound to the function object.
    const std::string_view name = extract_text(self);
    for (const MethodEntry& entry : controller_methods()) {
      if (entry.signature->method != name) continue;
      const MatchedArgs matched = match_arguments(*entry.signature, args, nargs, kwnames);
      PyRef tuple = checked(PyTuple_New(static_cast<Py_ssize_t>(entry.signature->count)));
      for (std::size_t i = 0; i < entry.signature->count; ++i) {
        // A null slot is a parameter that received no argument. It is shown as None, so an omitted
        // argument and an explicit None look alike in the result.
        PyObject* item = matched[i] != nullptr ? matched[i] : Py_None;
        // PyTuple_SET_ITEM takes over a reference and the matched items are not owned here, so
        // each one gets a new reference first.
        PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i), PyRef::borrow(item).release());
      }
      return tuple;
    }
    raise_error(PyExc_LookupError, "no such Controller method");
  });
}

// Going through void (*)() avoids the compiler's warning about casting between unlike function
// types; the flags tell the interpreter the real argument form. The definition is static because
// function objects keep a pointer to it.
PyMethodDef kMatcherDef = {"matcher", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&run_matcher)),
                           METH_FASTCALL | METH_KEYWORDS, nullptr};

inline constexpr Signature kMatcher = signature("matcher", "method", "probe");
PyRef matcher(PyObject* method) {
  // Called for its check alone: a `method` that is not text fails here and not on the first call.
  // A name that no Controller method has is found out later, by the LookupError in run_matcher.
  extract_text(method);
  return checked(PyCFunction_New(&kMatcherDef, method));
}

inline constexpr Signature kMethodDocs = signature("method_docs", "", "probe");
PyRef method_docs() {
  PyRef docs = checked(PyList_New(0));
  for (const MethodEntry& entry : controller_methods()) {
    const std::string doc = method_doc(*entry.signature);
    PyRef item = checked(PyUnicode_FromStringAndSize(doc.data(), static_cast<Py_ssize_t>(doc.size())));
    // PyList_Append takes a reference of its own, so `item` can drop its reference at the end of
    // each pass.
    checked_status(PyList_Append(docs.get(), item.get()));
  }
  return docs;
}

// ---- A method-shaped call with a position, and borrows held across Python ----

inline constexpr Signature kPositionQuery = signature("position_query", "controller, pos", "probe");
// The bounds test must come before tile_at; a position off the map gives an empty optional and no
// tile is read.
std::optional<Environment> environment_at(const Game& game, Pos pos) {
  if (!game.game_map.in_bounds(pos)) return std::nullopt;
  return game.tile_at(pos.x, pos.y).env;
}
// `pos` is already converted when the body starts, so Python code run by the position's fields has
// finished before the controller is borrowed.
PyRef position_query(PyObject* receiver, Pos pos) {
  return Query<environment_at>::run(borrow_controller(receiver), pos);
}

inline constexpr Signature kWriteBorrow = signature("write_borrow", "controller", "probe");
void write_borrow(PyObject* receiver) {
  // The borrow is a named local, so it lasts until the function returns and covers the change
  // below.
  const WriteBorrow game = borrow_controller(receiver).game.write();
  ++game->round;  // a change that the test can see
}

inline constexpr Signature kPositionUnderRead = signature("position_under_read_borrow", "controller", "probe");
PyRef position_under_read_borrow(PyObject* receiver) {
  const Controller& controller = borrow_controller(receiver);
  // Held until the return value has been built, so pos_into_py makes the Python position while the
  // game is still borrowed for reading. Ending this borrow earlier would defeat the hook's
  // purpose.
  const ReadBorrow game = controller.game.read();
  const Entity* unit = game->get_entity(controller.id);
  // Guards the dereference below: the id may belong to a unit that is no longer in the game.
  if (unit == nullptr) fault("unknown unit");
  return pos_into_py(entity_common(*unit).pos());
}

// ---- The forms of Controller work, on a small rule of the probe's own ----

// Spending titanium of the own unit's team: a check that changes nothing and
// a commit that trusts its plan.
struct SpendPlan {
  // Kept in the plan so that the commit need not look up the unit again.
  Team team;
  std::int32_t amount;
};

RuleResult<SpendPlan> check_spend(const Game& game, OwnUnit unit, std::int32_t amount) {
  const Team team = entity_common(own_entity(unit)).team;
  // Must be refused explicitly, because the next test lets negatives through: with 10 titanium, 10
  // < -5 is false, and the commit would then raise the balance to 15.
  if (amount < 0) return rule_failure("Cannot spend a negative amount");
  // Spending the exact balance is allowed: 10 out of 10 passes and leaves 0. An amount of 0 passes
  // too.
  if (game.team_resources(team).titanium < amount) return rule_failure("Not enough titanium");
  return SpendPlan{team, amount};
}

// Makes no tests of its own, so the plan must come from check_spend on the same game with no
// spending in between. Returns the titanium that is left.
std::int32_t commit_spend(Game& game, const SpendPlan& plan) {
  return game.team_resources(plan.team).titanium -= plan.amount;
}

// A rule whose success carries a number: with a floor of 10, 13 titanium gives 3, while exactly 10
// is a failure.
RuleResult<std::int32_t> titanium_above(const Game& game, OwnUnit unit, std::int32_t floor) {
  const std::int32_t titanium = game.team_resources(entity_common(own_entity(unit)).team).titanium;
  if (titanium <= floor) return rule_failure("Not above the floor");
  return titanium - floor;
}

inline constexpr Signature kSpend = signature("spend", "controller, amount", "probe");
PyRef spend(PyObject* receiver, std::int32_t amount) {
  // Pairs the check with its commit; the amount is subtracted in commit_spend alone.
  return Action<check_spend, commit_spend>::run(borrow_controller(receiver), amount);
}

inline constexpr Signature kCanSpend = signature("can_spend", "controller, amount", "probe");
PyRef can_spend(PyObject* receiver, std::int32_t amount) {
  // Uses the same check as spend but names no commit, so both judge an amount by one rule.
  return CanTwin<check_spend>::run(borrow_controller(receiver), amount);
}

inline constexpr Signature kTitaniumAbove = signature("titanium_above", "controller, floor", "probe");
PyRef titanium_above_query(PyObject* receiver, std::int32_t floor) {
  return Query<titanium_above>::run(borrow_controller(receiver), floor);
}

// ---- The matcher and conversions on the engine's run_game signature ----

inline constexpr Signature kRunGameArgs =
    signature("run_game",
              R"(player_a, player_b, engine_root, map_path, replay="replay.replay26", seed=1, turn_timeout_ms=0)", "");
// Returns the arguments as a tuple in signature order, which lets a snippet see the defaults that
// were filled in and how each value was converted.
PyRef run_game_args(std::string player_a, std::string player_b, std::string engine_root, std::string map_path,
                    std::string replay, std::uint64_t seed, std::uint64_t turn_timeout_ms) {
  // Five strings and two unsigned numbers. The K format reads an unsigned long long from the
  // variable arguments, and std::uint64_t may be another type, hence the casts.
  return checked(Py_BuildValue("(sssssKK)", player_a.c_str(), player_b.c_str(), engine_root.c_str(),
                               map_path.c_str(), replay.c_str(), static_cast<unsigned long long>(seed),
                               static_cast<unsigned long long>(turn_timeout_ms)));
}

// ---- Type cache and module ----

inline constexpr Signature kInstallCache = signature("install_type_cache", "", "probe");
// Builds a fresh cache in the current interpreter and stores it; the result tells whether
// insert_type_cache gave back a cache.
bool install_type_cache() { return insert_type_cache(build_type_cache()) != nullptr; }

// How many enum `value`s the current interpreter's cache has read past the
// stock property so far.
inline constexpr Signature kEnumValueHits = signature("enum_value_hits", "", "probe");
PyRef enum_value_hits() {
  // The count belongs to the cache, so a snippet should compare readings taken before and after
  // the work it measures, with no new cache installed between them.
  const PyTypeCache* cache = current_type_cache();
  if (cache == nullptr) raise_error(PyExc_RuntimeError, "no type cache");
  return checked(PyLong_FromUnsignedLongLong(cache->enum_value_hits()));
}

inline constexpr Signature kRemoveCache = signature("remove_type_cache", "", "probe");
bool remove_cache() { return remove_type_cache() != nullptr; }

inline constexpr Signature kControllerModule = signature("controller_module", "", "probe");
PyRef controller_mod() { return controller_module(); }

// ---- Type version tags: the key of the interpreter's attribute caches ----

inline constexpr Signature kVersionTag = signature("version_tag", "cls", "probe");
std::uint32_t version_tag(PyObject* cls) {
  // The cast below is valid for type objects alone, so anything else is refused first.
  if (!PyType_Check(cls)) raise_cannot_convert(cls, "PyType");
  // A tag of 0 is not a valid one: the class has no tag at that moment.
  return reinterpret_cast<PyTypeObject*>(cls)->tp_version_tag;
}

inline constexpr Signature kMarkModified = signature("mark_modified", "cls", "probe");
void mark_modified(PyObject* cls) {
  if (!PyType_Check(cls)) raise_cannot_convert(cls, "PyType");
  // Invalidates the interpreter's cached lookups for the class without altering its attributes.
  PyType_Modified(reinterpret_cast<PyTypeObject*>(cls));
}

// ---- For the benchmark: a Controller for a builder bot on a small map ----

inline constexpr Signature kDemoController = signature("demo_controller", "", "probe");
PyRef demo_controller() {
  Game game = game_with_turn(open_rows(20, 20), {{3, 3, Team::A}, {16, 16, Team::B}});
  // The bot must be placed before the game is moved into its handle; the id returned here ties the
  // Controller to it.
  const std::uint32_t bot = place(game, Team::A, {6, 6}, BuilderBot{});
  return create_controller(GameHandle(std::move(game)), bot);
}

// A crowded match for the entity, tile and area benchmarks: core A (id 1)
// centred at (20, 20) amid roads of team A on every tile from 13 to 27 each
// way, half of them under an enemy builder bot; `bot` (team A) at (21, 26),
// `gunner` (team A) at (10, 20) facing east, and `core`. Controllers by name.
inline constexpr Signature kBenchControllers = signature("bench_controllers", "", "probe");
PyRef bench_controllers() {
  Game game = game_with_turn(open_rows(40, 40), {{20, 20, Team::A}, {35, 35, Team::B}});
  for (std::int32_t y = 13; y <= 27; ++y) {
    for (std::int32_t x = 13; x <= 27; ++x) {
      // Leaves out the core's own 3 by 3 tiles, 19 to 21 each way. Of the 225 tiles in the square,
      // 216 get a road.
      if (std::abs(x - 20) <= 1 && std::abs(y - 20) <= 1) continue;
      place(game, Team::A, {x, y}, Road{});
      // The road goes down first and the bot on top of it. Even sums pick alternate tiles: (13,
      // 13) gets a bot, (13, 14) does not, 108 bots in all.
      if ((x + y) % 2 == 0) place(game, Team::B, {x, y}, BuilderBot{});
    }
  }
  // 21 + 26 is odd, so this tile has a road but no enemy bot on it.
  const std::uint32_t bot = place(game, Team::A, {21, 26}, BuilderBot{});
  // x = 10 lies outside the square of roads, so the tile is still free.
  const std::uint32_t gunner = place(game, Team::A, {10, 20}, Gunner{.direction = Direction::East});
  const GameHandle handle(std::move(game));
  PyRef controllers = checked(PyDict_New());
  // game_with_turn returns no ids, so the core's is written out. It is 1u because the braced list
  // needs three pairs of the same type, and the other ids are unsigned.
  for (const auto& [name, id] : {std::pair{"core", 1u}, std::pair{"bot", bot}, std::pair{"gunner", gunner}}) {
    // Each Controller gets a clone of the handle, so the three act on one shared game.
    PyRef controller = create_controller(handle.clone(), id);
    checked_status(PyDict_SetItemString(controllers.get(), name, controller.get()));
  }
  return controllers;
}

// A builder bot on a road with a road to its east, so that moves east and
// back west pass every test; ready_to_move clears its move cooldown between
// the moves.
inline constexpr Signature kMoverController = signature("mover_controller", "", "probe");
PyRef mover_controller() {
  Game game = game_with_turn(open_rows(20, 20), {{3, 3, Team::A}, {16, 16, Team::B}});
  place(game, Team::A, {6, 6}, Road{});
  place(game, Team::A, {7, 6}, Road{});
  const std::uint32_t bot = place(game, Team::A, {6, 6}, BuilderBot{});
  return create_controller(GameHandle(std::move(game)), bot);
}

inline constexpr Signature kReadyToMove = signature("ready_to_move", "controller", "probe");
void ready_to_move(PyObject* receiver) {
  const Controller& controller = borrow_controller(receiver);
  const WriteBorrow game = controller.game.write();
  // get_if gives null both for a missing unit and for one of another kind, so the call then does
  // nothing. Other cooldowns are left as they are.
  if (auto* bot = std::get_if<BuilderBot>(game->get_entity(controller.id))) bot->unit.move_cooldown = 0;
}

// Opens the next turn of the event log, as the round loop does each round, so
// that the move benchmark records into lists of a round's size.
inline constexpr Signature kNewTurn = signature("new_turn", "controller", "probe");
void new_turn(PyObject* receiver) {
  const Controller& controller = borrow_controller(receiver);
  // The write borrow is a temporary that ends with this statement.
  controller.game.write()->recorder.new_turn();
}

// The method table stores a bare pointer to this text, so the string is static and outlives every
// function object made from the table.
const std::string& run_game_doc() {
  static const std::string doc = function_doc(kRunGameArgs);
  return doc;
}

// Filled on the first call and shared afterwards. It must be static because the module definition
// and its functions point into it, and the row of nulls marks its end for the interpreter.
PyMethodDef* probe_functions() {
  static PyMethodDef functions[] = {
      function_def<kPosition, position>(nullptr),
      function_def<kOptionalPosition, optional_position>(nullptr),
      function_def<kDirection, direction>(nullptr),
      function_def<kTurretType, turret_type>(nullptr),
      function_def<kMarkerValue, marker_value>(nullptr),
      function_def<kInt32, int32>(nullptr),
      function_def<kText, text>(nullptr),
      function_def<kCached, cached>(nullptr),
      function_def<kNewPosition, new_position>(nullptr),
      function_def<kPositions, positions>(nullptr),
      function_def<kGameError, game_error_of>(nullptr),
      function_def<kToGameError, to_game_error>(nullptr),
      function_def<kRaiseFault, raise_fault>(nullptr),
      function_def<kMatcher, matcher>(nullptr),
      function_def<kMethodDocs, method_docs>(nullptr),
      function_def<kPositionQuery, position_query>(nullptr),
      function_def<kWriteBorrow, write_borrow>(nullptr),
      function_def<kPositionUnderRead, position_under_read_borrow>(nullptr),
      function_def<kInstallCache, install_type_cache>(nullptr),
      function_def<kRemoveCache, remove_cache>(nullptr),
      function_def<kEnumValueHits, enum_value_hits>(nullptr),
      function_def<kControllerModule, controller_mod>(nullptr),
      function_def<kVersionTag, version_tag>(nullptr),
      function_def<kMarkModified, mark_modified>(nullptr),
      function_def<kDemoController, demo_controller>(nullptr),
      function_def<kBenchControllers, bench_controllers>(nullptr),
      function_def<kMoverController, mover_controller>(nullptr),
      function_def<kReadyToMove, ready_to_move>(nullptr),
      function_def<kNewTurn, new_turn>(nullptr),
      function_def<kSpend, spend>(nullptr),
      function_def<kCanSpend, can_spend>(nullptr),
      function_def<kTitaniumAbove, titanium_above_query>(nullptr),
      function_def<kRunGameArgs, run_game_args>(run_game_doc().c_str()),
      {nullptr, nullptr, 0, nullptr},
  };
  return functions;
}

// Runs once for each module object created. A return of -1 makes the import fail.
int probe_exec(PyObject* module) {
  PyObject* engine_fault = engine_fault_type();
  if (engine_fault == nullptr) return -1;
  // Adds a reference of its own, so the one behind `engine_fault` stays with its owner.
  return PyModule_AddObjectRef(module, "EngineFault", engine_fault);
}

// Declares support for sub-interpreters that share the GIL, not for ones with a GIL of their own.
// The zero row ends the list.
PyModuleDef_Slot kSlots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(probe_exec)},
    {Py_mod_multiple_interpreters, Py_MOD_MULTIPLE_INTERPRETERS_SUPPORTED},
    {0, nullptr},
};

// A size of 0 means no per-module state, and multi-phase creation does not accept a negative one.
// m_methods is filled in by orlix_probe_entry.
PyModuleDef kProbeDef = {
    .m_base = PyModuleDef_HEAD_INIT,
    .m_name = "orlix_probe",
    .m_doc = "Test hooks into the binding layer.",
    .m_size = 0,
    .m_slots = kSlots,
};

}  // namespace

// The table must be in place before the definition is returned, since the interpreter builds the
// module from it afterwards. Another import stores the same pointer again.
PyObject* orlix_probe_entry() {
  kProbeDef.m_methods = probe_functions();
  return PyModuleDef_Init(&kProbeDef);
}

}  // namespace orlix::testing
