#pragma once
// The kept sheets and the composed pictures of the five tool windows, as RGB555 pixels (blue in the low bits),
// rows top-down, with their display copies in the screen's 32-bit format and the built-in pictures. The window
// system only wraps these buffers.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "graphics/display_colours.h"
#include "graphics/sheet_assembly.h"
#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

inline constexpr int RoomViewWidth = 256;
inline constexpr int RoomViewHeight = 176;
inline constexpr int RoomMapSide = 128;
inline constexpr int MarkerStripWidth = 128;
inline constexpr int MarkerStripHeight = 16;

using Sheet = TileSheet;

inline constexpr int RoomViewCells = 176;

struct Views {
  Sheet tileSheet{};
  Sheet objectSheet1{};
  Sheet objectSheet2{};
  std::array<uint16_t, MarkerStripWidth * MarkerStripHeight> markers{};
  std::array<uint16_t, RoomViewWidth * RoomViewHeight> roomView{};
  std::array<uint16_t, RoomMapSide * RoomMapSide> roomMap{};
  // What each cell of the room view and each square of the room map was composed from (see PictureKey), so
  // that the display copy converts only what changed.
  std::array<uint16_t, RoomViewCells> roomViewCells{};
  std::array<uint16_t, 256> roomMapSquares{};
};

// The source of a composed cell or square, never 0 (0 stands for "not shown yet"): the sheet and code of the
// room view cell's top layer, or the room map square's marker, emptiness and inversion. Equal keys mean equal
// pixels as long as the sheets and the marker strip stay as they are.
struct PictureKey {
  static constexpr uint16_t cell(int layer, uint8_t code) { return uint16_t((layer + 1) << 8 | code); }
  static constexpr uint16_t square(bool empty, int marker, bool inverted) {
    return uint16_t(1 << 8 | (empty ? 0x10 : marker) | (inverted ? 0x20 : 0));
  }
};

// Where each sheet comes from at a rebuild: the image (true) or the built-in picture (false).
struct SheetSources {
  bool tilesFromImage = false;
  bool objects1FromImage = false;
  bool objects2FromImage = false;
};

enum class SheetKind { Tiles, Objects1, Objects2 };

// Makes one sheet of a level into pixels: built from the image (palette included) or its built-in picture; with
// display, its display copy too (drawn in the same pass when built from the image).
void makeSheet(SheetKind kind, bool fromImage, ImageSource& image, const LevelRecord& record, uint8_t level,
               Sheet& sheet, DisplaySheet* display = nullptr);
void makeSheet(SheetKind kind, bool fromImage, FileSystem& files, const std::string& imagePath, const LevelRecord& record, uint8_t level,
               Sheet& sheet);
struct DisplayViews;
struct KeptDecodes;
// Remakes the three sheets and the marker strip for a level, and with display the display copies of the sheets
// (updateDisplay then brings the rest of it up to date); the path form opens the image once for all three. With
// kept, the tiles decoded by the last rebuild serve again where the bytes read are the same (kept_tiles.h).
void rebuildSheets(Views& views, ImageSource& image, const LevelRecord& record, uint8_t level, SheetSources sources,
                   DisplayViews* display = nullptr, KeptDecodes* kept = nullptr);
void rebuildSheets(Views& views, FileSystem& files, const std::string& imagePath, const LevelRecord& record, uint8_t level,
                   SheetSources sources, DisplayViews* display = nullptr, KeptDecodes* kept = nullptr);
// Runs `read` on the image opened once, so that what is read beside a rebuild (a level's tables and room) costs
// no open of its own: as the file, for those few small reads, and as a rebuild reads it (in granules). An image
// that cannot be opened reads as empty.
void readingForRebuild(FileSystem& files, const std::string& imagePath,
                       const std::function<void(ImageSource& file, ImageSource& rebuildReads)>& read);
