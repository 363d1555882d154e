/*
 * Fills the pictures of one level: three coloured sheets, drawn from the image or copied from
 * built-in pictures, then the room view and the room map put together from those sheets and the
 * marker strip. The sheets and markers must be in place before a room or map is drawn, because
 * both drawings copy pixels out of them. Each drawing also records a key per square, and
 * updateDisplay compares these keys with the ones last shown to bring only changed squares into
 * the 32-bit copies. Built-in pictures are bitmaps, checked and decoded to RGB555 here and kept
 * for later loads.
 */
#include "graphics/views.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "graphics/kept_tiles.h"
#include "graphics/sheet_assembly.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

// Copies the 16x16 cell `code` of a sheet to (x, y) of the room view.
void copySheetCell(const Sheet& sheet, uint8_t code, std::array<uint16_t, RoomViewWidth * RoomViewHeight>& view,
                   int x, int y) {
  // The high four bits of the code pick the cell row and the low four the column. Code 0x35 starts
  // at 3 * 16 * 256 + 5 * 16 = entry 12368.
  const uint16_t* source = &sheet[(code >> 4) * CellSide * SheetSide + (code & 15) * CellSide];
  uint16_t* target = &view[y * RoomViewWidth + x];
  // Source and target step by different widths, so the cell can't be copied as one block.
  for (int row = 0; row < CellSide; ++row)
    std::copy_n(source + row * SheetSide, CellSide, target + row * RoomViewWidth);
}

// Fills one sheet completely, in colours rather than palette indices, so neither applyPalette nor
// finishSheet may follow. When display is given, its copy is made on both the built-in and the
// image path.
void makeSheet(SheetKind kind, bool fromImage, ImageSource& image, const LevelRecord& record, uint8_t level,
               Sheet& sheet, DisplaySheet* display, KeptDecodes& kept) {
  const auto& slots = record.slots;
  if (!fromImage) {
    int picture = kind == SheetKind::Tiles ? builtinTileSheetFor(level)
                  : kind == SheetKind::Objects1 ? int(Objects1Picture) : int(Objects2Picture);
    // The result isn't checked: a picture that can't be decoded leaves the sheet black, and that
    // black is then converted like any other picture.
    loadBuiltinPicture(picture, SheetSide, SheetSide, sheet);
    if (display) convertForDisplay<SheetPixels>(sheet.data(), display->data());
    return;
  }
  // Read, then drawn in the level's colours at once: the pixels of the build and its colour pass, without a
  // second pass over the sheet.
  SheetRegions regions;
  switch (kind) {
    case SheetKind::Tiles:
      readTileSheetRegions(image, slots[LevelRecord::TileGraphics], slots[LevelRecord::Metatiles], MaxTiles, regions);
      break;
    case SheetKind::Objects1:
      readObjectSheet1Regions(image, slots[LevelRecord::Object1Graphics], ObjectSet1TableOffset, regions);
      break;
    case SheetKind::Objects2:
      readObjectSheet2Regions(image, slots[LevelRecord::TileGraphics], ObjectSet2TableOffset, regions);
      break;
  }
  // The display form of the colours is prepared only when a display copy is wanted; the draw calls
  // below need it whenever they get a display sheet.
  TileColours colours(loadPalette(image, slots[LevelRecord::PaletteSlot]), display != nullptr);
  if (kind == SheetKind::Objects1) {
    // Object set 1 has its own kept decode because half of its tiles are the shared sprite tiles;
    // in slotOne it would displace the tiles the other two sheets have in common.
    drawObjectSheet1(regions, kept.objects1.decode(regions.tiles, regions.tileCount), sheet, &colours, display);
    return;
  }
  drawTileWordSheet(regions, kept.slotOne.decode(regions.tiles, regions.tileCount), sheet, &colours, display);
}

}  // namespace

