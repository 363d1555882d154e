#pragma once
// A whole level's picture (graphics/level_picture.h) written as one PNG file, as level-image writes it and
// diff-image marks it.
#include <QString>

#include "cli_options.h"
#include "graphics/level_picture.h"

namespace tolvane {

// Writes the picture of a level to out, with a warning naming the level when some rooms' data lies
// partly outside the image. A picture whose rooms only copy the sheets is stored with a palette; one that
// `touch` changes is not. `inputs` are the verb's, which out may not be (writeWholeFile).
bool writeLevelPicture(const QString& out, const QStringList& inputs, ImageSource& image, Views& views,
                       const LevelTables& tables, const CliNumber& level, Layers layers, const RoomTouch& touch = {});

}  // namespace tolvane
