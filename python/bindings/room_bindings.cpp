// tolvane.Level and tolvane.Room: a level's rooms and a room's cells, exits and shared data.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "analysis/code_search.h"
#include "tolvane_bindings.h"

namespace py = pybind11;

namespace tolvane {

// Reads the level on the first call and keeps it in held for later ones. The editor's copy has no
// image, so its held must be set beforehand or the first line would follow a null pointer. The
// tables are checked on every call: held stays set after a failure, so a damaged level raises
// ImageError again each time.
LevelCopy& PyLevel::copy() {
  if (!held) held = image->level(number);
  if (!held->tablesRead())
    raiseModuleError({ModuleFailure::Image, "the room tables of " + std::string(LevelNames[number]) +
                                                " lie outside the image '" + held->imagePath() + "'"});
  return *held;
}

namespace {

constexpr const char* RoomSetDoc = R"(Sets the codes given of cell (x, y), x and y from 0 to 15.

Rooms that share this room's data change with it. Raises ValueError for a room without data of its own, a
cell outside the grid or a code outside 0-0xFF.)";

// The range is checked on the wide number, before narrowing: as a byte, 256 would turn into room
// 0. Negative numbers do not count from the end as in a Python list; -1 raises IndexError.
uint8_t roomNumberFrom(const py::handle& room) {
  if (!py::isinstance<py::int_>(room)) throw py::type_error("a room is a number from 0 to 255");
  long number = room.cast<long>();
  if (number < 0 || number > 255) throw py::index_error("room " + std::to_string(number) + " is not 0 to 255");
  return uint8_t(number);
}

// The room's cells as they can be changed: raises ValueError when it has no data of its own.
LevelCopy& changeable(PyRoom& room) {
  if (std::optional<std::string> why = room.level->withoutData(room.number)) throw py::value_error(*why);
  return *room.level;
}

// Reading goes through changeable too, so asking a room without data for its tiles raises
// ValueError. The result is a snapshot: to change a layer, a script must assign all of it back or
// use set().
py::bytes layerBytes(PyRoom& room, CodeLayer layer) {
  LevelCopy& level = changeable(room);
  std::string bytes(256, '\0');
  const RoomData& cells = level.cells(room.number);
  // Cells run row by row: cell 53 is 3 * 16 + 5, so x is 5 and y is 3.
  for (int cell = 0; cell < 256; ++cell) bytes[cell] = char(cellCode(cells.cells[cell], layer));
  return py::bytes(bytes);
}

// Text is refused by name because a Python str is a sequence as well and would otherwise pass the
// second test. The items go through codeFrom one by one, so a list may mix numbers and text such
// as "2F".
std::array<uint8_t, 256> codesFrom(const py::handle& value, CodeLayer layer) {
  std::array<uint8_t, 256> codes{};
  std::string name = CodeLayerNames[int(layer)];
  if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value))
    throw py::type_error(name + " takes 256 codes (bytes, or a sequence of numbers)");
  py::sequence sequence = py::reinterpret_borrow<py::sequence>(value);
  // There is no padding or cutting: 255 or 257 codes raise ValueError.
  if (sequence.size() != 256)
    throw py::value_error(name + " takes exactly 256 codes, not " + std::to_string(sequence.size()));
  for (size_t cell = 0; cell < 256; ++cell) codes[cell] = codeFrom(sequence[cell], name.c_str());
  return codes;
}

// All codes are converted before the level is touched, so a bad code at position 200 leaves the
// room and those sharing its data unchanged.
void setLayer(PyRoom& room, CodeLayer layer, const py::handle& value) {
  LevelCopy& level = changeable(room);
  std::array<uint8_t, 256> codes = codesFrom(value, layer);
  level.setLayer(room.number, layer, codes);
}

// None means "leave this code as it is" and is kept apart from 0, which is a code like the others.
std::optional<uint8_t> optionalCode(const py::object& code, const char* name) {
  if (code.is_none()) return std::nullopt;
  return codeFrom(code, name);
}

