#pragma once
// Tiles as the image stores them (8x8, 4 bit planes), decoded tiles, the TileWord that places a tile with a
// palette row and flips, the 256x256 TileSheet of 16x16 cells that every sheet build fills, the reads a rebuild
// makes of the image (in a few large blocks), and the three sheet builds.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/coloured_tiles.h"
#include "rom/image_file.h"

namespace tolvane {

inline constexpr int SheetSide = 256;
inline constexpr int SheetPixels = SheetSide * SheetSide;
inline constexpr int CellSide = 16;
inline constexpr int TileSide = 8;
inline constexpr int StoredTileBytes = 32;
inline constexpr int DecodedTileBytes = 64;
// The tile sheet and the object set 2 sheet use 1024 tiles, the object set 1 sheet 512.
inline constexpr int MaxTiles = 1024;

// One colour index 0..15 per pixel: pixel (row r, column c) of tile n is byte 64n + 8r + c.
struct DecodedTiles {
  std::array<uint8_t, MaxTiles * DecodedTileBytes> pixels{};
};

// 256x256 entries, row-major, top row first: palette indices while a sheet is built, RGB555 colours after
// the colour pass. Its layout is that of a top-down 16-bit bitmap, so it is handed on as one block.
using TileSheet = std::array<uint16_t, SheetPixels>;

// A level's 256 colours (RGB555, blue in bits 0-4, green 5-9, red 10-14); see loadPalette.
using Palette = std::array<uint16_t, 256>;

// Bits 0-9 tile number, 10-12 palette row, 13 unused, 14 horizontal flip, 15 vertical flip.
using TileWord = uint16_t;
inline constexpr int tileNumber(TileWord word) { return word & 0x3FF; }
inline constexpr int paletteRow(TileWord word) { return (word >> 10) & 7; }
inline constexpr int orientation(TileWord word) { return word >> 14; }

// A sheet's display copy: the same entries in the screen's 32-bit form (see display_colours.h).
using DisplaySheet = std::array<uint32_t, SheetPixels>;

// Orientation bits: 1 mirrored left to right, 2 mirrored top to bottom, 3 both.
inline constexpr int FlipHorizontal = 1;
inline constexpr int FlipVertical = 2;

// Decodes count stored tiles of raw (32 bytes each) into tiles; count is cut to what raw and tiles hold.
void decodeTiles(std::span<const uint8_t> raw, int count, DecodedTiles& tiles);

// The stored form of one tile of 64 colour indices (low 4 bits used): what decodeTiles turns back into them.
std::array<uint8_t, StoredTileBytes> encodeTile(std::span<const uint8_t, DecodedTileBytes> indices);

// Draws tile `tile` (taken modulo the capacity) into the 8x8 square at (x, y), flipped inside that square as
// `flips` says, adding indexBase to every colour index. x and y are multiples of 8 inside the sheet.
// With colours, each entry takes the colour of its index instead: the drawing and the colour pass in one; with
// display as well (colours made for it), the display copy is drawn in the same pass.
void drawTile(TileSheet& sheet, const DecodedTiles& tiles, int tile, int x, int y, int flips, int indexBase,
              const TileColours* colours = nullptr, DisplaySheet* display = nullptr);

// Draws the tile a TileWord names at (x, y) with its palette row and orientation.
inline void placeTileWord(TileSheet& sheet, const DecodedTiles& tiles, int x, int y, TileWord word,
                          const TileColours* colours = nullptr, DisplaySheet* display = nullptr) {
  drawTile(sheet, tiles, tileNumber(word), x, y, orientation(word), paletteRow(word) * 16, colours, display);
}

// The corner of quadrant q (0 top left, 1 top right, 2 bottom left, 3 bottom right) of cell `code`.
inline constexpr int quadrantX(int code, int q) { return (code & 15) * CellSide + (q & 1) * TileSide; }
inline constexpr int quadrantY(int code, int q) { return (code >> 4) * CellSide + (q >> 1) * TileSide; }

// The three sheets of a level, built from the image: cell n of each shows tile code n, object set 1 code n
// or object set 2 code n, as palette indices.
// Object set 1 sprite tiles 0-255 are shared by every level and lie right after the header.
inline constexpr uint32_t SharedSpriteTilesOffset = 0x200;
// A first sprite tile of this value means: use the object's next record.
inline constexpr uint16_t NextRecordTile = 0x00EE;
inline constexpr int SpriteRecordBytes = 13;

// The parts of a sprite record that decide how an object is drawn.
struct SpriteRecord {
  uint8_t pairLayout = 0;  // 7: a pair lies side by side; otherwise one above the other
  uint8_t shape = 0;       // 2: a pair when size is 0
  uint8_t size = 0;        // 0 small, 1 large (four tiles); any other value is drawn as large
  uint8_t attributes = 0;  // bit 7 vertical flip, bit 6 horizontal flip, bits 1-3 palette row
  uint16_t firstTile = 0;
};

// What a sheet build reads from the image before any pixel is drawn: the stored tiles, and four TileWords a
// code (the tile sheet and object set 2) or one sprite record a code (object set 1). Each read follows the
// image's pointers from one open image; what is not delivered is zero.
struct SheetRegions {
  std::array<uint8_t, MaxTiles * StoredTileBytes> tiles{};
  int tileCount = 0;
  std::array<TileWord, 256 * 4> words{};
  std::array<SpriteRecord, 256> records{};
};

// count tiles (at most 1024) at tileOffset and the four TileWords of each metatile entry.
void readTileSheetRegions(ImageSource& image, uint32_t tileOffset, uint32_t metatileOffset, int count,
                          SheetRegions& regions);
// The same 1024 tiles, and the TileWords reached through two pointer steps from the object set 2 table.
void readObjectSheet2Regions(ImageSource& image, uint32_t tileOffset, uint32_t tableOffset, SheetRegions& regions);
// 512 sprite tiles (shared 0-255, the level's own 256-511 at tileOffset) and one sprite record a code.
void readObjectSheet1Regions(ImageSource& image, uint32_t tileOffset, uint32_t tableOffset, SheetRegions& regions);

// One code's pointer chain, from the file offset its object table entry points at: object set 2 leads through one
// more stored pointer to four TileWords, object set 1 to its list and a sprite record (the list's second record
// when the first one's first tile is 0x00EE).
class ImageRegions;
void readObject2Words(ImageRegions& image, uint32_t step, std::span<TileWord, 4> words);
SpriteRecord readObject1Record(ImageRegions& image, uint32_t list);

// Draws a sheet from what was read: each code's four TileWords, or (object set 1, in palette entries 128-255)
// its sprite record on a cleared sheet, where what no quadrant draws is index 0.
// With colours, the sheet is drawn in them at once, as the colour pass would turn it (a rebuild's way), and
// with display its display copy beside it.
void drawTileWordSheet(const SheetRegions& regions, TileSheet& sheet, const TileColours* colours = nullptr,
                       DisplaySheet* display = nullptr);
// The same with the regions' tiles already decoded (a rebuild keeps the decode of the tiles it read last, see
// kept_tiles.h).
void drawTileWordSheet(const SheetRegions& regions, const DecodedTiles& tiles, TileSheet& sheet,
                       const TileColours* colours, DisplaySheet* display);
void drawObjectSheet1(const SheetRegions& regions, TileSheet& sheet, const TileColours* colours = nullptr,
                      DisplaySheet* display = nullptr);
void drawObjectSheet1(const SheetRegions& regions, const DecodedTiles& tiles, TileSheet& sheet,
                      const TileColours* colours, DisplaySheet* display);

// The three sheets built from the image: read, then drawn, leaving every entry of the sheet defined whatever the
// image holds. The path forms open the image once for the build.
void buildTileSheet(ImageSource& image, uint32_t tileOffset, uint32_t metatileOffset, int count, TileSheet& sheet);
void buildObjectSheet2(ImageSource& image, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet);
void buildObjectSheet1(ImageSource& image, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet);
void buildTileSheet(FileSystem& files, const std::string& imagePath, uint32_t tileOffset, uint32_t metatileOffset, int count,
                    TileSheet& sheet);
void buildObjectSheet2(FileSystem& files, const std::string& imagePath, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet);
void buildObjectSheet1(FileSystem& files, const std::string& imagePath, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet);

// Where one tile of an object set 1 object goes: its sprite tile, the corner of its 8x8 square, its flips and
// the palette base added to its colour indices.
struct TilePlacement {
  int tile = 0;
  int x = 0;
  int y = 0;
  int flips = 0;
  int indexBase = 0;
};
// The tiles (one, two or four) that draw object `code`; returns how many of placements it filled.
int spritePlacements(int code, const SpriteRecord& record, std::array<TilePlacement, 4>& placements);

// Draws one object set 1 object into cell `code` of the sheet.
void placeSpriteObject(TileSheet& sheet, const DecodedTiles& tiles, int code, const SpriteRecord& record,
                       const TileColours* colours = nullptr, DisplaySheet* display = nullptr);

// The level's 256 colours and the colour pass that turns a sheet of palette indices into RGB555 pixels.
// RGB555, blue in bits 0-4, green 5-9, red 10-14. Entries 0-127 colour the tile and object set 2 sheets,
// 128-255 the object set 1 sheet.
inline constexpr uint32_t StoredPaletteBytes = 512;

// A stored colour has red in the low bits: the red and blue fields trade places, bit 15 is dropped.
inline constexpr uint16_t convertColour(uint16_t stored) {
  return uint16_t(((stored >> 10) & 0x1F) | (stored & 0x3E0) | ((stored & 0x1F) << 10));
}

// Reads the 256 stored colours at a file offset in one read; colours not delivered are black.
Palette loadPalette(ImageSource& image, uint32_t offset);
Palette loadPalette(FileSystem& files, const std::string& imagePath, uint32_t offset);

// Replaces every entry of the sheet by the colour of its low 8 bits.
void applyPalette(TileSheet& sheet, const Palette& palette);

// The last step of every build from the image: loads the level's palette, colours the sheet and copies its
// 65536 pixels (131072 bytes) into the caller's buffer (nothing to copy when that buffer is the sheet).
void finishSheet(ImageSource& image, uint32_t paletteOffset, TileSheet& sheet, std::span<uint16_t, SheetPixels> pixels);
void finishSheet(FileSystem& files, const std::string& imagePath, uint32_t paletteOffset, TileSheet& sheet,
                 std::span<uint16_t, SheetPixels> pixels);

// Reads of the image for the sheet builds. Offsets come from pointers in the image and are not trusted:
// a region that starts outside what a stored pointer can address, or past the end of the file, delivers
// nothing, and every byte not delivered is zero.
class ImageRegions {
public:
  explicit ImageRegions(ImageSource& image) : image_(image) {}

