#pragma once
// Where a code is used: every room with data whose cells hold a tile or object code, across levels.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/level_scan.h"

namespace tolvane {

// The layer named "tiles", "objects1" or "objects2"; nothing for another name.
std::optional<CodeLayer> codeLayerNamed(std::string_view name);

// A code typed as the sheets show it: one or two hexadecimal digits, with or without 0x ("2F", "0x2F").
std::optional<uint8_t> parseCodeText(std::string_view text);
// "tile 2F", "object 1 code 2F", "object 2 code 2F", as the editor's status bar names what it paints.
std::string codeText(CodeLayer layer, uint8_t code);
// "1 cell", "3 cells".
std::string countText(size_t count, const char* noun);

// A room whose cells hold the code: the cells (0..255, ascending) that do.
struct RoomMatch {
  uint8_t level = 0;
  uint8_t room = 0;
  std::vector<uint8_t> cells;
};

// The cells of one room that hold code in the layer, ascending.
std::vector<uint8_t> cellsHolding(const RoomData& room, CodeLayer layer, uint8_t code);

// Every room with data, in the order of the levels given and then by room, whose cells read from the image hold
// code in the layer. Rooms whose bytes of that layer were not read whole are passed over (unreadRooms counts them).
std::vector<RoomMatch> findCode(std::span<const std::unique_ptr<ScannedLevel>> levels, CodeLayer layer,
                                uint8_t code);

// How many cells the matches hold in all.
size_t cellCount(std::span<const RoomMatch> matches);

}  // namespace tolvane