// Both coordinates are checked on their own, since the cell number alone would not show the
// mistake: (16, 0) would give cell 16, which is (0, 1).
void setCell(PyRoom& room, int x, int y, const py::object& tile, const py::object& object1, const py::object& object2) {
  if (x < 0 || x > 15 || y < 0 || y > 15)
    throw py::value_error("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the 16 x 16 grid");
  // The three codes are converted before changeable(room).setCell runs, so one bad code means that
  // none of the three is set.
  std::optional<uint8_t> t = optionalCode(tile, "tile"), o1 = optionalCode(object1, "object1"),
                         o2 = optionalCode(object2, "object2");
  changeable(room).setCell(room.number, uint8_t(y * 16 + x), t, o1, o2);
}

// Tests one bit of the room's exit byte: with 0x09, bits 8 and 1 are set, so the room has exits at
// the top and on the right.
bool exitBit(const PyRoom& room, uint8_t bit) { return room.level->tables().exits[room.number] & bit; }

std::string roomRepr(const PyRoom& room) {
  return "<tolvane.Room " + roomText(room.number) + " of " + LevelNames[room.level->number()] + ">";
}

// Each access builds a new tuple, but its rooms share one LevelCopy, so a change made through one
// shows in the others. The rooms hold that copy themselves and stay usable after the Level object
// is gone.
py::tuple roomsOf(PyLevel& level) {
  // copy() is called first for its effect: it fills held or raises. The comma then passes on held,
  // the shared pointer that the rooms need.
  std::shared_ptr<LevelCopy> copy = (level.copy(), level.held);
  py::tuple rooms(256);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int room = 0; room < 256; ++room) rooms[room] = py::cast(PyRoom{copy, uint8_t(room)});
  return rooms;
}

// number, name and the repr use only the stored number, so they work without reading the level.
// rooms, room() and changed_rooms call copy() and may raise ImageError.
void addLevel(py::class_<PyLevel>& level) {
  level.def_property_readonly("number", [](const PyLevel& l) { return int(l.number); }, "The level, 0 to 10.")
      .def_property_readonly("name", [](const PyLevel& l) { return std::string(LevelNames[l.number]); },
                             "The level's name as the Level menu shows it: World Map, Caves, Level 1 .. Level 8, Final.")
      .def_property_readonly("rooms", &roomsOf, "The level's 256 rooms, in order (room r at row r >> 4, column r & 15).")
      .def(
          "room",
          [](PyLevel& l, const py::handle& number) {
            // The number is checked before the level is read, so a wrong one raises without
            // touching the image.
            uint8_t room = roomNumberFrom(number);
            l.copy();
            return PyRoom{l.held, room};
          },
          py::arg("number"), "Room 0 to 255 (0x73 is row 7, column 3); IndexError outside them.")
      .def_property_readonly(
          "changed_rooms", [](PyLevel& l) { return l.copy().changedRooms(); },
          "The numbers of the rooms whose cells were changed and not saved yet.")
      .def("__repr__", [](const PyLevel& l) { return "<tolvane.Level " + std::to_string(l.number) + " " + LevelNames[l.number] + ">"; });
}