  // Fills out from the file offset in one read; returns how many bytes came from the image.
  size_t read(uint32_t offset, std::span<uint8_t> out);
  // A stored pointer at offset, translated to a file offset (a pointer not delivered translates to one that
  // no read accepts).
  uint32_t pointerAt(uint32_t offset);
  // A little-endian 16-bit word at offset.
  uint16_t wordAt(uint32_t offset);

private:
  ImageSource& image_;
};


// The image as a rebuild reads it: its bytes fetched in granules of 16 KiB, each at most once, neighbouring
// missing granules in one read. A rebuild asks for a few large regions and many small scattered records (two
// pointer steps and a record for every object code); through the granules they cost a few large reads of one
// open file rather than a seek and a read each.

class ImageGranules final : public ImageSource {
public:
  // Reads through `image`, which must outlive this. Only what lies below `reach` is held (a rebuild reads
  // nothing that starts past what a stored pointer addresses); reads beyond it go to the image itself.
  explicit ImageGranules(ImageSource& image, uint64_t reach);

  uint64_t length() const override { return image_.length(); }
  size_t read(uint64_t offset, std::span<uint8_t> out) override;

private:
  static constexpr size_t GranuleBytes = 16 * 1024;
  // Fetches the granules [first, last] that are not here yet.
  void fetch(size_t first, size_t last);

  ImageSource& image_;
  size_t held_ = 0;                   // bytes [0, held_) of the image can be held
  // Made at the first fetch (a pass that reads nothing through it, the views not shown, costs no megabyte) and
  // left uninitialised: only the fetched granules are ever touched.
  std::unique_ptr<uint8_t[]> bytes_;
  static constexpr uint32_t NotFetched = UINT32_MAX;
  std::vector<uint32_t> delivered_;   // per granule: how many of its bytes the image delivered, or NotFetched
};

}  // namespace tolvane
