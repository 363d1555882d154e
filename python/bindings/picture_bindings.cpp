// Level.picture() and Room.picture(): PNG bytes drawn as tolvane-cli's level-image and room-image draw them, from
// the cells as they stand (unsaved changes included), with the level's sheets built from the image.
#include <pybind11/pybind11.h>

#include <memory>

#include "graphics/level_picture.h"
#include "graphics/png_encoding.h"
#include "tolvane_bindings.h"

namespace py = pybind11;

namespace tolvane {

namespace {

constexpr const char* LevelPictureDoc = R"(The whole level (4096 x 2816 pixels) as PNG bytes, as `tolvane-cli
level-image` draws it: rooms without data black; objects1=False or objects2=False leave that layer out.)";
constexpr const char* RoomPictureDoc = R"(The room (256 x 176 pixels) as PNG bytes, as `tolvane-cli room-image`
draws it; objects1=False or objects2=False leave that layer out.)";

// The image's bytes with the level's changes, and the level's sheets built from them.
struct PictureSource {
  std::vector<uint8_t> bytes;
  // Held by pointer, so moving a PictureSource moves only the pointer and not the Views
  // themselves.
  std::unique_ptr<Views> views = std::make_unique<Views>();
};

// Works on a fresh set of image bytes with the level's held cells put in, so drawing leaves the
// level itself as it was. When the image cannot be read the script gets ImageError;
// raiseModuleError does not return, so the bytes are there on the next line.
PictureSource pictureSource(const LevelCopy& level) {
  std::optional<std::vector<uint8_t>> bytes = level.imageWithChanges();
  if (!bytes) raiseModuleError({ModuleFailure::Image, "cannot read image '" + level.imagePath() + "'"});
  PictureSource source{std::move(*bytes)};
  // This MemoryImage lives only for the rebuild; levelPicture makes another over the same bytes
  // for its own drawing.
  MemoryImage image(source.bytes);
  rebuildSheets(*source.views, image, level.record(), level.number(), SheetSources{true, true, true});
  return source;
}

// A failed encoding becomes Python's RuntimeError, not a tolvane.Error. The bytes object copies
// the data, so the vector may go away afterwards.
py::bytes pngBytes(const std::optional<std::vector<uint8_t>>& png) {
  if (!png) throw std::runtime_error("the picture could not be encoded");
  return py::bytes(reinterpret_cast<const char*>(png->data()), png->size());
}

// copy() comes first: it reads the level if needed and raises ImageError when the room tables lie
// outside the image, so the tables used below were read.
py::bytes levelPicture(PyLevel& level, bool objects1, bool objects2) {
  LevelCopy& copy = level.copy();
  PictureSource source = pictureSource(copy);
  MemoryImage image(source.bytes);
  LevelPicture picture(image, *source.views, copy.tables(), copy.number(), objects1, objects2);
  std::vector<uint16_t> colours = picture.colours();
  // The encoder gets its rows through the callback by number, so picture and the source behind it
  // must stay alive until the call returns.
  py::bytes png = pngBytes(encodeRgb555Png(LevelPictureWidth, LevelPictureHeight,
                                           [&](int y) { return picture.row(y); }, colours));
  // The warning does not stop the picture from being returned, unless the script's filters turn
  // warnings into errors: then warnUser throws and the finished PNG is dropped.
  if (int damaged = picture.damagedRooms())
    warnUser("warning: " + std::to_string(damaged) + " rooms of " + LevelNames[copy.number()] +
             " have data outside the image; they are drawn from what was read");
  return png;
}

// A room without data raises ValueError here, while the level picture just leaves such a room
// black. The cells drawn come straight from the held level; the image bytes serve for the sheets.
py::bytes roomPicture(PyRoom& room, bool objects1, bool objects2) {
  if (std::optional<std::string> why = room.level->withoutData(room.number)) throw py::value_error(*why);
  PictureSource source = pictureSource(*room.level);
  drawRoomView(*source.views, room.level->cells(room.number), objects1, objects2);
  const auto& pixels = source.views->roomView;
  // The pixels lie row after row in one block, so row y starts at y * RoomViewWidth: at 256 pixels
  // across, row 2 starts at pixel 512.
  return pngBytes(encodeRgb555Png(RoomViewWidth, RoomViewHeight,
                                  [&](int y) { return pixels.data() + size_t(y) * RoomViewWidth; }));
}

}  // namespace

// Takes the two classes already registered by addRooms and only adds a method to each.
void addPictures(py::class_<PyLevel>& level, py::class_<PyRoom>& room) {
  level.def("picture", &levelPicture, py::arg("objects1") = true, py::arg("objects2") = true, LevelPictureDoc);
  room.def("picture", &roomPicture, py::arg("objects1") = true, py::arg("objects2") = true, RoomPictureDoc);
}

}  // namespace tolvane
