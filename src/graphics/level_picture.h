#pragma once
// A whole level's 256 rooms on their grid as one picture (4096 x 2816 RGB555 pixels, rows top-down), as the
// command line's level-image writes it, diff-image marks it and the level canvas shows it. It is composed one
// row of rooms at a time as its rows are asked for, so that the whole level is never held.
#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/views.h"
#include "rom/image_file.h"
#include "rom/room_data.h"

namespace tolvane {

inline constexpr int LevelPictureRoomColumns = 16, LevelPictureRoomRows = 16;
inline constexpr int LevelPictureWidth = LevelPictureRoomColumns * RoomViewWidth;
inline constexpr int LevelPictureHeight = LevelPictureRoomRows * RoomViewHeight;

// Changes a room's composed view (256 x 176 pixels) before it is placed on the picture.
using RoomTouch = std::function<void(uint8_t room, uint16_t* view)>;

class LevelPicture {
public:
  // The views' sheets must be built for the level; they and the image must outlive the picture. Rooms without
  // data stay black; rooms whose data lies partly outside the image are drawn from what was read.
  LevelPicture(ImageSource& image, Views& views, const LevelTables& tables, uint8_t level, bool showObjects1,
               bool showObjects2, RoomTouch touch = {});

  // Row y (0 .. LevelPictureHeight - 1): LevelPictureWidth pixels, valid until a row of another row of rooms is
  // asked for. Asking in order composes each row of rooms once.
  const uint16_t* row(int y);

  // How many of the rooms composed so far have data partly outside the image.
  int damagedRooms() const { return damaged_; }

  // Every colour a pixel can take: the three sheets' and the black of an empty room; empty when a touch may
  // change the views. An encoder may store the picture with a palette of these.
  std::vector<uint16_t> colours() const;

private:
  void composeBand(int roomRow);

  ImageSource& image_;
  Views& views_;
  const LevelTables& tables_;
  uint8_t level_;
  bool showObjects1_, showObjects2_;
  RoomTouch touch_;
  std::vector<uint16_t> band_;
  int bandRow_ = -1;
  int damaged_ = 0;
  RoomData data_;
};

}  // namespace tolvane
