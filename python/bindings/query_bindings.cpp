// Image.find and Image.check: the matches of `tolvane-cli find --json` and the findings of `check --json`, as
// objects with the JSON's fields (and to_dict() giving the JSON object itself).
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "analysis/code_search.h"
#include "analysis/level_check.h"
#include "tolvane_bindings.h"

namespace py = pybind11;

namespace tolvane {

// A const at namespace scope is private to its source file by default. The extern declaration in
// tolvane_bindings.h is what lets other files use this one and CheckDoc, so that header must stay
// included above.
const char* const FindDoc = R"(The rooms whose cells hold a code, as `tolvane-cli find --json` lists them.

Give exactly one of tiles=, objects1=, objects2= (a code 0-0xFF, or text as the sheets show it: "2F"), and
level= (a number or a name) to search one level only. Each Match has .level, .room and .cells (the cells
0-255 that hold the code, ascending). Unsaved changes are searched as they stand.)";

const char* const CheckDoc = R"(Whether the rooms of each level (or of level=) fit together, as `tolvane-cli
check --json` lists its findings: each Finding has .level and .kind (exit-off-grid, exit-into-empty-room,
one-way-exit, unreachable, start-room-empty, shared-data), .room and .side for the exit kinds, .part and .rooms
for shared data.)";

namespace {

// A copy of the search result in plain numbers: it does not keep the level alive, and later
// changes to the cells do not show in it.
struct Match {
  int level = 0, room = 0;
  std::vector<int> cells;
};

// Owns its Finding, so it stays valid after the level it came from is gone. The Python properties
// are worked out from it on each access.
struct PyFinding {
  Finding finding;
};

// Widens the byte-sized numbers to int, as Match and the dictionaries hold them.
std::vector<int> numbers(const std::vector<uint8_t>& values) { return {values.begin(), values.end()}; }

// Gives a list in both cases, so the callers need one loop only: None asks for all levels,
// anything else is turned into a number and gives a list of one. The shared pointers keep the
// copies alive while the caller goes through them.
std::vector<std::shared_ptr<LevelCopy>> levelsAsked(PyImage& image, const py::object& level) {
  if (level.is_none()) return image.state->allLevels();
  return {image.state->level(levelNumberFrom(level))};
}

// Only warns; the callers go on with the level afterwards. Unread tables are reported alone,
// without a count of rooms. Rooms are counted only when a layer is given: find passes the layer it
// searches, while check passes none because it works on the tables and not on cells. A count of 0
// gives no warning.
void warnPassedOver(const LevelCopy& level, std::optional<CodeLayer> layer) {
  std::string name = LevelNames[level.number()];
  if (!level.tablesRead())
    warnUser("warning: the room tables of " + name + " lie outside the image; it was passed over");
  else if (int unread = layer ? level.scanned().unreadRooms(*layer) : 0)
    warnUser("warning: " + std::to_string(unread) + " rooms of " + name +
             " have data outside the image; they were passed over");
}

// The fields depend on the kind: shared data has part and rooms, the other kinds have room and,
// when it is set, side. Shared data returns early, so its kind is written out here and not looked
// up in FindingKindNames.
py::dict findingDict(const Finding& finding) {
  py::dict out;
  out["level"] = int(finding.level);
  if (finding.kind == FindingKind::SharedData) {
    out["kind"] = "shared-data";
    out["part"] = finding.tiles ? "tiles" : "objects";
    out["rooms"] = numbers(finding.rooms);
    return out;
  }
  out["room"] = int(finding.room);
  out["kind"] = FindingKindNames[int(finding.kind)];
  if (finding.side) out["side"] = ExitSideNames[int(*finding.side)];
  return out;
}

// Reads the field from the same dictionary that to_dict() gives, so the two agree. A key that the
// finding's kind does not have gives None, not an exception: room of a shared-data finding, for
// example.
py::object findingField(const PyFinding& f, const char* key) {
  py::dict fields = findingDict(f.finding);
  return fields.contains(key) ? py::object(fields[key]) : py::object(py::none());
}

}  // namespace

py::list findMatches(PyImage& image, const py::object& tiles, const py::object& objects1, const py::object& objects2,
                     const py::object& level) {
  // Pairs each layer with a pointer to its argument, so that one loop can check that exactly one
  // was given and remember which.
  const std::array<std::pair<CodeLayer, const py::object*>, 3> given = {
      {{CodeLayer::Tiles, &tiles}, {CodeLayer::Objects1, &objects1}, {CodeLayer::Objects2, &objects2}}};
  std::optional<CodeLayer> layer;
  uint8_t code = 0;
  for (const auto& [which, value] : given) {
    // Only None counts as not given, so tiles=0 is a proper search for code 0.
    if (value->is_none()) continue;
    // Checked before the code is converted, so a second argument gets this message even when its
    // own code is bad. With tiles="2F" and objects1=3 the first round stores Tiles and 0x2F, and
    // the second raises here.
    if (layer) throw py::value_error("find takes one of tiles=, objects1=, objects2=, not two");
    layer = which;
    code = codeFrom(*value, CodeLayerNames[int(which)]);
  }
  // Raised before any level is fetched, so a call without a code reads nothing from the image.
  if (!layer) throw py::value_error("find takes one of tiles=, objects1=, objects2= (the code to look for)");
  py::list matches;
  for (const std::shared_ptr<LevelCopy>& copy : levelsAsked(image, level)) {
    warnPassedOver(*copy, layer);
    // findCode takes a run of level handles; the span shows it the copy's own handle as a run of
    // one, without handing over ownership. Since these are the cells that setCell and setLayer
    // change, unsaved changes are found too.
    for (const RoomMatch& match : findCode(std::span(&copy->scannedHandle(), 1), *layer, code))
      matches.append(Match{match.level, match.room, numbers(match.cells)});
  }
  return matches;
}

py::list checkFindings(PyImage& image, const py::object& level) {
  py::list findings;
  for (const std::shared_ptr<LevelCopy>& copy : levelsAsked(image, level)) {
    warnPassedOver(*copy, std::nullopt);
    // Only the room tables and the level's number go in, so changed cells make no difference to
    // the findings. Each finding is moved into its wrapper because the loop has no further use for
    // it.
    for (Finding& finding : checkLevel(copy->tables(), copy->number())) findings.append(PyFinding{std::move(finding)});
  }
  return findings;
}

// Neither class is given a constructor, so scripts get these objects from find and check only.
// Their fields are read-only, and cells is converted to a new Python list on each access, so
// changing that list leaves the Match as it was.
void addQueries(py::module_& module) {
  py::class_<Match>(module, "Match", "A room whose cells hold the code looked for.")
      .def_readonly("level", &Match::level, "The level, 0 to 10.")
      .def_readonly("room", &Match::room, "The room, 0 to 255.")
      .def_readonly("cells", &Match::cells, "The cells (y * 16 + x) that hold the code, ascending.")
      .def("to_dict", [](const Match& m) {
        py::dict out;
        out["level"] = m.level;
        out["room"] = m.room;
        out["cells"] = m.cells;
        return out;
      }, "The match as tolvane-cli find --json prints it.")
      .def("__repr__", [](const Match& m) {
        // Shows the number of cells and not the cells themselves, of which there may be up to 256.
        return "<tolvane.Match level " + std::to_string(m.level) + " room " + roomText(uint8_t(m.room)) + ": " +
               std::to_string(m.cells.size()) + " cells>";
      });
  // room, side, part and rooms exist on every Finding, whatever its kind, and go through
  // findingField. kind has to treat shared data apart, just as findingDict does.
  py::class_<PyFinding>(module, "Finding", "Something in a level's room tables that does not fit together.")
      .def_property_readonly("level", [](const PyFinding& f) { return int(f.finding.level); })
      .def_property_readonly("kind", [](const PyFinding& f) { return std::string(f.finding.kind == FindingKind::SharedData ? "shared-data" : FindingKindNames[int(f.finding.kind)]); })
      .def_property_readonly("room", [](const PyFinding& f) { return findingField(f, "room"); },
                             "The room (None for shared data: see rooms).")
      .def_property_readonly("side", [](const PyFinding& f) { return findingField(f, "side"); },
                             "top, bottom, left or right for the exit kinds; None otherwise.")
      .def_property_readonly("part", [](const PyFinding& f) { return findingField(f, "part"); },
                             "tiles or objects, for shared data; None otherwise.")
      .def_property_readonly("rooms", [](const PyFinding& f) { return findingField(f, "rooms"); },
                             "The rooms that share their data, for shared data; None otherwise.")
      .def_property_readonly("text", [](const PyFinding& f) { return findingText(f.finding); },
                             "The finding in words, as tolvane-cli check prints it after the level's name.")
      .def("to_dict", [](const PyFinding& f) { return findingDict(f.finding); },
           "The finding as tolvane-cli check --json prints it.")
      .def("__repr__", [](const PyFinding& f) {
        return "<tolvane.Finding " + std::string(LevelNames[f.finding.level]) + ": " + findingText(f.finding) + ">";
      });
}

}  // namespace tolvane