// The decode lives only for this call, so nothing carries over from one sheet to the next.
void makeSheet(SheetKind kind, bool fromImage, ImageSource& image, const LevelRecord& record, uint8_t level,
               Sheet& sheet, DisplaySheet* display) {
  KeptDecodes own;
  makeSheet(kind, fromImage, image, record, level, sheet, display, own);
}

namespace {

// A rebuild reads nothing that starts past what a stored pointer addresses, and no region longer than a build's
// tile data.
constexpr uint64_t RebuildReach = uint64_t(EmptyRoomOffset) + 1 + MaxTiles * StoredTileBytes;

}  // namespace

// The granules refer to the open file and hold what they fetched, so both exist only inside the
// callback and the sheet has to be finished there.
void makeSheet(SheetKind kind, bool fromImage, FileSystem& files, const std::string& imagePath, const LevelRecord& record, uint8_t level,
               Sheet& sheet) {
  readingImage(files, imagePath, [&](ImageSource& file) {
    ImageGranules image(file, RebuildReach);
    makeSheet(kind, fromImage, image, record, level, sheet);
  });
}

// Sheets are chosen one by one: any of them may come from the image while the others are built in.
// All three share the same image source and decodes, so regions and tiles used twice can be
// reused.
void rebuildSheets(Views& views, ImageSource& image, const LevelRecord& record, uint8_t level, SheetSources sources,
                   DisplayViews* display, KeptDecodes* kept) {
  // Without decodes kept from the last rebuild, the tile sheet's still serves object set 2 (the same tiles).
  KeptDecodes own;
  KeptDecodes& decodes = kept ? *kept : own;
  makeSheet(SheetKind::Tiles, sources.tilesFromImage, image, record, level, views.tileSheet,
            display ? &display->tileSheet : nullptr, decodes);
  makeSheet(SheetKind::Objects1, sources.objects1FromImage, image, record, level, views.objectSheet1,
            display ? &display->objectSheet1 : nullptr, decodes);
  makeSheet(SheetKind::Objects2, sources.objects2FromImage, image, record, level, views.objectSheet2,
            display ? &display->objectSheet2 : nullptr, decodes);
  // The markers don't depend on the level or the sources, and they get no display copy:
  // updateDisplay converts the finished map squares instead.
  loadBuiltinPicture(MarkersPicture, MarkerStripWidth, MarkerStripHeight, views.markers);
}

void rebuildSheets(Views& views, FileSystem& files, const std::string& imagePath, const LevelRecord& record, uint8_t level,
                   SheetSources sources, DisplayViews* display, KeptDecodes* kept) {
  readingForRebuild(files, imagePath, [&](ImageSource&, ImageSource& image) {
    rebuildSheets(views, image, record, level, sources, display, kept);
  });
}

// Hands the callback both the plain file and the granules on top of it. Neither may be kept after
// the callback returns.
void readingForRebuild(FileSystem& files, const std::string& imagePath,
                       const std::function<void(ImageSource& file, ImageSource& rebuildReads)>& read) {
  readingImage(files, imagePath, [&](ImageSource& file) {
    ImageGranules image(file, RebuildReach);
    read(file, image);
  });
}

void drawRoomView(Views& views, const RoomData& room, bool showObjects1, bool showObjects2) {
  drawRoomViewCells(views, room, showObjects1, showObjects2, 0, 0, 16, RoomViewCells / 16);
}

