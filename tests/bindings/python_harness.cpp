#include "python_harness.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "bindings/controller/controller.h"
#include "bindings/controller/controller_module.h"
#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "probe_module.h"
#include "runner/interpreters/interpreter_config.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orlix::testing::py {

using namespace orlix::bindings;

namespace {

PyThreadState* g_main_state = nullptr;

[[noreturn]] void fail_setup(std::string_view what) {
  throw std::runtime_error(std::string(what) + ": " + take_error_text());
}

PyRef must(PyObject* object, std::string_view what) {
  if (object == nullptr) fail_setup(what);
  return PyRef::steal(object);
}

void must_status(int status, std::string_view what) {
  if (status < 0) fail_setup(what);
}

// Converts the binding layer's PyErrSet into a test failure.
template <typename Body>
auto bindings_call(std::string_view what, Body&& body) {
  try {
    return body();
  } catch (const PyErrSet&) {
    fail_setup(what);
  }
}

// Finalizes the interpreter after the last test, so that the interpreter's
// own memory is given back before leak checking.
class PythonEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    if (g_main_state == nullptr) return;
    PyThreadState_Swap(g_main_state);
    remove_type_cache();
    if (Py_FinalizeEx() < 0) ADD_FAILURE() << "Py_FinalizeEx failed";
    g_main_state = nullptr;
  }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PythonEnvironment);

#if defined(__SANITIZE_ADDRESS__)
// A Controller dropped on another thread leaves its share of the game alone
// by design, so the game made for that case by the probe is never freed.
// Visible, so that the sanitizer runtime finds it although the build hides
// symbols by default.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:demo_controller\n";
}
#endif

PyObject* controller_mod_init_entry() { return controller_mod_entry(); }

// The Controller class and EngineFault live as long as the process and are
// never released; the leak checker is told so for the memory they take.
void make_process_lifetime_objects() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler lifetime_objects;
#endif
  controller_type();
  if (engine_fault_type() == nullptr) fail_setup("EngineFault");
}

}  // namespace

void ensure_python() {
  if (g_main_state != nullptr) return;
  if (PyImport_AppendInittab("controller_mod", &controller_mod_init_entry) < 0 ||
      PyImport_AppendInittab("orlix_probe", &orlix_probe_entry) < 0) {
    throw std::runtime_error("PyImport_AppendInittab failed");
  }
  PyPreConfig preconfig;
  PyPreConfig_InitIsolatedConfig(&preconfig);
#if defined(__SANITIZE_ADDRESS__)
  // Python's own checks on top of its allocator: freed memory is poisoned,
  // buffer overruns and calls without the GIL are caught. Objects stay in
  // pymalloc arenas, where the leak checker does not look: leaks of Python
  // objects are the reference-leak test's business, and the interpreter's
  // immortal strings are not reported as leaks of ours.
  preconfig.allocator = PYMEM_ALLOCATOR_PYMALLOC_DEBUG;
#endif
  PyStatus status = Py_PreInitialize(&preconfig);
  if (PyStatus_Exception(status)) throw std::runtime_error("Py_PreInitialize failed");

  PyConfig config;
  PyConfig_InitIsolatedConfig(&config);
  config.write_bytecode = 0;  // no __pycache__ in the source tree's py folder
  status = PyConfig_SetBytesString(&config, &config.home, ORLIX_PYTHON_HOME);
  if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  if (PyStatus_Exception(status)) {
    throw std::runtime_error(std::string("Py_InitializeFromConfig failed: ") +
                             (status.err_msg ? status.err_msg : ""));
  }
  g_main_state = PyThreadState_Get();
  make_process_lifetime_objects();
  prepare_interpreter();
}

PyThreadState* main_thread_state() { return g_main_state; }

void reset_controller_type() {
  PyTypeObject* type = controller_type();
  PyType_Modified(type);
  type->tp_version_tag = 0;
}

void prepare_interpreter() {
  PyRef sys = must(PyImport_ImportModule("sys"), "import sys");
  PyRef path = must(PyObject_GetAttrString(sys.get(), "path"), "sys.path");
  PyRef folder = must(PyUnicode_FromString(ORLIX_PY_DIR), "py folder");
  must_status(PyList_Insert(path.get(), 0, folder.get()), "sys.path.insert");
  PyRef orlix = must(PyImport_ImportModule("orlix"), "import orlix");
  must_status(PyObject_SetAttrString(orlix.get(), "Controller", reinterpret_cast<PyObject*>(controller_type())),
              "orlix.Controller");
  reset_controller_type();
  bindings_call("type cache", [] { insert_type_cache(build_type_cache()); });
}

