/*
 * Finds the cells that hold a given code, room by room over scanned levels, and turns layer names
 * and codes from text and back. findCode skips rooms whose layer was not read, asks cellsHolding
 * for the rest and keeps those with a hit; cellCount then adds up the hits.
 */
#include "analysis/code_search.h"

namespace tolvane {

std::optional<CodeLayer> codeLayerNamed(std::string_view name) {
  for (size_t which = 0; which < CodeLayerNames.size(); ++which)
    if (name == CodeLayerNames[which]) return CodeLayer(which);
  return std::nullopt;
}

std::optional<uint8_t> parseCodeText(std::string_view text) {
  // Only text longer than two characters loses its prefix, so "0x" alone stays whole and fails at
  // the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty() || text.size() > 2) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    char lower = char(c | 0x20);
    // Digits are tested on c itself, because setting bit 0x20 would turn some control characters
    // into digits. "2F" gives 2 * 16 + 15 = 47.
    int digit = c >= '0' && c <= '9' ? c - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + unsigned(digit);
  }
  return uint8_t(value);
}

std::string codeText(CodeLayer layer, uint8_t code) {
  std::string hex = roomText(code).substr(2);
  if (layer == CodeLayer::Tiles) return "tile " + hex;
  return std::string(layer == CodeLayer::Objects1 ? "object 1" : "object 2") + " code " + hex;
}

std::string countText(size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::vector<uint8_t> cellsHolding(const RoomData& room, CodeLayer layer, uint8_t code) {
  std::vector<uint8_t> cells;
  cells.reserve(256);  // one allocation a room, however many of its cells hold the code
  // The counter is an int because a uint8_t would wrap after 255 and never end the loop.
  for (int cell = 0; cell < 256; ++cell)
    if (cellCode(room.cells[cell], layer) == code) cells.push_back(uint8_t(cell));
  return cells;
}

std::vector<RoomMatch> findCode(std::span<const std::unique_ptr<ScannedLevel>> levels, CodeLayer layer,
                                uint8_t code) {
  std::vector<RoomMatch> matches;
  for (const auto& level : levels)
    for (int room = 0; room < 256; ++room) {
      if (!level->layerRead(uint8_t(room), layer)) continue;
      std::vector<uint8_t> cells = cellsHolding(level->rooms[room], layer, code);
      if (!cells.empty()) matches.push_back({level->level, uint8_t(room), std::move(cells)});
    }
  return matches;
}

size_t cellCount(std::span<const RoomMatch> matches) {
  size_t count = 0;
  for (const RoomMatch& match : matches) count += match.cells.size();
  return count;
}

}  // namespace tolvane