// Redraws a rectangle given in cells, clipped to the room: column -2 with width 5 draws columns 0
// to 2. Cells outside it keep their pixels and keys.
void drawRoomViewCells(Views& views, const RoomData& room, bool showObjects1, bool showObjects2, int column, int row,
                       int width, int height) {
  int rows = RoomViewCells / 16;
  for (int y = std::max(0, row); y < std::min(rows, row + height); ++y)
    for (int x = std::max(0, column); x < std::min(16, column + width); ++x) {
      int i = x + 16 * y;
      const RoomCell& cell = room.cells[i];
      // The object layers are opaque: only the top one shown is copied.
      const Sheet* sheet = &views.tileSheet;
      // The low byte of objects is the object set 1 code and the high byte the object set 2 code,
      // with 0xFF for no object. With both layers shown, 0xFF12 has nothing in set 2 and draws
      // cell 0x12 of object set 1.
      uint8_t code = uint8_t(cell.tile), set1 = uint8_t(cell.objects), set2 = uint8_t(cell.objects >> 8);
      int layer = 0;
      if (showObjects2 && set2 != 0xFF)
        sheet = &views.objectSheet2, code = set2, layer = 2;
      else if (showObjects1 && set1 != 0xFF)
        sheet = &views.objectSheet1, code = set1, layer = 1;
      copySheetCell(*sheet, code, views.roomView, x * CellSide, y * CellSide);
      // The key must change together with the pixels, since updateDisplay looks at the keys alone
      // to find what to show again.
      views.roomViewCells[i] = PictureKey::cell(layer, code);
    }
}

// Redraws all 256 squares, 16 a row, each from the marker that the low four bits of the room's
// exits select. The full redraw also removes the mark of the previous current room.
void drawRoomMap(Views& views, const LevelTables& tables, uint8_t level, std::optional<uint8_t> currentRoom) {
  constexpr int Side = 8;
  for (int r = 0; r < 256; ++r) {
    uint16_t* target = &views.roomMap[(r >> 4) * Side * RoomMapSide + (r & 15) * Side];
    int marker = tables.exits[r] & 0x0F;
    bool empty = isEmptyRoom(tables, level, uint8_t(r));
    // With no current room the comparison is false for every r, so no square is keyed as current.
    views.roomMapSquares[r] = PictureKey::square(empty, marker, currentRoom == r);
    for (int row = 0; row < Side; ++row) {
      if (empty)
        std::fill_n(target + row * RoomMapSide, Side, uint16_t(0));
      else
        std::copy_n(&views.markers[row * MarkerStripWidth + marker * Side], Side, target + row * RoomMapSide);
    }
  }
  if (!currentRoom) return;
  // Flipping all 15 colour bits marks the room even when its square is empty: black 0x0000 becomes
  // white 0x7FFF. It has to follow the drawing above, as a second flip of the same pixels would
  // undo the first.
  uint16_t* current = &views.roomMap[(*currentRoom >> 4) * Side * RoomMapSide + (*currentRoom & 15) * Side];
  for (int row = 0; row < Side; ++row)
    for (int column = 0; column < Side; ++column) current[row * RoomMapSide + column] ^= 0x7FFF;
}