// ---- Sub-interpreters ----

SubInterpreter::SubInterpreter() {
  ensure_python();
  PyThreadState_Swap(g_main_state);
  const PyInterpreterConfig config = runner::bot_interpreter_config();
  const PyStatus status = Py_NewInterpreterFromConfig(&state_, &config);
  if (PyStatus_Exception(status) || state_ == nullptr) {
    PyThreadState_Swap(g_main_state);
    throw std::runtime_error("Py_NewInterpreterFromConfig failed");
  }
}

SubInterpreter::~SubInterpreter() {
  PyThreadState_Swap(state_);
  remove_type_cache();  // released here, inside its own interpreter
  Py_EndInterpreter(state_);
  PyThreadState_Swap(g_main_state);
  reset_controller_type();
}

void SubInterpreter::enter() const { PyThreadState_Swap(state_); }
void SubInterpreter::leave() { PyThreadState_Swap(g_main_state); }

// ---- Snippets ----

std::string take_error_text() {
  PyRef error = PyRef::steal(PyErr_GetRaisedException());
  if (!error) return "(no Python error)";
  return exception_text(error.get());
}

Outcome run_snippet(std::string_view code, PyObject* globals) {
  const std::string source(code);
  bool expression = true;
  PyRef compiled = PyRef::steal(Py_CompileString(source.c_str(), "<snippet>", Py_eval_input));
  if (!compiled && PyErr_ExceptionMatches(PyExc_SyntaxError)) {
    PyErr_Clear();
    expression = false;
    compiled = PyRef::steal(Py_CompileString(source.c_str(), "<snippet>", Py_file_input));
  }
  PyRef result;
  if (compiled) result = PyRef::steal(PyEval_EvalCode(compiled.get(), globals, globals));
  Outcome outcome;
  if (!result) {
    PyRef error = PyRef::steal(PyErr_GetRaisedException());
    outcome.raised = true;
    outcome.type = qualified_name(Py_TYPE(error.get()));
    if (!try_str(error.get(), outcome.text)) outcome.text = "<str() failed>";
    return outcome;
  }
  if (!expression) {
    PyObject* bound = PyDict_GetItemString(globals, "result");
    result = PyRef::borrow(bound != nullptr ? bound : Py_None);
  }
  PyRef repr = must(PyObject_Repr(result.get()), "repr of the result");
  outcome.text = PyUnicode_AsUTF8(repr.get());
  return outcome;
}

PyRef snippet_globals(const Scene& scene, const GameHandle& game) {
  PyRef globals = must(PyDict_New(), "globals");
  must_status(PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()), "__builtins__");
  for (const char* module : {"orlix", "orlix_probe"}) {
    PyRef imported = must(PyImport_ImportModule(module), module);
    must_status(PyDict_SetItemString(globals.get(), module == std::string_view("orlix") ? "orlix" : "probe",
                                     imported.get()),
                module);
  }
  must_status(PyDict_SetItemString(globals.get(), "EngineFault", engine_fault_type()), "EngineFault");
  for (const auto& [name, id] : scene.units) {
    PyRef controller = bindings_call("create_controller", [&] { return create_controller(game.clone(), id); });
    must_status(PyDict_SetItemString(globals.get(), name.c_str(), controller.get()), name);
  }
  return globals;
}

namespace {
Outcome run_in_current(const Scene& scene, const GameHandle& game, const std::string& snippet) {
  PyRef globals = snippet_globals(scene, game);
  Outcome outcome = run_snippet(snippet, globals.get());
  PyDict_Clear(globals.get());  // frames of a traceback may point back at it
  return outcome;
}
}  // namespace

Outcome run_case(const SnippetCase& c, Where where) {
  ensure_python();
  Scene scene = c.scene();
  const GameHandle game(std::move(scene.game));
  if (where == Where::Main) return run_in_current(scene, game, c.snippet);
  SubInterpreter sub;
  prepare_interpreter();
  return run_in_current(scene, game, c.snippet);
}

std::string describe(const Outcome& outcome) {
  return outcome.raised ? "raised " + outcome.type + ": " + outcome.text : "value " + outcome.text;
}

std::string describe(const Expect& expect) {
  return expect.raises ? "raised " + expect.type + ": " + expect.text : "value " + expect.text;
}

bool meets(const Outcome& outcome, const Expect& expect) {
  return outcome.raised == expect.raises && outcome.type == expect.type && outcome.text == expect.text;
}

}  // namespace orlix::testing::py
