/*
 * Composes a level's rooms into a buffer one row of rooms high and hands out pixel rows from it. A
 * request outside the buffered band makes composeBand read, draw and place the 16 rooms of another
 * one, so a pointer from row refers to storage that the next band overwrites. Drawing also reuses
 * the caller's views and a single room's data.
 */
#include "level_picture.h"

#include <algorithm>

#include "graphics/level_grid.h"

namespace tolvane {

LevelPicture::LevelPicture(ImageSource& image, Views& views, const LevelTables& tables, uint8_t level,
                           bool showObjects1, bool showObjects2, RoomTouch touch)
    : image_(image), views_(views), tables_(tables), level_(level), showObjects1_(showObjects1),
      showObjects2_(showObjects2), touch_(std::move(touch)), band_(size_t(LevelPictureWidth) * RoomViewHeight) {}

void LevelPicture::composeBand(int roomRow) {
  std::fill(band_.begin(), band_.end(), uint16_t(0));  // empty rooms stay black
  for (int room = roomRow * LevelPictureRoomColumns; room < (roomRow + 1) * LevelPictureRoomColumns; ++room) {
    if (isEmptyRoom(tables_, level_, uint8_t(room))) continue;
    if (!readRoomAsFarAsHeld(image_, tables_, uint8_t(room), data_)) ++damaged_;
    drawRoomView(views_, data_, showObjects1_, showObjects2_);
    if (touch_) touch_(uint8_t(room), views_.roomView.data());
    uint16_t* corner = &band_[(room % LevelPictureRoomColumns) * RoomViewWidth];
    for (int y = 0; y < RoomViewHeight; ++y)
      std::copy_n(&views_.roomView[y * RoomViewWidth], RoomViewWidth, corner + size_t(y) * LevelPictureWidth);
  }
  bandRow_ = roomRow;
}

const uint16_t* LevelPicture::row(int y) {
  if (y / RoomViewHeight != bandRow_) composeBand(y / RoomViewHeight);
  return &band_[size_t(y % RoomViewHeight) * LevelPictureWidth];
}

std::vector<uint16_t> LevelPicture::colours() const {
  // Every pixel is a copy out of the three sheets, or the black of an empty room.
  std::vector<uint16_t> colours;
  // A touch may write colours that no sheet holds, so no complete list can be given.
  if (touch_) return colours;
  colours.assign(views_.tileSheet.begin(), views_.tileSheet.end());
  colours.insert(colours.end(), views_.objectSheet1.begin(), views_.objectSheet1.end());
  colours.insert(colours.end(), views_.objectSheet2.begin(), views_.objectSheet2.end());
  colours.push_back(0);
  return colours;
}

}  // namespace tolvane
