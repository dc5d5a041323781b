// The Controller class and instances as bots see them, the module
// controller_mod, the owner thread, conflicting borrows of the game state,
// and one class serving several interpreters in turn.

#include "bindings/controller/controller.h"
#include "bindings/controller/controller_module.h"
#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "scenes.h"
#include "snippet_test.h"

namespace orlix::testing::py {
namespace {

// Builds Controllers over a prepared game, runs Python snippets on them and compares each outcome,
// a printed value or the error raised, with the expected one. The tables pair a scene builder with
// a snippet and an expectation; the written-out tests serve where C++ itself has to hold a borrow,
// drop a game handle or switch interpreters. Those start Python first, wrap a game in a handle,
// fill a globals dict with Controllers, run snippets on that dict and clear it while its own
// interpreter is current. The Controllers of one dict share one game, so a change made through one
// shows through another.
Scene plain() { return standard_scene(); }

// The printed form of a Python list of str, compared character for character, so the quotes and
// the ", " between names count. The adjacent literals join into one string, which is why each name
// but the last carries its own separator. Adding, dropping or moving a method in the class needs
// the same change here; the first and last names are also pinned by the docstring row in the table
// below.
constexpr const char* kRegisteredMethods =
    "["
    "'get_team', "
    "'get_position', "
    "'get_id', "
    "'get_action_cooldown', "
    "'get_move_cooldown', "
    "'get_ammo_amount', "
    "'get_ammo_type', "
    "'get_vision_radius_sq', "
    "'get_hp', "
    "'get_max_hp', "
    "'get_entity_type', "
    "'get_direction', "
    "'get_bridge_target', "
    "'get_stored_resource', "
    "'get_stored_resource_id', "
    "'get_tile_env', "
    "'get_tile_building_id', "
    "'get_tile_builder_bot_id', "
    "'is_tile_empty', "
    "'is_tile_passable', "
    "'is_in_vision', "
    "'get_map_width', "
    "'get_map_height', "
    "'get_current_round', "
    "'get_cpu_time_elapsed', "
    "'get_global_resources', "
    "'get_scale_percent', "
    "'get_conveyor_cost', "
    "'get_splitter_cost', "
    "'get_bridge_cost', "
    "'get_armoured_conveyor_cost', "
    "'get_harvester_cost', "
    "'get_road_cost', "
    "'get_barrier_cost', "
    "'get_gunner_cost', "
    "'get_sentinel_cost', "
    "'get_breach_cost', "
    "'get_launcher_cost', "
    "'get_foundry_cost', "
    "'get_builder_bot_cost', "
    "'get_unit_count', "
    "'move', "
    "'can_move', "
    "'can_build_conveyor', "
    "'can_build_splitter', "
    "'can_build_bridge', "
    "'can_build_armoured_conveyor', "
    "'can_build_harvester', "
    "'can_build_road', "
    "'can_build_barrier', "
    "'can_build_gunner', "
    "'can_build_sentinel', "
    "'can_build_breach', "
    "'can_build_launcher', "
    "'can_build_foundry', "
    "'build_conveyor', "
    "'build_splitter', "
    "'build_bridge', "
    "'build_armoured_conveyor', "
    "'build_harvester', "
    "'build_road', "
    "'build_barrier', "
    "'build_gunner', "
    "'build_sentinel', "
    "'build_breach', "
    "'build_launcher', "
    "'build_foundry', "
    "'can_build', "
    "'build', "
    "'can_destroy', "
    "'destroy', "
    "'heal', "
    "'can_heal', "
    "'self_destruct', "
    "'resign', "
    "'can_place_marker', "
    "'place_marker', "
    "'get_marker_value', "
    "'get_gunner_target', "
    "'get_attackable_tiles', "
    "'get_attackable_tiles_from', "
    "'can_fire', "
    "'can_fire_from', "
    "'fire', "
    "'can_rotate', "
    "'rotate', "
    "'can_launch', "
    "'launch', "
    "'convert', "
    "'spawn_builder', "
    "'get_nearby_tiles', "
    "'get_nearby_entities', "
    "'get_nearby_buildings', "
    "'get_nearby_units', "
    "'can_spawn', "
    "'draw_indicator_line', "
    "'draw_indicator_dot'"
    "]";


// Expected values are in repr form, hence the quotes inside them. A wrong receiver is tried by two
// routes: Python's descriptor check refuses it on the class, the binding's own conversion refuses
// it in probe. The thread row catches BaseException because EngineFault is not an Exception, and
// calls get_id again afterwards to show that the refused call left the Controller usable on its
// owner thread. In the drop row the list holds the last reference, so holder.clear destroys the
// object on the other thread; a destructor cannot raise, so the error arrives at
// sys.unraisablehook.
const std::vector<SnippetCase> kClass = {
    {"NameModuleDocAndBase", plain,
     "C = type(bot_a)\nresult = (C.__name__, C.__qualname__, C.__module__, C.__doc__, C.__bases__, repr(C))",
     value("('Controller', 'Controller', 'builtins', None, (<class 'object'>,), \"<class 'Controller'>\")")},
    {"PublishedAsOrlixController", plain, "type(bot_a) is orlix.Controller is type(core_b)", value("True")},
    {"NoConstructor", plain, "type(bot_a)()", raises("TypeError", "No constructor defined for Controller")},
    {"NoConstructorWithArguments", plain, "type(bot_a)(1, k=2)",
     raises("TypeError", "No constructor defined for Controller")},
    {"NotABaseClass", plain, "class Mine(type(bot_a)): pass",
     raises("TypeError", "type 'Controller' is not an acceptable base type")},
    {"NoInstanceAttributes", plain, "bot_a.team = 1",
     raises("AttributeError", "'Controller' object has no attribute 'team'")},
    {"ClassIsImmutable", plain, "type(bot_a).get_id = lambda self: 0",
     raises("TypeError", "cannot set 'get_id' attribute of immutable type 'Controller'")},
    {"NoDictNoWeakrefsNoGc", plain,
     "import gc, weakref\ntry:\n    weakref.ref(bot_a)\n    weak = True\nexcept TypeError:\n    weak = False\n"
     "result = (hasattr(bot_a, '__dict__'), weak, gc.is_tracked(bot_a))",
     value("(False, False, False)")},
    {"DescriptorRefusesOtherReceivers", plain, "type(bot_a).get_id(5)",
     raises("TypeError", "descriptor 'get_id' for 'Controller' objects doesn't apply to a 'int' object")},
    {"ReceiverCheck", plain, "probe.position_query(5, (1, 1))",
     raises("TypeError", "'int' object cannot be converted to 'Controller'")},
    {"MethodsInTableOrder", plain,
     "[name for name in vars(type(bot_a)) if not name.startswith('__')]", value(kRegisteredMethods)},
    {"DocstringsAreTextSignatures", plain,
     "C = type(bot_a)\nresult = (C.get_id.__doc__, C.get_id.__text_signature__, "
     "str(__import__('inspect').signature(C.get_road_cost)))",
     value("(None, '($self)', '(self, /)')")},
    {"EveryMethodHasItsTextSignature", plain,
     "docs = probe.method_docs()\nnames = [name for name in vars(type(bot_a)) if not name.startswith('__')]\n"
     "result = ([doc[:doc.index('(')] for doc in docs] == names, docs[0], "
     "[doc for doc in docs if doc.startswith('can_build(')], docs[-1])",
     value("(True, 'get_team($self, id=None)\\n--\\n\\n', ['can_build($self, entity_type, position, "
           "extra=None)\\n--\\n\\n'], 'draw_indicator_dot($self, pos, r, g, b)\\n--\\n\\n')")},
    {"CallOnAnotherThread", plain,
     "import threading\nbox = []\ndef worker():\n    try:\n        box.append(bot_a.get_id())\n"
     "    except BaseException as e:\n        box.append((type(e).__name__, str(e)))\n"
     "t = threading.Thread(target=worker)\nt.start()\nt.join()\nresult = (box, bot_a.get_id())",
     value("([('EngineFault', 'quorvane_velmor::bindings::controller::Controller is unsendable, but sent to "
           "another thread')], 3)")},
    // The dropped share is left alone by design, so that game leaks.
    {"DropOnAnotherThread", plain,
     "import sys, threading\nseen = []\nold = sys.unraisablehook\n"
     "sys.unraisablehook = lambda u: seen.append((type(u.exc_value).__name__, str(u.exc_value)))\n"
     "holder = [probe.demo_controller()]\nt = threading.Thread(target=holder.clear)\nt.start()\nt.join()\n"
     "sys.unraisablehook = old\nresult = seen",
     value("[('RuntimeError', 'quorvane_velmor::bindings::controller::Controller is unsendable, but is being "
           "dropped on another thread')]")},
};
ORLIX_SNIPPET_CASES(ControllerClass, kClass);

// A Position class whose constructor takes the write borrow, as an action
// would, while a query builds a Position under its read borrow.
constexpr const char* kNestedBorrow =
    "real = orlix.Position\n"
    "class Grabbing(real):\n"
    "    def __new__(cls, x, y):\n"
    "        probe.write_borrow(bot_b)\n"
    "        return super().__new__(cls, x, y)\n"
    "orlix.Position = Grabbing\n"
    "probe.install_type_cache()\n"
    "try:\n"
    "    probe.position_under_read_borrow(bot_a)\n"
    "except EngineFault as fault:\n"
    "    caught = fault.args\n"
    "finally:\n"
    "    orlix.Position = real\n"
    "    probe.install_type_cache()\n"
    "result = (caught, bot_a.get_current_round(), probe.position_under_read_borrow(bot_a), probe.write_borrow(bot_a),"
    " bot_b.get_current_round())";

// In the first row the read borrow is taken through bot_a and the write borrow through bot_b, so
// the clash shows that both reach the same state. The result tuple is evaluated left to right:
// round 0 proves the refused write changed nothing, the Position proves the read borrow was
// released, then a successful write_borrow moves the round on and bot_b reads 1. The second row
// proves that `except Exception` lets the fault through, while `finally` still restores the real
// class and the cache.
const std::vector<SnippetCase> kBorrows = {
    {"WriteDuringRead", plain, kNestedBorrow,
     value("(('game state already borrowed',), 0, Position(x=5, y=5), None, 1)")},
    {"FaultIsNoException", plain,
     "real = orlix.Position\nclass Grabbing(real):\n    def __new__(cls, x, y):\n"
     "        probe.write_borrow(bot_b)\n        return super().__new__(cls, x, y)\n"
     "orlix.Position = Grabbing\nprobe.install_type_cache()\ntry:\n    try:\n"
     "        probe.position_under_read_borrow(bot_a)\n    except Exception:\n        result = 'caught'\n"
     "finally:\n    orlix.Position = real\n    probe.install_type_cache()",
     raises("EngineFault", "game state already borrowed")},
};
ORLIX_SNIPPET_CASES(Borrows, kBorrows);

// The runner holds the write borrow (say, while it destroys a unit); a query
// that reaches the state then fails at once and leaves it as it was.
TEST(Borrows, QueryDuringWriteBorrowFailsAndStateStaysUsable) {
  // The interpreter has to be running before any Python object is made, so this comes first in
  // each written-out test.
  ensure_python();
  const Scene scene = standard_scene();
  // The game comes from a second call of the builder, while the units come from `scene`; they fit
  // together only as long as both calls build the same scene.
  const GameHandle game(standard_scene().game);
  PyRef globals = snippet_globals(scene, game);
  {
    // The borrow lasts until the closing brace. Snippets run on this same thread, so a query that
    // waited for the borrow to end would wait forever; it has to fail instead.
    const bindings::WriteBorrow held = game.write();
    const Outcome during = run_snippet("bot_a.get_map_width()", globals.get());
    EXPECT_TRUE(meets(during, raises("EngineFault", "game state already borrowed for writing"))) << describe(during);
    const Outcome id = run_snippet("bot_a.get_id()", globals.get());  // reads no state
    EXPECT_TRUE(meets(id, value("3"))) << describe(id);
  }
  // Width 12 and road cost (1, 0) are read from the state itself, so this passes only if the
  // borrow was released and the failed query left no borrow of its own behind.
  const Outcome after = run_snippet("(bot_a.get_map_width(), bot_a.get_road_cost())", globals.get());
  EXPECT_TRUE(meets(after, value("(12, (1, 0))"))) << describe(after);
  // Drops the Controllers at this point, even if something in the dict, such as a function a
  // snippet defined, refers back to the dict and would otherwise keep it alive until a garbage
  // collection.
  PyDict_Clear(globals.get());
}

// Each Controller owns a share of the game, so the game has to outlive the C++ handle that created
// it for as long as one of them exists.
TEST(Borrows, ControllersKeepTheGameAlive) {
  ensure_python();
  const Scene scene = standard_scene();
  // Declared outside the block so that the Controllers outlive `game`, which is destroyed at the
  // closing brace.
  PyRef globals;
  {
    const GameHandle game(standard_scene().game);
    globals = snippet_globals(scene, game);
    // One share for the handle itself and one for each unit's Controller. A higher count would
    // mean that something else still holds the game, and the query below would then prove nothing
    // about the Controllers.
    EXPECT_EQ(game.share_count(), 1 + static_cast<long>(scene.units.size()));
  }
  const Outcome kept = run_snippet("launcher_b.get_map_height()", globals.get());
  EXPECT_TRUE(meets(kept, value("10"))) << describe(kept);
  PyDict_Clear(globals.get());
}

// ---- The module ----

TEST(ControllerModule, OneModuleForTheMainInterpreter) {
  ensure_python();
  const Scene scene = standard_scene();
  const GameHandle game(scene.game);
  PyRef globals = snippet_globals(scene, game);
  // Removing the entry from sys.modules forces the second import to ask for the module anew
  // instead of finding it there; `first` keeps the old object for the comparison. The C++ route
  // through probe must hand out that same object too.
  const Outcome outcome = run_snippet(
      "import sys, controller_mod as m\nfirst = m\ndel sys.modules['controller_mod']\nimport controller_mod\n"
      "result = (controller_mod is first, probe.controller_module() is first, m.__all__, m.__doc__, "
      "m.Controller is type(bot_a))",
      globals.get());
  EXPECT_TRUE(meets(outcome, value("(True, True, ['Controller'], '', True)"))) << describe(outcome);
  PyDict_Clear(globals.get());
}

TEST(ControllerModule, SubInterpreterGetsImportError) {
  ensure_python();
  PyRef main_module = bindings::controller_module();  // made in the main interpreter first
  const Scene scene = standard_scene();
  const GameHandle game(scene.game);
  // From here on the new interpreter is the current one. What is declared after `sub` is destroyed
  // before it, so `globals` goes while its interpreter still exists, and `main_module`, declared
  // earlier, goes after it.
  SubInterpreter sub;
  prepare_interpreter();
  PyRef globals = snippet_globals(scene, game);
  const Expect refused = raises("ImportError",
                                "controller_mod does not support sub-interpreters: it belongs to the "
                                "interpreter that created it");
  // Both routes to the module are tried, the import statement and the direct C++ call, and they
  // must refuse with the same text.
  for (const char* snippet : {"import controller_mod", "probe.controller_module()"}) {
    const Outcome outcome = run_snippet(snippet, globals.get());
    EXPECT_TRUE(meets(outcome, refused)) << snippet << ": " << describe(outcome);
  }
  PyDict_Clear(globals.get());
}

// A new module has no __all__, so the test sets one first. The repr is taken from the list
// reference held since before the call, which proves that the name is appended to that very list
// and not to a copy put in its place.
TEST(ControllerModule, AllListIsExtendedWhenPresent) {
  ensure_python();
  PyRef module = PyRef::steal(PyModule_New("holder"));
  ASSERT_TRUE(module);
  PyRef all = PyRef::steal(Py_BuildValue("[s]", "Other"));
  ASSERT_EQ(PyObject_SetAttrString(module.get(), "__all__", all.get()), 0);
  bindings::add_controller_class(module.get());
  PyRef repr = PyRef::steal(PyObject_Repr(all.get()));
  EXPECT_STREQ(PyUnicode_AsUTF8(repr.get()), "['Other', 'Controller']");
  // PyObject_GetAttrString returns a new reference that no PyRef takes over. As the attribute is
  // the class itself, the count can be given back through controller_type() on the next line.
  EXPECT_EQ(PyObject_GetAttrString(module.get(), "Controller"), reinterpret_cast<PyObject*>(bindings::controller_type()));
  Py_DECREF(bindings::controller_type());  // the reference taken just above
}

// ---- One class, several interpreters in turn ----

// Every query, warmed up so the interpreter specialises its attribute
// lookups, plus the identity of cached members.
constexpr const char* kEveryQuery =
    "for _ in range(200):\n"
    "    answers = (bot_a.get_id(), bot_a.get_map_width(), bot_a.get_map_height(), bot_a.get_current_round(),\n"
    "               bot_a.get_cpu_time_elapsed(), bot_a.get_global_resources(), bot_a.get_scale_percent(),\n"
    "               bot_a.get_road_cost(), core_b.get_builder_bot_cost(), gunner_a.get_breach_cost())\n"
    "result = (answers, type(bot_a) is orlix.Controller, probe.cached('entity_type', 10) is orlix.EntityType.CORE)";
// In order: id 3, a map of 12 by 10, round 0, no CPU time, resources (500, 0), scale 100.0, then
// the costs of a road, a builder bot and a breach. Only the answers of the last of the 200 passes
// are compared, when the lookups are warm. The two closing values show that the class is the
// shared one and that the enum member is the current interpreter's own.
constexpr const char* kEveryAnswer =
    "((3, 12, 10, 0, 0, (500, 0), 100.0, (1, 0), (30, 0), (15, 10)), True, True)";

TEST(Interpreters, OneClassServesMainAndSubInterpretersInTurn) {
  ensure_python();
  const Scene scene = standard_scene();
  const GameHandle game(scene.game);
  // Makes new globals on each call because the Controllers in them must belong to the interpreter
  // that is current at that moment, and clears them before the caller switches to another.
  auto check_here = [&](const char* where) {
    PyRef globals = snippet_globals(scene, game);
    const Outcome outcome = run_snippet(kEveryQuery, globals.get());
    EXPECT_TRUE(meets(outcome, value(kEveryAnswer))) << where << ": " << describe(outcome);
    PyDict_Clear(globals.get());
  };
  check_here("main before");
  // Each round opens a new sub-interpreter and closes it at the end, so the shared class also has
  // to survive the end of interpreters that used it. The round re-enters the sub-interpreter last,
  // so it is current again when `sub` is destroyed.
  for (int round = 0; round < 4; ++round) {
    SubInterpreter sub;
    prepare_interpreter();
    check_here("sub-interpreter");
    // Back in the main interpreter while the sub-interpreter is still open.
    SubInterpreter::leave();
    // Both returns to an interpreter that was already prepared reset the shared class before the
    // next snippet looks anything up on it; a new interpreter goes through prepare_interpreter
    // instead.
    reset_controller_type();
    check_here("main between");
    sub.enter();
    reset_controller_type();
    check_here("sub-interpreter again");
  }
  check_here("main after");
}

TEST(Interpreters, EachCacheIsReleasedInsideItsOwnInterpreter) {
  ensure_python();
  // A bare pointer, used here only to compare identities; the test does not own the cache.
  const bindings::PyTypeCache* main_cache = bindings::current_type_cache();
  ASSERT_NE(main_cache, nullptr);
  for (int round = 0; round < 3; ++round) {
    SubInterpreter sub;
    EXPECT_EQ(bindings::current_type_cache(), nullptr) << "a new interpreter starts without a cache";
    prepare_interpreter();
    const bindings::PyTypeCache* own = bindings::current_type_cache();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, main_cache);
    // The import runs in the sub-interpreter and yields that interpreter's own orlix module, so
    // its Position is a different object from the main one. A cache filled from the wrong
    // interpreter would fail the pointer comparison below.
    PyRef orlix = PyRef::steal(PyImport_ImportModule("orlix"));
    PyRef position = PyRef::steal(PyObject_GetAttrString(orlix.get(), "Position"));
    EXPECT_EQ(own->position_class(), position.get()) << "the cache holds this interpreter's own class";
    SubInterpreter::leave();
    EXPECT_EQ(bindings::current_type_cache(), main_cache);
    // Besides proving that the lookup follows the current interpreter, this switch is needed for
    // the cleanup: `position` and `orlix` are released at the end of the round, and that has to
    // happen in the interpreter that made them.
    sub.enter();
    EXPECT_EQ(bindings::current_type_cache(), own);
  }
  EXPECT_EQ(bindings::current_type_cache(), main_cache);
}

// EngineFault is one class for every interpreter, while each interpreter
// numbers the version tags of its own classes from the same start. Were the
// fault's tag drawn from one interpreter's numbers, a class of another
// interpreter could get the same tag, and that interpreter's attribute cache
// would answer lookups on faults with that class's attributes.
TEST(Interpreters, EngineFaultKeepsItsOwnAttributesInEverySubInterpreter) {
  ensure_python();
  const Scene scene = standard_scene();
  const GameHandle game(scene.game);
  PyRef globals = snippet_globals(scene, game);
  // mark_modified comes first so that the fault's class needs a new tag; the 3000 throwaway
  // classes, each looked up once, then push the main interpreter's numbering onward, and the
  // hasattr call looks up an attribute on a fault only after that. The resulting tag is returned
  // as text.
  const Outcome tagged = run_snippet(
      "probe.mark_modified(EngineFault)\n"
      "for _ in range(3000):\n"
      "    getattr(type('Filler', (), {}), 'absent', None)\n"
      "hasattr(EngineFault('x'), 'absent')\n"
      "result = probe.version_tag(EngineFault)",
      globals.get());
  PyDict_Clear(globals.get());
  // The text is spliced into the next snippet as a number, so going on after a failure would only
  // produce a misleading second error.
  ASSERT_FALSE(tagged.raised) << describe(tagged);

  SubInterpreter sub;
  prepare_interpreter();
  PyRef sub_globals = snippet_globals(scene, game);
  // Each K is looked up once so that it gets a tag, and the loop runs until the tags reach the
  // fault's number. With a fault tag of 3500, say, it stops at the first K tagged 3500 or more. If
  // the two shared a tag, the cached `note` of that K could answer for the fault; the expected
  // 'none' rules that out.
  const Outcome outcome = run_snippet(
      "fault = EngineFault('x')\n"
      "for i in range(100000):\n"
      "    last = type('K', (), {'note': i})\n"
      "    last.note\n"
      "    if probe.version_tag(last) >= " + tagged.text + ":\n"
      "        break\n"
      "result = (getattr(fault, 'note', 'none'), fault.args)",
      sub_globals.get());
  EXPECT_TRUE(meets(outcome, value("('none', ('x',))"))) << describe(outcome);
  PyDict_Clear(sub_globals.get());
}

// Units must not share objects. Should a Controller reach another
// interpreter all the same, it answers nothing there, whichever way it went.
TEST(Interpreters, ControllerRefusesCallsFromAnotherInterpreter) {
  ensure_python();
  const Scene scene = standard_scene();
  const GameHandle game(scene.game);
  const Expect refused = raises(
      "EngineFault", "quorvane_velmor::bindings::controller::Controller is unsendable, but sent to another interpreter");
  PyRef main_globals = snippet_globals(scene, game);
  PyRef from_main = PyRef::borrow(PyDict_GetItemString(main_globals.get(), "bot_a"));
  // Carries a Controller out of the sub-interpreter. It is declared outside the block, so it has
  // to be emptied by hand before `sub` is destroyed.
  PyRef from_sub;
  {
    SubInterpreter sub;
    prepare_interpreter();
    PyRef sub_globals = snippet_globals(scene, game);
    ASSERT_EQ(PyDict_SetItemString(sub_globals.get(), "foreign", from_main.get()), 0);
    // The three calls cover a method that reads no state, a method that reads it, and a probe
    // function that takes the Controller as an argument; the check has to come before all of them.
    for (const char* call : {"foreign.get_id()", "foreign.get_road_cost()", "probe.spend(foreign, 1)"}) {
      const Outcome outcome = run_snippet(call, sub_globals.get());
      EXPECT_TRUE(meets(outcome, refused)) << "in the sub-interpreter, " << call << ": " << describe(outcome);
    }
    // The sub-interpreter's own Controllers share the same game, so resources still at 500 also
    // prove that the refused spend took nothing.
    const Outcome own = run_snippet("(bot_a.get_id(), bot_a.get_global_resources())", sub_globals.get());
    EXPECT_TRUE(meets(own, value("(3, (500, 0))"))) << describe(own);
    from_sub = PyRef::borrow(PyDict_GetItemString(sub_globals.get(), "bot_b"));
    PyDict_Clear(sub_globals.get());

    SubInterpreter::leave();
    ASSERT_EQ(PyDict_SetItemString(main_globals.get(), "foreign", from_sub.get()), 0);
    const Outcome back = run_snippet("foreign.get_current_round()", main_globals.get());
    EXPECT_TRUE(meets(back, refused)) << "in the main interpreter: " << describe(back);
    // Removes only the dict's reference. `from_sub` still holds another, so the object is not
    // destroyed here, in the wrong interpreter.
    ASSERT_EQ(PyDict_DelItemString(main_globals.get(), "foreign"), 0);
    sub.enter();
    from_sub.reset();  // dropped in its own interpreter
  }
  // 500 - 1 = 499: the refused calls cost nothing, and the main Controller still works after its
  // trip through the other interpreter.
  const Outcome after = run_snippet("(bot_a.get_id(), probe.spend(bot_a, 1))", main_globals.get());
  EXPECT_TRUE(meets(after, value("(3, 499)"))) << describe(after);
  PyDict_Clear(main_globals.get());
}

TEST(Interpreters, FailedCacheBuildStoresNothing) {
  ensure_python();
  SubInterpreter sub;  // sys.path lacks the package's folder: the import fails
  // PyErrSet tells the C++ caller that a Python error is pending, so the error has to be still set
  // when the exception arrives. It is cleared afterwards, before the interpreter is used again.
  EXPECT_THROW(bindings::build_type_cache(), bindings::PyErrSet);
  EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_ModuleNotFoundError));
  PyErr_Clear();
  EXPECT_EQ(bindings::current_type_cache(), nullptr);
}

}  // namespace
}  // namespace orlix::testing::py
