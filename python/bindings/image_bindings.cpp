// tolvane.open, tolvane.Image and tolvane.diff: an image opened for reading or, with its claim, for writing.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "analysis/image_diff.h"
#include "rom/file_handle.h"
#include "rom/level_names.h"
#include "tolvane_bindings.h"

namespace py = pybind11;

namespace tolvane {

namespace {

// The exceptions named here match the failures that ImageState::open and imageUnreadable report,
// so a new kind of failure there needs a word in this text too.
constexpr const char* OpenDoc = R"(Opens the image at path and gives an Image (also usable in a with block).

With write=True the image is claimed as an editor claims it, so that no editor opens it meanwhile, and save()
writes the changes. Raises ImageError (missing, not a regular file, not an image), ImageHeldError (an editor
has it open) or JournalPendingError (a change of it did not finish).)";

constexpr const char* SaveDoc = R"(Writes every change made to the image's rooms in one journaled write, after
making its backup (IMAGE.bak), as tolvane-cli's writers do: a process killed meanwhile leaves the old image or
the new one. Raises ReadOnlyError on an image opened without write=True, WriteError when the image refused.)";

// The keys in this text are the ones differences and roomChanges put into their dicts by hand; a
// key renamed in one place has to be renamed in the other, and in the scripts that read it.
constexpr const char* DiffDoc = R"(What differs between two images (paths or Images, an Image with its unsaved
changes), as `tolvane-cli diff --json` prints it: {"length": [old, new], "levels": [{"level", "rooms": [{"room",
"tiles", "objects1", "objects2"}], "exits", "locations"}], "other": [{"offset", "length"}]}.)";

// Python's own os.fspath does the conversion, so a str and a pathlib.Path both work, while an
// object that is no path, such as a number, raises TypeError there.
std::string pathFrom(const py::handle& path) {
  return py::str(py::module_::import("os").attr("fspath")(path)).cast<std::string>();
}

// ImageState::open fills in error only when it gives back null. A journal beside the image does
// not stop a reader, who gets a warning instead; with write, open has already refused such an
// image, so the warning concerns read-only opens.
PyImage openImage(const py::handle& path, bool write) {
  ModuleError error;
  std::string file = pathFrom(path);
  std::shared_ptr<ImageState> state = ImageState::open(file, write, error);
  if (!state) raiseModuleError(error);
  if (std::string warning = state->journalWarning(); !warning.empty()) warnUser("warning: " + warning);
  return PyImage{state};
}

// The tuple is indexed by level number, so levels[3] and level(3) name the same level.
py::tuple levelsOf(const PyImage& image) {
  py::tuple levels(LevelCount);
  for (int number = 0; number < LevelCount; ++number) levels[number] = py::cast(PyLevel{image.state, uint8_t(number), {}});
  return levels;
}

// An empty result covers both a finished write and having nothing to write, so calling save()
// twice in a row raises nothing the second time.
void save(PyImage& image) {
  if (std::optional<ModuleError> failure = image.state->save()) raiseModuleError(*failure);
}

// An Image gives the file's present bytes with its unsaved changes laid over them, and a path
// gives the file as stored. A closed Image still works here, because bytesWithChanges does not
// need the claim.
std::vector<uint8_t> bytesOf(const py::handle& image) {
  if (py::isinstance<PyImage>(image)) {
    const PyImage& held = image.cast<const PyImage&>();
    if (auto bytes = held.state->bytesWithChanges()) return *bytes;
    raiseModuleError({ModuleFailure::Image, "cannot read '" + held.state->path() + "'"});
  }
  std::string path = pathFrom(image);
  // Checked before the file is opened, so that a missing, irregular or short file gets its own
  // message and not the general one below.
  if (std::optional<ModuleError> unreadable = imageUnreadable(path)) raiseModuleError(*unreadable);
  std::optional<FileHandle> file = FileHandle::open(moduleFiles(), path, FileMode::Read);
  std::optional<FileIdentity> identity = file ? file->identity() : std::nullopt;
  std::vector<uint8_t> bytes(identity ? size_t(identity->length) : 0);
  // A file without an identity leaves bytes empty and is refused by the first test, before file is
  // used. A read that returns fewer bytes than the length taken just before counts as a failure,
  // so a half-filled buffer is never compared.
  if (!identity || file->readAt(0, bytes) != long(bytes.size()))
    raiseModuleError({ModuleFailure::Image, "cannot read '" + path + "'"});
  return bytes;
}

py::dict roomChanges(const RoomChanges& room) {
  py::dict out;
  out["room"] = int(room.room);
  out["tiles"] = std::vector<int>(room.tiles.begin(), room.tiles.end());
  out["objects1"] = std::vector<int>(room.objects1.begin(), room.objects1.end());
  out["objects2"] = std::vector<int>(room.objects2.begin(), room.objects2.end());
  return out;
}

