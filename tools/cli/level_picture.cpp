/*
 * Renders a level by letting the PNG writer pull pixel rows from a buffer one room high. The first
 * row of each band makes composeBand draw its 16 rooms through views.roomView and copy them in;
 * the rows after it only point into that buffer. Rows must therefore be asked for from the top
 * down.
 */
#include "level_picture.h"

#include <algorithm>
#include <vector>

#include "graphics/level_grid.h"

namespace tolvane {

namespace {

constexpr int RoomColumns = 16, RoomRows = 16;
constexpr int LevelWidth = RoomColumns * RoomViewWidth, LevelHeight = RoomRows * RoomViewHeight;

}  // namespace

bool writeLevelPicture(const QString& out, ImageSource& image, Views& views, const LevelTables& tables,
                       const CliNumber& level, Layers layers, const RoomTouch& touch) {
  uint8_t levelNumber = uint8_t(level.value);
  std::vector<uint16_t> band(size_t(LevelWidth) * RoomViewHeight);
  int damaged = 0;
  RoomData data;
  auto composeBand = [&](int roomRow) {
    std::fill(band.begin(), band.end(), uint16_t(0));  // empty rooms stay black
    for (int room = roomRow * RoomColumns; room < (roomRow + 1) * RoomColumns; ++room) {
      if (isEmptyRoom(tables, levelNumber, uint8_t(room))) continue;
      if (!readRoomAsFarAsHeld(image, tables, uint8_t(room), data)) ++damaged;
      drawRoomView(views, data, layers.objects1, layers.objects2);
      if (touch) touch(uint8_t(room), views.roomView.data());
      // The low four bits of the room are its column: room 0x73 starts at pixel 3 * 256 = 768 of
      // band 7.
      uint16_t* corner = &band[(room & 15) * RoomViewWidth];
      for (int y = 0; y < RoomViewHeight; ++y)
        std::copy_n(&views.roomView[y * RoomViewWidth], RoomViewWidth, corner + size_t(y) * LevelWidth);
    }
  };
  // Every pixel is a copy out of the three sheets, or the black of an empty room.
  std::vector<uint16_t> colours;
  if (!touch) {
    colours.assign(views.tileSheet.begin(), views.tileSheet.end());
    colours.insert(colours.end(), views.objectSheet1.begin(), views.objectSheet1.end());
    colours.insert(colours.end(), views.objectSheet2.begin(), views.objectSheet2.end());
    colours.push_back(0);
  }
  auto row = [&](int y) {
    // Row 176 replaces band 0 with band 1, so a returned pointer holds only until the next band is
    // composed.
    if (y % RoomViewHeight == 0) composeBand(y / RoomViewHeight);
    return &band[size_t(y % RoomViewHeight) * LevelWidth];
  };
  bool written = writeRgb555Png(out, LevelWidth, LevelHeight, row, colours);
  // The count grows while the writer asks for rows, so it is complete only here.
  if (damaged) warnDamagedRooms(damaged, level.typed);
  return written;
}

}  // namespace tolvane
