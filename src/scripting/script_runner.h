#pragma once
// The embedded Python interpreter: runs one script at a time in a thread of its own on a copy of the level, its
// output and status texts handed to callbacks as they come, and its result once it has returned. The module
// `tolvane` is built in (the same bindings as the installed module), with `tolvane.editor` for the run.
#include <functional>
#include <memory>
#include <string>

#include "script_run.h"

namespace tolvane {

// What the run tells while it goes and when it ends. Each is called from the script's thread: the caller hands
// them on to its own thread.
struct ScriptCallbacks {
  std::function<void(const std::string& text)> output;  // what it prints, and its traceback
  std::function<void(const std::string& text)> status;  // tolvane.editor.status(text)
  std::function<void(ScriptResult result)> ended;
};

class ScriptRunner {
public:
  ScriptRunner();
  ~ScriptRunner();  // stops a script still running and waits for it
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Starts the script; false when one is running already.
  bool start(ScriptInput input, ScriptCallbacks callbacks);
  bool running() const;
  // Asks the running script to stop: it does when it is next in Python code (a call into C, such as a sleep, is
  // let finish); its changes are dropped.
  void stop();
  // Waits for the script's thread to end (after its ended callback).
  void wait();

private:
  struct Run;
  std::unique_ptr<Run> run_;
};

}  // namespace tolvane
