/*
 * Gives a running script its view of the editor: a Python class over a shared level copy, the
 * current room, the selection and a status callback. addEditorObject registers that class and has
 * to run before editorObject, because pybind11 cannot cast a C++ type it has not been told about.
 * The level, the room and the rooms in the selection are all built from the same shared pointer,
 * so they refer to one copy.
 */
#include "editor_object.h"

#include <pybind11/stl.h>

#include "tolvane_bindings.h"

namespace py = pybind11;

namespace tolvane {

namespace {

struct EditorObject {
  std::shared_ptr<LevelCopy> level;
  uint8_t room = 0;
  std::optional<std::vector<ScriptCell>> selection;
  std::function<void(const std::string&)> status;
};

// Builds a new list on each access, so a script that alters the list leaves the stored selection
// as it was.
py::object selectionOf(const EditorObject& editor) {
  if (!editor.selection) return py::none();
  py::list cells;
  for (const ScriptCell& cell : *editor.selection)
    cells.append(py::make_tuple(PyRoom{editor.level, cell.room}, int(cell.x), int(cell.y)));
  return cells;
}

}  // namespace

void addEditorObject(py::module_& module) {
  py::class_<EditorObject>(module, "Editor",
                           "tolvane.editor in a script run from the editor's Scripts menu: the current level as "
                           "it is in memory, the current room and the selection. What the script changes in "
                           ".level is applied as one undo step when it returns.")
      .def_property_readonly(
          "level", [](const EditorObject& e) { return PyLevel{nullptr, e.level->number(), e.level}; },
          "The current level with its unsaved changes, a copy the script may change (Level's API).")
      .def_property_readonly(
          "room", [](const EditorObject& e) { return PyRoom{e.level, e.room}; }, "The current room of .level.")
      .def_property_readonly("selection", &selectionOf,
                             "None, or the selected cells as (room, x, y), row by row, the rooms those of .level.")
      .def(
          "status",
          [](const EditorObject& e, const std::string& text) {
            // Calling an empty std::function throws, so without a callback the text is dropped.
            if (e.status) e.status(text);
          },
          py::arg("text"), "Shows text in the editor's status bar.");
}

py::object editorObject(std::shared_ptr<LevelCopy> level, const ScriptInput& input,
                        std::function<void(const std::string&)> status) {
  // The temporary is moved into an instance that Python owns, so the caller must hold the
  // interpreter lock here.
  return py::cast(EditorObject{std::move(level), input.currentRoom, input.selection, std::move(status)});
}

}  // namespace tolvane