namespace {

// Reads a little-endian number from its highest byte down: 36 04 gives 0x0436. The caller must
// have checked that the bytes exist, and width may be at most 4.
uint32_t le(std::span<const uint8_t> bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// Keeps the top five bits of each channel: red 255, green 128, blue 8 become 31, 16 and 1, packed
// as 0x7E01.
uint16_t rgb555(uint8_t red, uint8_t green, uint8_t blue) {
  return uint16_t((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
}

}  // namespace

// Accepts uncompressed bitmaps of 8 or 24 bits and exactly the expected size. Every check comes
// before the first pixel is written, so a refused file leaves the whole buffer black.
bool decodeBitmapFile(std::span<const uint8_t> file, int width, int height, std::span<uint16_t> pixels) {
  std::fill(pixels.begin(), pixels.end(), uint16_t(0));
  constexpr size_t FileHeader = 14;
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * height) return false;
  // These 54 bytes cover all header fields read below, the last of which ends at byte 50.
  if (file.size() < FileHeader + 40 || file[0] != 'B' || file[1] != 'M') return false;
  uint32_t pixelsAt = le(file, 10, 4), infoSize = le(file, 14, 4);
  int32_t storedWidth = int32_t(le(file, 18, 4)), storedHeight = int32_t(le(file, 22, 4));
  uint32_t bits = le(file, 28, 2), compression = le(file, 30, 4), coloursUsed = le(file, 46, 4);
  bool topDown = storedHeight < 0;
  // A negative height means the rows are stored top first. It is widened before the sign change
  // because the lowest 32-bit value has no positive counterpart.
  if (storedWidth != width || (topDown ? -int64_t(storedHeight) : storedHeight) != height) return false;
  if ((bits != 8 && bits != 24) || compression != 0 || infoSize < 40) return false;
  // Stored rows are padded to a multiple of four bytes: 10 pixels of 24 bits take 30 bytes and
  // occupy 32.
  size_t rowBytes = (size_t(width) * bits / 8 + 3) & ~size_t(3);
  // Comparing with the bytes left after pixelsAt avoids a sum that could wrap.
  if (pixelsAt > file.size() || file.size() - pixelsAt < rowBytes * height) return false;
  size_t tableAt = FileHeader + infoSize, colours = coloursUsed ? coloursUsed : 256;
  // The colour table, four bytes an entry, must end before the pixels begin; this keeps the entry
  // lookups below inside the file.
  if (bits == 8 && (colours > 256 || tableAt > pixelsAt || (pixelsAt - tableAt) / 4 < colours)) return false;
  for (int y = 0; y < height; ++y) {
    // In a bottom-up file of 256 rows, output row 0 is stored row 255.
    const uint8_t* row = &file[pixelsAt + rowBytes * (topDown ? y : height - 1 - y)];
    for (int x = 0; x < width; ++x) {
      uint16_t& out = pixels[size_t(y) * width + x];
      if (bits == 24) {
        // Both pixels and table entries store blue first, then green, then red.
        out = rgb555(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      } else if (row[x] < colours) {
        const uint8_t* entry = &file[tableAt + 4 * row[x]];
        out = rgb555(entry[2], entry[1], entry[0]);
      }
    }
  }
  return true;
}

// A picture asked for at a size not in the table is decoded anew on each call. A buffer that is
// too small also ends there, and is blackened and refused.
bool loadBuiltinPicture(int number, int width, int height, std::span<uint16_t> pixels) {
  struct Decoded {
    Decoded(int number, int width, int height) : number(number), width(width), height(height) {}
    int number, width, height;
    std::once_flag once;
    std::vector<uint16_t> pixels;
    bool ok = false;
  };
  // Each decoded once per process at its own size, when it is first asked for (an editor that shows the
  // image's own sheets needs the markers alone); every load after that is a copy.
  static Decoded decoded[] = {
      {WorldTilesPicture, SheetSide, SheetSide}, {LevelTilesPicture, SheetSide, SheetSide},
      {FinalTilesPicture, SheetSide, SheetSide}, {Objects1Picture, SheetSide, SheetSide},
      {Objects2Picture, SheetSide, SheetSide},   {MarkersPicture, MarkerStripWidth, MarkerStripHeight},
  };
  for (Decoded& picture : decoded) {
    if (picture.number != number || picture.width != width || picture.height != height ||
        pixels.size() < size_t(width) * height)
      continue;
    // Threads asking for the same picture wait here until its decode is done. A failed decode is
    // remembered too, as black pixels and a false result.
    std::call_once(picture.once, [&picture] {
      picture.pixels.resize(size_t(picture.width) * picture.height);
      picture.ok = decodeBitmapFile(builtinPictureFile(picture.number), picture.width, picture.height, picture.pixels);
    });
    std::copy(picture.pixels.begin(), picture.pixels.end(), pixels.begin());
    // Blackens what lies beyond the picture, as decodeBitmapFile does, so both ways leave the
    // buffer alike.
    std::fill(pixels.begin() + picture.pixels.size(), pixels.end(), uint16_t(0));
    return picture.ok;
  }
  return decodeBitmapFile(builtinPictureFile(number), width, height, pixels);
}

int builtinTileSheetFor(uint8_t level) {
  if (level <= 1) return WorldTilesPicture;
  return level == 10 ? FinalTilesPicture : LevelTilesPicture;
}



namespace {

// Converts the square of side Side at (x, y) of a picture `width` pixels wide.
template <int Side>
void convertSquare(const uint16_t* picture, uint32_t* display, int width, int x, int y) {
  for (int row = 0; row < Side; ++row) {
    size_t at = size_t(y + row) * width + x;
    convertForDisplay<Side>(picture + at, display + at);
  }
}

// Copies the 16x16 cell `code` of a display sheet to (x, y) of the room view's display copy.
void copyShownCell(const DisplaySheet& sheet, uint8_t code, uint32_t* view, int x, int y) {
  const uint32_t* source = &sheet[(code >> 4) * CellSide * SheetSide + (code & 15) * CellSide];
  uint32_t* target = view + y * RoomViewWidth + x;
  for (int row = 0; row < CellSide; ++row)
    std::copy_n(source + row * SheetSide, CellSide, target + row * RoomViewWidth);
}

// Brings up to date the squares (cells of the room view, markers of the room map) whose keys differ from the
// shown ones, each by show(column, row, key); returns the rectangle around them.
template <int Side, size_t Squares, typename Show>
PictureArea showChanged(int width, const std::array<uint16_t, Squares>& keys, std::array<uint16_t, Squares>& shown,
                        Show show) {
  int perRow = width / Side;
  // The limits start outside the grid so that the first changed square sets all four; right stays
  // -1 if there is none.
  int left = perRow, top = int(Squares), right = -1, bottom = -1;
  for (size_t i = 0; i < Squares; ++i) {
    if (keys[i] == shown[i]) continue;
    int column = int(i % perRow), row = int(i / perRow);
    show(column * Side, row * Side, keys[i]);
    shown[i] = keys[i];
    left = std::min(left, column), right = std::max(right, column);
    top = std::min(top, row), bottom = std::max(bottom, row);
  }
  if (right < 0) return {};
  // With 16-pixel cells, changes at column 2, row 1 and column 5, row 3 give x 32, y 16, width 64,
  // height 48, unchanged cells between them included.
  return {left * Side, top * Side, (right - left + 1) * Side, (bottom - top + 1) * Side};
}

}  // namespace

// Call it after the room view and map are drawn. The display sheets must already match the sheets,
// because room cells are copied from them and nothing here converts a sheet.
ViewChanges updateDisplay(const Views& views, bool sheetsRebuilt, DisplayViews& display) {
  ViewChanges changes;
  if (sheetsRebuilt) {
    changes.tileSheet = changes.objectSheet1 = changes.objectSheet2 = true;
    // The same keys now stand for new pixels.
    display.roomViewCells.fill(0);
    display.roomMapSquares.fill(0);
  }
  const DisplaySheet* layers[] = {&display.tileSheet, &display.objectSheet1, &display.objectSheet2};
  // A cell shows its top layer's sheet cell whole, so its display pixels are that display sheet cell's.
  auto showCell = [&](int x, int y, uint16_t key) {
    // The high byte of a cell key is the layer plus one: 0x0312 takes cell 0x12 of object set 2. A
    // cleared key of 0 therefore matches no drawn cell.
    copyShownCell(*layers[(key >> 8) - 1], uint8_t(key), display.roomView.data(), x, y);
  };
  auto showSquare = [&](int x, int y, uint16_t) {
    // The current room's square is inverted and exists in no sheet, so map squares are converted
    // from the finished map; the key only tells that they changed.
    convertSquare<8>(views.roomMap.data(), display.roomMap.data(), RoomMapSide, x, y);
  };
  changes.roomView = showChanged<CellSide>(RoomViewWidth, views.roomViewCells, display.roomViewCells, showCell);
  changes.roomMap = !showChanged<8>(RoomMapSide, views.roomMapSquares, display.roomMapSquares, showSquare).empty();
  return changes;
}

}  // namespace tolvane
