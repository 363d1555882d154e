#pragma once
// A replace of one code by another in one layer across levels, worked out before anything is written: the
// rooms that change, and the stretches of the image that hold their cells, each written once however many rooms
// share it. The write is one journaled write of those stretches (saveRoomExtents), so the image takes the whole
// replace or none of it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analysis/code_search.h"
#include "rom/image_file.h"

namespace tolvane {

// One room's tile bytes (256) or object bytes (512) as the replace leaves them, at the offset its table gives.
struct ReplaceExtent {
  uint32_t offset = 0;
  std::vector<uint8_t> bytes;
  uint8_t level = 0;  // the first room (in level and room order) whose data it is
  uint8_t room = 0;
};

struct ReplacePlan {
  CodeLayer layer = CodeLayer::Tiles;
  uint8_t oldCode = 0;
  uint8_t newCode = 0;
  std::vector<RoomMatch> rooms;        // every room whose cells change, sharing rooms too
  std::vector<ReplaceExtent> extents;  // what is written, each stretch once
  size_t cellsWritten = 0;             // cells of the image that change
  size_t sharingRooms = 0;             // rooms that change through data another room listed before holds
};

// The replace of oldCode by newCode in the layer of every room read whole. Writes nothing.
ReplacePlan planReplace(std::span<const std::unique_ptr<ScannedLevel>> levels, CodeLayer layer, uint8_t oldCode,
                        uint8_t newCode);

// Writes the plan's extents in one journaled write on an image open for writing (the caller's write gate opened
// it); on a refusal the extent's index goes to refused and nothing is written. A plan without extents writes
// nothing and is Done.
ImageStatus writeReplace(ImageFile& image, const ReplacePlan& plan, size_t* refused = nullptr);

// What a replace did, in one line: "replaced tile 2F with 30: 18 cells in 3 rooms changed", and how much was
// written when rooms share data.
std::string replaceSummary(const ReplacePlan& plan);
// Why the write of a plan was refused (its status, and the extent refused), after "the image was not changed: ".
std::string replaceRefusal(const ReplacePlan& plan, ImageStatus status, size_t refused);

}  // namespace tolvane
