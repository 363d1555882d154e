#pragma once
// tolvane.editor while a script runs from the editor: the level as it is in memory (with the module's Level API),
// the current room, the selection, and status(text).
#include <pybind11/pybind11.h>

#include <functional>
#include <memory>
#include <string>

#include "level_copy.h"
#include "script_run.h"

namespace tolvane {

void addEditorObject(pybind11::module_& module);

// The object for one run over the copy of its level; status texts go to `status`.
pybind11::object editorObject(std::shared_ptr<LevelCopy> level, const ScriptInput& input,
                              std::function<void(const std::string&)> status);

}  // namespace tolvane
