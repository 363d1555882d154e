/*
 * Joins the level drawing to the PNG writer, which asks for the picture one row at a time through
 * a callback.
 */
#include "level_picture.h"

namespace tolvane {

bool writeLevelPicture(const QString& out, const QStringList& inputs, ImageSource& image, Views& views,
                       const LevelTables& tables, const CliNumber& level, Layers layers, const RoomTouch& touch) {
  LevelPicture picture(image, views, tables, uint8_t(level.value), layers.objects1, layers.objects2, touch);
  std::vector<uint16_t> colours = picture.colours();
  bool written = writeRgb555Png(out, LevelPictureWidth, LevelPictureHeight,
                                [&](int y) { return picture.row(y); }, inputs, colours);
  // Asked after the write, whose callback draws the rows; damage only warns and leaves the result
  // unchanged.
  if (picture.damagedRooms()) warnDamagedRooms(picture.damagedRooms(), level.value);
  return written;
}

}  // namespace tolvane
