/*
 * Runs a Python script in its own thread on a copy of the level and hands back the rooms whose
 * cells came out different. start() moves the input and callbacks into the thread, where execute()
 * takes the interpreter's lock, points sys.stdout and sys.stderr at the output callback, runs the
 * source and compares the copy with the input. The threads share three atomics in Run: running,
 * stopAsked and threadId. wait() must be called without the interpreter's lock, or the thread it
 * joins could never take it.
 */
#include "script_runner.h"

#include <pybind11/embed.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "editor_object.h"
#include "tolvane_bindings.h"

namespace py = pybind11;

// The module a script imports: the installed module's classes, and tolvane.editor while a script runs.
PYBIND11_EMBEDDED_MODULE(tolvane, module) {
  tolvane::addTolvaneBindings(module);
  tolvane::addEditorObject(module);
}

namespace tolvane {

namespace {

// The interpreter lives as long as the process: started by the first runner, its lock then given up so that
// each script's thread takes it.
void startInterpreter() {
  if (Py_IsInitialized()) return;
  py::initialize_interpreter(false);
  PyEval_SaveThread();
}

std::shared_ptr<LevelCopy> levelCopyOf(const ScriptInput& input) {
  auto scanned = std::make_unique<ScannedLevel>();
  scanned->level = input.level;
  scanned->tablesRead = true;
  scanned->tables = input.tables;
  scanned->rooms = input.rooms;
  for (int room = 0; room < 256; ++room) {
    scanned->hasData[room] = !isEmptyRoom(input.tables, input.level, uint8_t(room));
    scanned->tilesRead[room] = scanned->hasData[room] && input.tilesRead[room];
    scanned->objectsRead[room] = scanned->hasData[room] && input.objectsRead[room];
  }
  // The files pointer is dereferenced here, so the input must carry one although its default is
  // null.
  return std::make_shared<LevelCopy>(std::move(scanned), input.record, input.imagePath, *input.files);
}

std::vector<ScriptChange> changesOf(const ScriptInput& input, const LevelCopy& copy) {
  std::vector<ScriptChange> changes;
  for (int room = 0; room < 256; ++room) {
    const RoomData& now = copy.cells(uint8_t(room));
    // End states are compared byte by byte, so a cell painted and then put back does not list its
    // room.
    if (std::memcmp(&now, &input.rooms[room], sizeof(RoomData)) != 0) changes.push_back({uint8_t(room), now});
  }
  return changes;
}

// An object with write() and flush(), as sys.stdout and sys.stderr are, that hands what is written on.
py::object writerTo(const std::function<void(const std::string&)>& output) {
  return py::module_::import("types").attr("SimpleNamespace")(
      py::arg("write") = py::cpp_function([output](const std::string& text) {
        if (output) output(text);
        return text.size();
      }),
      py::arg("flush") = py::cpp_function([] {}));
}

std::string tracebackOf(py::error_already_set& error) {
  py::object lines = py::module_::import("traceback").attr("format_exception")(error.type(), error.value(), error.trace());
  return py::str("").attr("join")(lines).cast<std::string>();
}

// A SystemExit with no code or code 0 is the script ending as it meant to.
bool cleanExit(py::error_already_set& error) {
  if (!error.matches(PyExc_SystemExit)) return false;
  // sys.exit() and sys.exit(0) pass; sys.exit(2) or sys.exit("no rooms") ends as Failed with a
  // traceback.
  py::object code = error.value().attr("code");
  return code.is_none() || (py::isinstance<py::int_>(code) && code.cast<long>() == 0);
}

// The interpreter's lock for the length of a scope, taken from any thread.
class InterpreterLock {
public:
  InterpreterLock() : state_(PyGILState_Ensure()) {}
  ~InterpreterLock() { PyGILState_Release(state_); }
  InterpreterLock(const InterpreterLock&) = delete;
  InterpreterLock& operator=(const InterpreterLock&) = delete;

private:
  PyGILState_STATE state_;
};

}  // namespace

struct ScriptRunner::Run {
  std::thread thread;
  std::atomic<bool> running{false};
  std::atomic<bool> stopAsked{false};
  std::atomic<unsigned long> threadId{0};