// Composes the room view from the kept sheets: 176 cells, then the two opaque object layers (0xFF = none).
void drawRoomView(Views& views, const RoomData& room, bool showObjects1, bool showObjects2);
// The same for the cells of a rectangle of the room view only (a paint step's): `width` x `height` cells from
// `column`, `row`, clipped to the 16 x 11.
void drawRoomViewCells(Views& views, const RoomData& room, bool showObjects1, bool showObjects2, int column, int row,
                       int width, int height);
// Composes the room map from the marker strip: empty rooms black, the current room (if any) inverted.
void drawRoomMap(Views& views, const LevelTables& tables, uint8_t level, std::optional<uint8_t> currentRoom);

// Reads the built-in pictures, kept as bitmap files, into RGB555 pixel buffers.
// Decodes an uncompressed bitmap file of 8 bits a pixel (with a colour table) or 24 bits a pixel, bottom-up
// or top-down, into width x height RGB555 pixels, rows top-down. False, with pixels black, when the bytes are
// not such a bitmap of exactly that size.
bool decodeBitmapFile(std::span<const uint8_t> file, int width, int height, std::span<uint16_t> pixels);

// A built-in picture by its number (4000, 4001, 4002, 4014, 4020 or 4028) at the given size. The six are decoded
// once per process.
bool loadBuiltinPicture(int number, int width, int height, std::span<uint16_t> pixels);

// The built-in tile sheet of a level: 4000 for the World Map and the Caves, 4002 for the Final level, 4001
// for the numbered levels.
int builtinTileSheetFor(uint8_t level);


// The composed pictures in the screen's form (see display_colours.h). The RGB555 pictures stay what the editor
// composes and what the command line writes; this copy follows them, made only where they changed (the sheets
// drawn beside their RGB555 entries at a rebuild, a cell or a square when its source changed), so that showing
// a picture is a block copy.

// A rectangle of a picture, in its pixels; empty when width or height is 0.
struct PictureArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PictureArea&) const = default;
};

// Which of the five pictures changed since the display copy was last brought up to date; of the room view, the
// rectangle around the cells that changed (a paint step's one cell), so that only that part is repainted.
struct ViewChanges {
  PictureArea roomView;
  bool tileSheet = false;
  bool objectSheet1 = false;
  bool objectSheet2 = false;
  bool roomMap = false;
  bool operator==(const ViewChanges&) const = default;
};

struct DisplayViews {
  DisplaySheet tileSheet{};
  DisplaySheet objectSheet1{};
  DisplaySheet objectSheet2{};
  std::array<uint32_t, RoomViewWidth * RoomViewHeight> roomView{};
  std::array<uint32_t, RoomMapSide * RoomMapSide> roomMap{};
  // The keys (PictureKey) of what each cell and square of the copy shows; 0 before it was first converted.
  std::array<uint16_t, RoomViewCells> roomViewCells{};
  std::array<uint16_t, 256> roomMapSquares{};
};

// Brings the display copy up to date with the composed pictures: the cells and squares whose keys changed (after
// a rebuild, whose rebuildSheets drew the display sheets, every one, as their sources changed). A room view cell
// is copied from the display sheet its key names.
ViewChanges updateDisplay(const Views& views, bool sheetsRebuilt, DisplayViews& display);


// The pictures built into the programs, kept as the bytes of Windows bitmap files: the tile sheets 4000
// (World Map and Caves), 4001 (the numbered levels) and 4002 (Final), the object sheets 4014 (set 1) and
// 4020 (set 2), 256x256 at 8 bits a pixel with a 256-colour table, and the exit markers 4028, 128x16 at
// 24 bits a pixel. Drawn by resources/generator/draw_pictures.cpp at build time.

enum BuiltinPicture : int {
  WorldTilesPicture = 4000,
  LevelTilesPicture = 4001,
  FinalTilesPicture = 4002,
  Objects1Picture = 4014,
  Objects2Picture = 4020,
  MarkersPicture = 4028,
};

// The file bytes of a picture; empty for a number that is not one of the six.
std::span<const uint8_t> builtinPictureFile(int number);

}  // namespace tolvane
