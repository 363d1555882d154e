#pragma once
// View > Level Canvas: the current level's 256 rooms at their places on the 16 x 16 grid, in one picture of
// 4096 x 2816 RGB555 pixels drawn as the level picture draws them (each room as Map Data composes it, rooms
// without data black). The canvas keeps what every cell was drawn from, so that bringing it up to date redraws
// only the cells whose picture changed, and shows the picture at a zoom from 1/8 to 4x by sampling it: no
// zoomed copy is kept.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/views.h"
#include "shell/editor.h"

namespace tolvane {

inline constexpr int CanvasWidth = 16 * RoomViewWidth;
inline constexpr int CanvasHeight = 16 * RoomViewHeight;

// The zoom steps, in eighths of a level pixel per screen pixel: 1/8, 1/4, 1/2, 100 %, 2x, 3x and 4x.
inline constexpr std::array<int, 7> CanvasZoomSteps = {1, 2, 4, 8, 16, 24, 32};
inline constexpr int CanvasActualSize = 8;
// From this zoom up the canvas draws the rooms' borders, numbers and open exits, and the current room's frame.
inline constexpr int CanvasRoomMarksFrom = 4;

// The next step in (+1) or out (-1) from a zoom, kept at the ends.
int nextCanvasZoom(int eighths, int direction);

struct LevelCanvas {
  // CanvasWidth x CanvasHeight, rows top-down; none until first brought up to date, which draws every pixel (so
  // it is made without being cleared first: the picture's pages are touched once).
  std::unique_ptr<uint16_t[]> pixels;
  // What each shown cell of each room was drawn from (a PictureKey, or EmptyRoomKey); 0: not drawn yet.
  std::array<std::array<uint16_t, RoomViewCells>, 256> keys{};
  // The cells each room was last drawn from, so that an unchanged room costs one comparison.
  std::array<std::array<RoomCell, RoomViewCells>, 256> drawnCells{};
  std::array<bool, 256> drawnEmpty{};
  // Rooms whose picture is not up to date yet (drawn later, when they are shown or the event loop is idle).
  std::bitset<256> stale;
  // The level and layers the picture was drawn for: another of these draws it anew.
  int level = -1;
  bool showObjects1 = false, showObjects2 = false;
  int zoom = CanvasActualSize;  // in eighths (CanvasZoomSteps)
};

inline constexpr uint16_t EmptyRoomKey = 0xFFFF;

// Brings the picture of the rooms in `now` up to date with the editor: the cells whose picture changed (every
// one after the sheets were rebuilt or the level changed). The other rooms whose picture changed stay stale
// until a call names them. Returns the rectangle of level pixels that changed, empty when none did.
inline std::bitset<256> everyRoom() { return std::bitset<256>().set(); }
PictureArea updateLevelCanvas(Editor& editor, LevelCanvas& canvas, bool sheetsRebuilt,
                              const std::bitset<256>& now = everyRoom());

// Writes the part of the picture shown at `eighths` whose top-left screen pixel lies at (x, y) of the zoomed
// picture, width x height screen pixels, in the screen's form (display_colours.h), `stride` pixels a row; each
// screen pixel shows the level pixel under its top-left corner, as a nearest-neighbour scale does.
void sampleLevelCanvas(const LevelCanvas& canvas, int eighths, int x, int y, int width, int height, uint32_t* out,
                       int stride);

// The size of the zoomed picture in screen pixels.
inline int zoomedCanvasWidth(int eighths) { return CanvasWidth * eighths / 8; }
inline int zoomedCanvasHeight(int eighths) { return CanvasHeight * eighths / 8; }

// What the canvas shows over a room's picture from CanvasRoomMarksFrom up (and the marks at every zoom).
struct CanvasRoomMarks {
  std::string number;         // "0x74"
  bool empty = false;         // no data of its own: drawn black, as Room Selection draws it
  bool current = false;       // framed
  std::array<bool, 4> exits{};  // open to the right, left, bottom and top (exit bits 0 to 3)
  bool differs = false;       // the compare view marks it
  bool found = false;         // the Find window lists it
  bool changed = false;       // it holds cells that are not saved
};
CanvasRoomMarks canvasRoomMarks(const Editor& editor, uint8_t room);

// The room under a level pixel, or nothing outside the picture.
std::optional<uint8_t> canvasRoomAt(int x, int y);

}  // namespace tolvane