// The first argument is the old side and the second the new one: diff(path, image) on the same
// file shows what save() would change. Both are read whole before the comparison starts.
py::dict differences(const py::handle& a, const py::handle& b) {
  std::vector<uint8_t> old = bytesOf(a), now = bytesOf(b);
  ImageComparison comparison = compareImages(old, now);
  py::dict out;
  out["length"] = std::vector<uint64_t>{comparison.oldLength, comparison.newLength};
  py::list levels;
  for (const LevelChanges& level : comparison.levels) {
    // A new dict for each level, because append keeps a reference: one dict reused across the loop
    // would make every element of the list show the last level.
    py::dict entry;
    entry["level"] = int(level.level);
    py::list rooms;
    for (const RoomChanges& room : level.rooms) rooms.append(roomChanges(room));
    entry["rooms"] = rooms;
    entry["exits"] = std::vector<int>(level.exits.begin(), level.exits.end());
    entry["locations"] = std::vector<int>(level.locations.begin(), level.locations.end());
    levels.append(entry);
  }
  out["levels"] = levels;
  py::list other;
  for (const ByteRange& range : comparison.other) {
    py::dict entry;
    entry["offset"] = range.offset;
    entry["length"] = range.length;
    other.append(entry);
  }
  out["other"] = other;
  return out;
}

}  // namespace

// A str is looked up as a name and raises ValueError when unknown, another type than int raises
// TypeError, and a number out of range raises IndexError. Negative numbers do not count from the
// end as in a Python list: -1 is refused.
uint8_t levelNumberFrom(const py::handle& level) {
  if (py::isinstance<py::str>(level)) {
    std::string name = level.cast<std::string>();
    if (std::optional<int> number = levelFromName(name)) return uint8_t(*number);
    throw py::value_error("a level is a number from 0 to 10 or a name: world, caves, level1 to level8, final (in any "
                          "case), not '" + name + "'");
  }
  if (!py::isinstance<py::int_>(level)) throw py::type_error("a level is a number from 0 to 10 or a name");
  long number = level.cast<long>();
  // The range is checked while the number is still a long; narrowed first, 256 would turn into
  // level 0 and pass.
  if (number < 0 || number >= LevelCount) throw py::index_error("level " + std::to_string(number) + " is not 0 to 10");
  return uint8_t(number);
}

// Copies of a PyImage share one ImageState, so the object that __enter__ returns and the one
// open() gave see the same changes and are closed together. __exit__ closes without saving, so a
// with block has to call save() itself before it ends, and it returns false so that an exception
// raised inside the block goes on to the caller.
void addImages(py::module_& module) {
  py::class_<PyImage>(module, "Image", "A cartridge image opened with tolvane.open().")
      .def_property_readonly("path", [](const PyImage& i) { return i.state->path(); }, "The path it was opened by.")
      .def_property_readonly("writable", [](const PyImage& i) { return i.state->writable(); },
                             "Whether it was opened with write=True (and is not closed): save() writes.")
      .def_property_readonly("changed", [](const PyImage& i) { return i.state->changed(); },
                             "Whether rooms were changed since it was opened or last saved.")
      .def_property_readonly("levels", &levelsOf, "The 11 levels: World Map, Caves, Level 1 .. Level 8, Final.")
      .def(
          "level", [](const PyImage& i, const py::handle& x) { return PyLevel{i.state, levelNumberFrom(x), {}}; },
          py::arg("level"),
          "Level 0 to 10, or by the name tolvane-cli takes: world, caves, level1 .. level8, final. IndexError "
          "for a number outside 0 to 10, ValueError for another name.")
      .def("find", &findMatches, py::kw_only(), py::arg("tiles") = py::none(), py::arg("objects1") = py::none(),
           py::arg("objects2") = py::none(), py::arg("level") = py::none(), FindDoc)
      .def("check", &checkFindings, py::kw_only(), py::arg("level") = py::none(), CheckDoc)
      .def("save", &save, SaveDoc)
      .def("close", [](PyImage& i) { i.state->close(); },
           "Gives up the claim; unsaved changes are dropped from what save() can write.")
      .def("__enter__", [](PyImage& i) { return i; })
      .def("__exit__", [](PyImage& i, const py::args&) { i.state->close(); return false; })
      .def("__repr__", [](const PyImage& i) {
        // The words for writing go away after close(), since writable() asks whether the claim is
        // still held.
        return "<tolvane.Image '" + i.state->path() + "'" + (i.state->writable() ? " for writing>" : ">");
      });
  // Without write no claim is taken, so an image can be read while an editor has it open.
  module.def("open", &openImage, py::arg("path"), py::arg("write") = false, OpenDoc);
  module.def("diff", &differences, py::arg("a"), py::arg("b"), DiffDoc);
}

// pybind11 writes the type names of a signature at the moment a function is defined, so the order
// of these calls can change what help() shows.
void addTolvaneBindings(py::module_& module) {
  module.doc() = "Tolvane cartridge images: levels, rooms and their cells, the level-wide queries of tolvane-cli "
                 "(find, check, diff), pictures as PNG bytes, and saving through the journal with a backup.";
  addErrors(module);
  addRooms(module);
  addImages(module);
  addQueries(module);
  // The editor a script runs in, set by the editor's Scripts menu for each run (tolvane.Editor).
  module.attr("editor") = py::none();
}

}  // namespace tolvane
