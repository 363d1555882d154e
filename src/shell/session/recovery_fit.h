#pragma once
// How a recovery record fits the image it was made on: the image's bytes under each part of what the record's
// saves would write, and at the next start which of its rooms are still as they were.
#include <optional>
#include <string>
#include <vector>

#include "shell/editor.h"
#include "shell/session/recovery_record.h"

namespace tolvane {

inline constexpr const char* AlreadySaved = "saved";

// The image's bytes under each part of what the record's saves would write, as far as the image holds them: the
// room's tiles and objects, the level's two tables, then each other room's, each part present when the record
// holds it. Nothing when the image cannot be read.
using ImageParts = std::vector<std::vector<uint8_t>>;
std::optional<ImageParts> partsUnder(FileSystem& files, const std::string& imagePath, const LevelRecord& level,
                                     const LevelTables& tables, const RecoveryRecord& record);
// The parts one after the other, as a record holds them.
std::vector<uint8_t> joined(const ImageParts& parts);

// How a record fits the image now. `why` says, in words that end a sentence, why none of it is offered;
// AlreadySaved when the image holds all its changes already (saved, and stopped before the record was removed);
// empty when `fitting` is offered: the record without the rooms whose bytes in the image changed since, of which
// `aside` names those whose cells the image does not hold (the others were saved).
struct Fit {
  std::string why;
  RecoveryRecord fitting;
  std::vector<uint8_t> aside;
};

// The record read at a start, against the editor's image as it is now.
Fit fitOf(Editor& editor, const RecoveryRecord& record);

}  // namespace tolvane
