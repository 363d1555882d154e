#pragma once
// What the editing tools keep between events: the tool in use, the cells selected in Map Data, a block that
// floats under the pointer until it is placed, the brush's extent in its sheet, and the view options drawn over
// the pictures. Plain data; windows/editing_tools.h holds the behaviour.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <string>

#include "rom/room_data.h"

namespace tolvane {

// What a left button press in Map Data does: paint the brush, select cells, or fill a region.
enum class Tool : uint8_t { Paint, Select, Fill };

// A cell of the room view or of a sheet: column and row.
struct CellPoint {
  int column = 0;
  int row = 0;
  bool operator==(const CellPoint&) const = default;
};

// A rectangle of cells from its top-left cell.
struct CellRect {
  int column = 0;
  int row = 0;
  int width = 0;
  int height = 0;
  bool operator==(const CellRect&) const = default;
  bool empty() const { return width <= 0 || height <= 0; }
  // The rectangle between two corner cells, both included.
  static CellRect spanning(CellPoint a, CellPoint b) {
    return {std::min(a.column, b.column), std::min(a.row, b.row), std::abs(a.column - b.column) + 1,
            std::abs(a.row - b.row) + 1};
  }
  bool contains(CellPoint cell) const {
    return cell.column >= column && cell.column < column + width && cell.row >= row && cell.row < row + height;
  }
};

// At most a whole room's width and a sheet's height of cells, row by row.
inline constexpr int BlockSide = 16;

struct CellBlock {
  int width = 0;
  int height = 0;
  std::array<RoomCell, BlockSide * BlockSide> cells{};
  RoomCell& at(int column, int row) { return cells[size_t(row * width + column)]; }
  const RoomCell& at(int column, int row) const { return cells[size_t(row * width + column)]; }
};

// What a paste writes of each cell of the block (Edit > Paste Layers): all three layers by default.
struct PasteLayers {
  bool tiles = true;
  bool objects1 = true;
  bool objects2 = true;
  bool operator==(const PasteLayers&) const = default;
};

struct ToolState {
  Tool tool = Tool::Paint;
  std::optional<CellRect> selection;   // the cells selected in Map Data
  std::optional<CellPoint> selectFrom; // the cell a Select drag began at, while the button is down
  std::optional<CellBlock> floating;   // a paste under way: placed by the next left click in Map Data
  uint32_t floatingSerial = 0;         // counts the pastes begun, so that a new block is drawn anew
  CellPoint lastClick;                 // the cell of the last click in Map Data or on the canvas, in its room
  bool floatingReplaces = false;       // Paste Replacing: the block's every layer of every cell is written
  PasteLayers pasteLayers;
  std::optional<CellPoint> mapPointer; // the Map Data cell under the pointer, where a floating block is drawn
  std::optional<CellPoint> strokeCell; // the last cell a Map Data stroke painted: the next step paints from it
  // The brush: a block of sheet codes whose top-left one is the selected tile or object.
  uint8_t brushWidth = 1;
  uint8_t brushHeight = 1;
  std::optional<uint8_t> sheetFrom;    // the sheet cell a drag across codes began at, while the button is down
  // The pointer's last cell in a window (and whether it was on Map Data's ending edge): a move that stays
  // there changes nothing.
  int pointerWindow = -1;
  int pointerKey = -1;
  bool grid = false;        // cell lines over Map Data and the sheets
  bool neighbours = false;  // strips of the neighbouring rooms around Map Data
  bool editExits = false;   // View > Edit Exits: a click on a border between rooms on the level canvas opens or closes it
  // The cells of the neighbouring rooms that touch this one (above, below, left, right: 16, 16, 11 and 11
  // cells), nothing for a room off the grid or without data; read again when the room or their places change.
  std::array<std::optional<std::array<RoomCell, 16>>, 4> neighbourCells;
  std::optional<std::array<uint32_t, 10>> neighboursReadFor;
  uint32_t neighboursSerial = 0;  // counts the reads, so that the strips are drawn anew
  std::string message;      // what the last tool command said (a refusal), until the next one
};

}  // namespace tolvane
