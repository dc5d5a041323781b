#pragma once
// An embedded Python 3.12 for the binding tests: the interpreter itself, unit
// sub-interpreters configured as the runner makes them, scenes (a small Game
// with named units) and Python snippets run against Controllers for those
// units, checked by the repr of their value or by the error they raise.

#include <Python.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "bindings/game_cell.h"
#include "bindings/py_ref.h"
#include "game/game.h"

namespace orlix::testing::py {

using bindings::GameHandle;
using bindings::PyRef;

// Starts the process's interpreter on first use, with the modules
// `controller_mod` and `orlix_probe` built in, and prepares the main
// interpreter. Later calls return at once.
void ensure_python();
PyThreadState* main_thread_state();

// What the runner does to an interpreter before a bot runs in it: the repo's
// `py` folder first on sys.path, `orlix.Controller` set to the class (whose
// modification mark and version tag are reset), and the type cache built and
// stored for the current thread state.
void prepare_interpreter();
void reset_controller_type();

// A unit sub-interpreter (own thread state, shared GIL and allocator, no fork
// or exec, threads allowed), current from construction. Ending it releases
// its type cache inside it, ends it, makes the main thread state current and
// resets the Controller class.
class SubInterpreter {
 public:
  SubInterpreter();
  SubInterpreter(const SubInterpreter&) = delete;
  SubInterpreter& operator=(const SubInterpreter&) = delete;
  ~SubInterpreter();

  PyThreadState* state() const { return state_; }
  void enter() const;
  static void leave();

 private:
  PyThreadState* state_ = nullptr;
};

// A game with the units that snippets name.
struct Scene {
  Game game;
  std::map<std::string, std::uint32_t> units;  // name bound in the snippet -> unit id
};
using SceneBuilder = std::function<Scene()>;

// How a snippet ended.
struct Outcome {
  bool raised = false;
  std::string type;  // qualified name of the exception's class
  std::string text;  // str() of the exception, or repr() of the value
};

// Runs `code` in `globals` of the current interpreter: an expression gives
// its value; statements give the value they bind to `result` (None if none).
Outcome run_snippet(std::string_view code, PyObject* globals);

// A fresh namespace with `orlix`, `probe` (the test hooks), `EngineFault`,
// and one Controller per named unit of the scene, all sharing `game`.
PyRef snippet_globals(const Scene& scene, const GameHandle& game);

// Where a case runs.
enum class Where { Main, Sub };
inline void PrintTo(Where where, std::ostream* out) { *out << (where == Where::Main ? "main" : "sub"); }

struct Expect {
  bool raises = false;
  std::string type;
  std::string text;  // the repr of the value, or the error's text
};
inline Expect value(std::string repr) { return {false, "", std::move(repr)}; }
inline Expect raises(std::string type, std::string text) { return {true, std::move(type), std::move(text)}; }

struct SnippetCase {
  std::string name;
  SceneBuilder scene;
  std::string snippet;
  Expect expect;

  // How test listings show a case: by its name.
  friend void PrintTo(const SnippetCase& c, std::ostream* out) { *out << c.name; }
};

// Builds the scene, runs the snippet in the main interpreter or in a new
// sub-interpreter, and returns what happened.
Outcome run_case(const SnippetCase& c, Where where);
// "raised TypeError: text" / "value (4, 0)", for messages.
std::string describe(const Outcome& outcome);
std::string describe(const Expect& expect);
bool meets(const Outcome& outcome, const Expect& expect);

// The text of the pending Python error, which is cleared; for test failures.
std::string take_error_text();

}  // namespace orlix::testing::py
