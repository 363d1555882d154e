#pragma once
// The Python classes of the module `tolvane` over the module's own state (image_state.h, level_copy.h). The
// extension module (python/tolvane_module.cpp) and the editor's embedded interpreter both fill the module
// through addTolvaneBindings, so that a script sees the same classes in both.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>

#include "image_state.h"
#include "level_copy.h"

namespace tolvane {

// A level of an image (read when its rooms are first asked for) or the editor's copy of one.
struct PyLevel {
  std::shared_ptr<ImageState> image;  // none for the editor's copy
  uint8_t number = 0;
  std::shared_ptr<LevelCopy> held;
  // The level's state; raises ImageError when its room tables lie outside the image.
  LevelCopy& copy();
};

struct PyRoom {
  std::shared_ptr<LevelCopy> level;
  uint8_t number = 0;
};

struct PyImage {
  std::shared_ptr<ImageState> state;
};

// Raises the module's exception of the failure's kind (ImageHeldError, JournalPendingError, ...) with its text.
[[noreturn]] void raiseModuleError(const ModuleError& error);
// Warns (a UserWarning) with the text, as the command line warns on stderr.
void warnUser(const std::string& text);

// A level's number from 0 to 10 or its name (world, caves, level1 to level8, final, in any case).
uint8_t levelNumberFrom(const pybind11::handle& level);
// A code 0 to 0xFF given as a number, or as text the way the sheets show it ("2F", "0x2F").
uint8_t codeFrom(const pybind11::handle& code, const char* name);

// Image.find and Image.check (query_bindings.cpp).
extern const char* const FindDoc;
extern const char* const CheckDoc;
pybind11::list findMatches(PyImage& image, const pybind11::object& tiles, const pybind11::object& objects1,
                           const pybind11::object& objects2, const pybind11::object& level);
pybind11::list checkFindings(PyImage& image, const pybind11::object& level);

void addErrors(pybind11::module_& module);
void addRooms(pybind11::module_& module);
void addImages(pybind11::module_& module);
void addPictures(pybind11::class_<PyLevel>& level, pybind11::class_<PyRoom>& room);
void addQueries(pybind11::module_& module);

// Fills the module: its exceptions, Image, Level, Room, the query results, open() and diff().
void addTolvaneBindings(pybind11::module_& module);

}  // namespace tolvane