// The three layers share layerBytes and setLayer and differ only in the CodeLayer passed. Two Room
// objects are equal when they hold the same LevelCopy and the same number, so rooms fetched
// separately from one Level compare equal, while the same room from two separate copies does not.
void addRoom(py::class_<PyRoom>& room) {
  room.def_property_readonly("number", [](const PyRoom& r) { return int(r.number); }, "The room, 0 to 255.")
      .def_property_readonly("level", [](const PyRoom& r) { return int(r.level->number()); }, "The room's level, 0 to 10.")
      .def_property_readonly("empty", [](const PyRoom& r) { return r.level->empty(r.number); },
                             "Whether the room has no data, as Room Selection draws it (black): on the Caves its "
                             "object pointer, on every other level its tile pointer.")
      .def_property_readonly("exits", [](const PyRoom& r) { return int(r.level->tables().exits[r.number]); },
                             "The exit byte: bit 3 top, bit 2 bottom, bit 1 left, bit 0 right.")
      .def_property_readonly("exit_top", [](const PyRoom& r) { return exitBit(r, 8); })
      .def_property_readonly("exit_bottom", [](const PyRoom& r) { return exitBit(r, 4); })
      .def_property_readonly("exit_left", [](const PyRoom& r) { return exitBit(r, 2); })
      .def_property_readonly("exit_right", [](const PyRoom& r) { return exitBit(r, 1); })
      .def_property(
          "tiles", [](PyRoom& r) { return layerBytes(r, CodeLayer::Tiles); },
          [](PyRoom& r, const py::handle& v) { setLayer(r, CodeLayer::Tiles, v); },
          "The 256 tile codes, row by row (cell y * 16 + x); assign exactly 256 codes to change them all.")
      .def_property(
          "objects1", [](PyRoom& r) { return layerBytes(r, CodeLayer::Objects1); },
          [](PyRoom& r, const py::handle& v) { setLayer(r, CodeLayer::Objects1, v); },
          "The 256 codes of object set 1 (0xFF: none), row by row; assignable as tiles is.")
      .def_property(
          "objects2", [](PyRoom& r) { return layerBytes(r, CodeLayer::Objects2); },
          [](PyRoom& r, const py::handle& v) { setLayer(r, CodeLayer::Objects2, v); },
          "The 256 codes of object set 2 (0xFF: none), row by row; assignable as tiles is.")
      .def("set", &setCell, py::arg("x"), py::arg("y"), py::kw_only(), py::arg("tile") = py::none(),
           py::arg("object1") = py::none(), py::arg("object2") = py::none(), RoomSetDoc)
      .def_property_readonly(
          "shares",
          [](const PyRoom& r) {
            // The rooms found get this room's own LevelCopy, so they compare equal to those from
            // Level.rooms. They are collected in a list first because their number is not known
            // beforehand.
            py::list rooms;
            for (uint8_t other : r.level->shares(r.number)) rooms.append(PyRoom{r.level, other});
            return py::tuple(rooms);
          },
          "The other rooms of the level whose tile or object data is this room's own: their cells change with it.")
      .def("__repr__", &roomRepr)
      .def("__eq__", [](const PyRoom& a, const PyRoom& b) { return a.level == b.level && a.number == b.number; });
}

}  // namespace

// Takes a number or text, so 47 and "2F" give the same code. Text that does not parse and numbers
// out of range both fall through to the ValueError at the end, while other types raise TypeError.
// name is the argument's name as the message shows it.
uint8_t codeFrom(const py::handle& code, const char* name) {
  long value = -1;
  if (py::isinstance<py::str>(code)) {
    if (std::optional<uint8_t> parsed = parseCodeText(code.cast<std::string>())) return *parsed;
  } else if (py::isinstance<py::int_>(code)) {
    value = code.cast<long>();
    if (value >= 0 && value <= 0xFF) return uint8_t(value);
  } else {
    throw py::type_error(std::string(name) + " must be a code from 0 to 0xFF");
  }
  // repr keeps the quotes around text, so the message tells the text '300' from the number 300.
  throw py::value_error(std::string(name) + " must be a code from 00 to FF, not " + py::repr(code).cast<std::string>());
}

// Both classes are registered before methods are added to either, because pybind11 writes a
// method's signature when it is defined and can name only types it already knows. Level's methods
// return Room objects.
void addRooms(py::module_& module) {
  py::class_<PyLevel> level(module, "Level", "One of the image's 11 levels: its 256 rooms on a 16 x 16 grid.");
  py::class_<PyRoom> room(module, "Room", "A room of a level: 16 x 16 cells, each a tile and two objects.");
  addLevel(level);
  addRoom(room);
  addPictures(level, room);
}

}  // namespace tolvane
