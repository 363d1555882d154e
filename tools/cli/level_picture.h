#pragma once
// A whole level's 256 rooms on their grid as one PNG picture (4096 x 2816), as level-image writes it and
// diff-image marks it.
#include <QString>

#include <cstdint>
#include <functional>

#include "cli_options.h"
#include "graphics/views.h"
#include "rom/image_file.h"

namespace tolvane {

// Changes a room's composed view (256 x 176 pixels) before it is placed on the picture.
using RoomTouch = std::function<void(uint8_t room, uint16_t* view)>;

// Writes the picture of a level to out, composed one row of rooms at a time as the encoder asks for its rows, so
// that the whole level is never held; rooms without data stay black. The views' sheets must be built. Rooms whose
// data lies partly outside the image are drawn from what was read, with a warning naming the level as typed.
// A picture whose rooms only copy the sheets is stored with a palette; one that `touch` changes is not.
bool writeLevelPicture(const QString& out, ImageSource& image, Views& views, const LevelTables& tables,
                       const CliNumber& level, Layers layers, const RoomTouch& touch = {});

}  // namespace tolvane