  ScriptResult execute(const ScriptInput& input, const ScriptCallbacks& callbacks);
};

ScriptResult ScriptRunner::Run::execute(const ScriptInput& input, const ScriptCallbacks& callbacks) {
  // Declared first so that it is destroyed last: the Python objects below drop their references
  // while the lock is still held.
  InterpreterLock lock;
  threadId = PyThread_get_thread_ident();
  ScriptResult result;
  if (stopAsked) {  // stopped before it began
    threadId = 0;
    return {ScriptEnd::Stopped, {}, {}};
  }
  py::module_ sys = py::module_::import("sys");
  py::object savedOut = sys.attr("stdout"), savedErr = sys.attr("stderr");
  py::module_ module = py::module_::import("tolvane");
  std::shared_ptr<LevelCopy> copy = levelCopyOf(input);
  try {
    module.attr("editor") = editorObject(copy, input, callbacks.status);
    sys.attr("stdout") = writerTo(callbacks.output);
    sys.attr("stderr") = writerTo(callbacks.output);
    py::dict globals;
    globals["__name__"] = "__main__";
    globals["__file__"] = input.path;
    globals["__builtins__"] = py::module_::import("builtins");
    // Compiled with the path so that a traceback names the file; a syntax error is thrown here and
    // ends as Failed too.
    py::object code = py::module_::import("builtins").attr("compile")(input.source, input.path, "exec");
    py::module_::import("builtins").attr("exec")(code, globals);
    result.changes = changesOf(input, *copy);
  } catch (py::error_already_set& error) {
    // The interrupt raised by stop() is neither a clean exit nor a failure, so it leaves no
    // traceback in the output.
    if (cleanExit(error)) {
      // The changes made before sys.exit() stand, as those of a script that returned.
      result.changes = changesOf(input, *copy);
    } else if (!stopAsked) {
      result.end = ScriptEnd::Failed;
      result.error = tracebackOf(error);
      if (callbacks.output) callbacks.output(result.error);
    }
  }
  // Cleared with the lock held. stop() reads it under the same lock, so it cannot interrupt a run
  // that is past this point.
  threadId = 0;
  // Covers a script that caught the interrupt or finished before it came: its changes are dropped
  // as well.
  if (stopAsked) result = {ScriptEnd::Stopped, {}, {}};
  sys.attr("stdout") = savedOut;
  sys.attr("stderr") = savedErr;
  module.attr("editor") = py::none();
  return result;
}

ScriptRunner::ScriptRunner() : run_(std::make_unique<Run>()) { startInterpreter(); }

ScriptRunner::~ScriptRunner() {
  stop();
  wait();
}

bool ScriptRunner::start(ScriptInput input, ScriptCallbacks callbacks) {
  if (running()) return false;
  // The last run's thread may have ended without being joined, and assigning over a joinable
  // std::thread terminates the process.
  wait();
  // Set before the thread exists, so running() is true once start() returns and a stop() made at
  // once is not wiped out.
  run_->running = true;
  run_->stopAsked = false;
  run_->thread = std::thread([this, input = std::move(input), callbacks = std::move(callbacks)] {
    ScriptResult result = run_->execute(input, callbacks);
    // Cleared before ended is called, so its receiver finds running() false. A start() made in
    // answer must come from another thread, because wait() joins this one.
    run_->running = false;
    if (callbacks.ended) callbacks.ended(std::move(result));
  });
  return true;
}

bool ScriptRunner::running() const { return run_->running; }

void ScriptRunner::stop() {
  if (!running()) return;
  run_->stopAsked = true;
  InterpreterLock lock;
  if (unsigned long id = run_->threadId) PyThreadState_SetAsyncExc(id, PyExc_KeyboardInterrupt);
}

void ScriptRunner::wait() {
  if (run_->thread.joinable()) run_->thread.join();
}

}  // namespace tolvane
