/*
 * Builds 256 x 256 sheets from image data in separate steps: a read step gathers raw tiles and
 * words or sprite records into SheetRegions, a draw step decodes the tiles and places them, and
 * finishSheet turns the palette indices into colours. The draw step can also colour directly when
 * given TileColours. Reads go through ImageRegions, which replaces undelivered bytes by zeros, so
 * the later steps need no error path. ImageGranules sits beneath it as an image source that
 * answers many small reads from large cached ones.
 */
#include "graphics/sheet_assembly.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "rom/layout.h"

namespace tolvane {

namespace {

// A plane byte spread over the eight pixels of a row: bit (7 - c) lands in the lowest bit of byte c, so the
// four planes of a row combine into its eight colour indices with three shifts and ors.
constexpr std::array<uint64_t, 256> PlaneSpread = [] {
  std::array<uint64_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    std::array<uint8_t, 8> row{};
    // Value 0x80 sets byte 0 alone, the leftmost pixel. The bit_cast keeps the memory order, so
    // byte c is pixel c whatever the machine's byte order.
    for (int c = 0; c < 8; ++c) row[c] = uint8_t((value >> (7 - c)) & 1);
    table[value] = std::bit_cast<uint64_t>(row);
  }
  return table;
}();

// Eight colour indices of a row widened to 16-bit entries, each plus base. The row is a local copy, so the
// compiler knows it does not overlap the sheet and widens it in a few vector instructions.
inline void widenRow(uint64_t row, uint16_t base, uint16_t* target) {
  uint8_t indices[8];
  std::memcpy(indices, &row, 8);
  for (int col = 0; col < 8; ++col) target[col] = uint16_t(indices[col] + base);
}

// The row's bytes in reverse memory order: the row mirrored left to right.
inline uint64_t reverseBytes(uint64_t row) {
  // Swaps neighbouring bytes, then 16-bit pairs, then the 32-bit halves: bytes 01234567 become
  // 10325476, then 32107654, then 76543210.
  row = (row & 0x00FF00FF00FF00FFull) << 8 | (row >> 8 & 0x00FF00FF00FF00FFull);
  row = (row & 0x0000FFFF0000FFFFull) << 16 | (row >> 16 & 0x0000FFFF0000FFFFull);
  return row << 32 | row >> 32;
}

}  // namespace

// Decodes whole tiles only, so trailing bytes short of a tile are ignored. Tiles from count on
// keep their old pixels, which is why KeptTiles clears the leftovers of a longer decode itself.
void decodeTiles(std::span<const uint8_t> raw, int count, DecodedTiles& tiles) {
  int whole = int(std::min<size_t>(raw.size() / StoredTileBytes, MaxTiles));
  count = std::clamp(count, 0, whole);
  for (int n = 0; n < count; ++n) {
    const uint8_t* tile = raw.data() + n * StoredTileBytes;
    uint8_t* out = tiles.pixels.data() + n * DecodedTileBytes;
    for (int r = 0; r < TileSide; ++r) {
      // Planes 0 and 1 of a row are neighbouring bytes, planes 2 and 3 lie 16 bytes later. Each
      // spread byte is 0 or 1, so a shift of up to 3 stays inside its byte. Row bytes 0x80, 0x00
      // and, 16 later, 0x80, 0x00 give the first pixel index 1 + 4 = 5.
      uint64_t row = PlaneSpread[tile[2 * r]] | PlaneSpread[tile[2 * r + 1]] << 1 |
                     PlaneSpread[tile[2 * r + 16]] << 2 | PlaneSpread[tile[2 * r + 17]] << 3;
      std::memcpy(out + TileSide * r, &row, TileSide);
    }
  }
}

// The inverse of decodeTiles for one tile; only the low four bits of an index are kept. Index 5 at
// row 1, column 0 sets bit 7 of byte 2 (plane 0) and of byte 18 (plane 2).
std::array<uint8_t, StoredTileBytes> encodeTile(std::span<const uint8_t, DecodedTileBytes> indices) {
  std::array<uint8_t, StoredTileBytes> stored{};
  for (int r = 0; r < TileSide; ++r)
    for (int c = 0; c < TileSide; ++c) {
      uint8_t index = indices[8 * r + c];
      for (int plane = 0; plane < 4; ++plane)
        if ((index >> plane) & 1) stored[2 * r + (plane & 1) + (plane >> 1) * 16] |= uint8_t(0x80 >> c);
    }
  return stored;
}

void drawTile(TileSheet& sheet, const DecodedTiles& tiles, int tile, int x, int y, int flips, int indexBase,
              const TileColours* colours, DisplaySheet* display) {
  // The mask folds a tile number into the decoded tiles, which works as long as MaxTiles is a
  // power of two. Nothing checks x and y here: the whole 8 x 8 square must lie on the sheet.
  const uint8_t* source = tiles.pixels.data() + (tile & (MaxTiles - 1)) * DecodedTileBytes;
  bool mirror = flips & FlipHorizontal, upsideDown = flips & FlipVertical;
  if (colours) {
    // Indices 0..15 on a base that is a multiple of 16: one row of 16 colours.
    int at = y * SheetSide + x;
    // The base becomes a row number: 176 >> 4 is row 11.
    return colours->drawTile(source, (indexBase >> 4) & 15, mirror, upsideDown, &sheet[at],
                             display ? &(*display)[at] : nullptr, SheetSide);
  }
  uint16_t base = uint16_t(indexBase);
  for (int row = 0; row < TileSide; ++row) {
    uint64_t line;
    std::memcpy(&line, source + row * TileSide, TileSide);
    // The source is read top to bottom, and flipping moves the target: upside down, source row 0
    // lands on sheet row y + 7.
    widenRow(mirror ? reverseBytes(line) : line, base, &sheet[(y + (upsideDown ? 7 - row : row)) * SheetSide + x]);
  }
}

namespace {

constexpr int Codes = 256;

// Reads tiles [first, first + count) at offset into the stored tiles at byte 32 * first, in one read.
void readTiles(ImageRegions& image, uint32_t offset, int first, int count, SheetRegions& regions) {
  // The place in the buffer follows the tile number, so tiles from 256 on start at byte 8192 and
  // can be addressed directly by number after decoding.
  image.read(offset,
             std::span(regions.tiles).subspan(size_t(first) * StoredTileBytes, size_t(count) * StoredTileBytes));
}

// Four TileWords a code, quadrants 0 to 3, as stored (8 bytes a code).
void takeTileWords(const std::array<uint8_t, Codes * 8>& bytes, SheetRegions& regions) {
  for (int i = 0; i < Codes * 4; ++i) regions.words[i] = TileWord(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

// Tile offsets of quadrants 0-3 by orientation: a flipped object is the mirror image of the whole picture.
constexpr int QuadrantTileOffsets[4][4] = {{0, 1, 16, 17}, {1, 0, 17, 16}, {16, 17, 0, 1}, {17, 16, 1, 0}};

// Takes two reads: the record itself, then the first tile's number through the pointer in its
// bytes 10 to 12. A record that was not delivered is all zeros.
SpriteRecord readSpriteRecord(ImageRegions& image, uint32_t offset) {
  std::array<uint8_t, SpriteRecordBytes> bytes{};
  image.read(offset, bytes);
  SpriteRecord record;
  record.pairLayout = bytes[0];
  record.shape = bytes[1];
  record.size = bytes[4];
  record.attributes = bytes[9];
  record.firstTile = image.wordAt(readStoredPointer(&bytes[10]));
  return record;
}

}  // namespace

SpriteRecord readObject1Record(ImageRegions& image, uint32_t list) {
  // Both pointers of the list in one read; the second is used only for the 0x00EE first tile.
  std::array<uint8_t, 6> pointers{};
  image.read(list, pointers);
  SpriteRecord record = readSpriteRecord(image, readStoredPointer(&pointers[0]));
  // The step to the second record is taken once: if that record holds the same first tile again,
  // it is used as it is.
  return record.firstTile == NextRecordTile ? readSpriteRecord(image, readStoredPointer(&pointers[3])) : record;
}

void readObject2Words(ImageRegions& image, uint32_t step, std::span<TileWord, 4> words) {
  std::array<uint8_t, 8> bytes{};
  // There are two levels here: step holds a pointer, and that pointer leads to the eight bytes of
  // the four words.
  image.read(image.pointerAt(step), bytes);
  for (int q = 0; q < 4; ++q) words[q] = TileWord(bytes[2 * q] | bytes[2 * q + 1] << 8);
}

void readTileSheetRegions(ImageSource& source, uint32_t tileOffset, uint32_t metatileOffset, int count,
                          SheetRegions& regions) {
  ImageRegions image(source);
  // The clamped count is kept with the regions because the draw step decodes that many tiles; a
  // negative count reads none.
  regions.tileCount = std::clamp(count, 0, MaxTiles);
  readTiles(image, tileOffset, 0, regions.tileCount, regions);
  std::array<uint8_t, Codes * 8> words{};
  image.read(metatileOffset, words);
  takeTileWords(words, regions);
}

void readObjectSheet2Regions(ImageSource& source, uint32_t tileOffset, uint32_t tableOffset, SheetRegions& regions) {
  ImageRegions image(source);
  regions.tileCount = MaxTiles;
  readTiles(image, tileOffset, 0, MaxTiles, regions);
  std::array<uint8_t, Codes * 3> table{};
  image.read(tableOffset, table);
  // The table entry is itself a pointer to the step, so each code follows two pointers before its
  // words are reached.
  for (int n = 0; n < Codes; ++n)
    readObject2Words(image, readStoredPointer(&table[n * 3]), std::span(regions.words).subspan(n * 4).first<4>());
}

void readObjectSheet1Regions(ImageSource& source, uint32_t tileOffset, uint32_t tableOffset, SheetRegions& regions) {
  ImageRegions image(source);
  // The shared tiles take numbers 0 to 255 and the tiles at tileOffset 256 to 511. This matches
  // the 0x1FF mask in spritePlacements, which keeps sprite tile numbers within these 512.
  regions.tileCount = 512;
  readTiles(image, SharedSpriteTilesOffset, 0, 256, regions);
  readTiles(image, tileOffset, 256, 256, regions);
  std::array<uint8_t, Codes * 3> table{};
  image.read(tableOffset, table);
  for (int n = 0; n < Codes; ++n) regions.records[n] = readObject1Record(image, readStoredPointer(&table[n * 3]));
}

void drawTileWordSheet(const SheetRegions& regions, TileSheet& sheet, const TileColours* colours,
                       DisplaySheet* display) {
  DecodedTiles tiles;
  decodeTiles(regions.tiles, regions.tileCount, tiles);
  drawTileWordSheet(regions, tiles, sheet, colours, display);
}

// Takes tiles that are already decoded, so one decode can serve several sheets. The sheet is not
// filled beforehand, since all four quadrants of each code are placed.
void drawTileWordSheet(const SheetRegions& regions, const DecodedTiles& tiles, TileSheet& sheet,
                       const TileColours* colours, DisplaySheet* display) {
  for (int n = 0; n < Codes; ++n)
    for (int q = 0; q < 4; ++q)
      placeTileWord(sheet, tiles, quadrantX(n, q), quadrantY(n, q), regions.words[n * 4 + q], colours, display);
}

void drawObjectSheet1(const SheetRegions& regions, TileSheet& sheet, const TileColours* colours,
                      DisplaySheet* display) {
  DecodedTiles tiles;
  decodeTiles(regions.tiles, regions.tileCount, tiles);
  drawObjectSheet1(regions, tiles, sheet, colours, display);
}

void drawObjectSheet1(const SheetRegions& regions, const DecodedTiles& tiles, TileSheet& sheet,
                      const TileColours* colours, DisplaySheet* display) {
  // A sprite object may cover only one or two of its four quadrants, so the rest must be set to
  // index 0, or its colour, or an earlier drawing would show through.
  sheet.fill(colours ? colours->sheetColour(0) : 0);
  if (colours && display) display->fill(colours->displayColour(0));
  for (int n = 0; n < Codes; ++n) placeSpriteObject(sheet, tiles, n, regions.records[n], colours, display);
}

// Leaves palette indices in the sheet, as no colours are passed on; finishSheet is the step that
// colours it.
void buildTileSheet(ImageSource& image, uint32_t tileOffset, uint32_t metatileOffset, int count, TileSheet& sheet) {
  SheetRegions regions;
  readTileSheetRegions(image, tileOffset, metatileOffset, count, regions);
  drawTileWordSheet(regions, sheet);
}

void buildObjectSheet2(ImageSource& image, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet) {
  SheetRegions regions;
  readObjectSheet2Regions(image, tileOffset, tableOffset, regions);
  drawTileWordSheet(regions, sheet);
}

void buildObjectSheet1(ImageSource& image, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet) {
  SheetRegions regions;
  readObjectSheet1Regions(image, tileOffset, tableOffset, regions);
  drawObjectSheet1(regions, sheet);
}

void buildTileSheet(FileSystem& files, const std::string& imagePath, uint32_t tileOffset, uint32_t metatileOffset, int count,
                    TileSheet& sheet) {
  readingImage(files, imagePath, [&](ImageSource& image) { buildTileSheet(image, tileOffset, metatileOffset, count, sheet); });
}

void buildObjectSheet2(FileSystem& files, const std::string& imagePath, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet) {
  readingImage(files, imagePath, [&](ImageSource& image) { buildObjectSheet2(image, tileOffset, tableOffset, sheet); });
}

void buildObjectSheet1(FileSystem& files, const std::string& imagePath, uint32_t tileOffset, uint32_t tableOffset, TileSheet& sheet) {
  readingImage(files, imagePath, [&](ImageSource& image) { buildObjectSheet1(image, tileOffset, tableOffset, sheet); });
}

// Fills the first entries of placements and returns how many count; the others are left unset. An
// unflipped record of size 0 and a shape other than 2 gives one tile, and size 1 gives four.
int spritePlacements(int code, const SpriteRecord& record, std::array<TilePlacement, 4>& placements) {
  bool pair = record.shape == 2 && record.size == 0;
  int flips = record.attributes >> 6;
  // Unflipped: one tile, a pair, or all four; any size but 0 counts as large. Flipped: all four, as the
  // quadrant table mirrors the whole 16x16 picture.
  int quadrants = flips != 0 || record.size != 0 ? 4 : pair ? 4 : 1;
  // Bits 1 to 3 select one of eight rows of 16 colours in the upper half of the palette:
  // attributes 0x36 give 3 * 16 + 128 = 176.
  int indexBase = ((record.attributes >> 1) & 7) * 16 + 128;
  int count = 0;
  for (int q = 0; q < quadrants; ++q) {
    // A pair keeps two quadrants, flipped or not: 0 and 1 for layout 7, otherwise 0 and 2.
    if (pair && (record.pairLayout == 7 ? q >= 2 : (q & 1) != 0)) continue;
    // The sum wraps within 512 tiles: first tile 0x1FF with offset 1 becomes tile 0.
    int tile = (record.firstTile + QuadrantTileOffsets[flips][q]) & 0x1FF;
    placements[count++] = TilePlacement{tile, quadrantX(code, q), quadrantY(code, q), flips, indexBase};
  }
  return count;
}

void placeSpriteObject(TileSheet& sheet, const DecodedTiles& tiles, int code, const SpriteRecord& record,
                       const TileColours* colours, DisplaySheet* display) {
  std::array<TilePlacement, 4> placements;
  int count = spritePlacements(code, record, placements);
  for (int i = 0; i < count; ++i) {
    const TilePlacement& p = placements[i];
    drawTile(sheet, tiles, p.tile, p.x, p.y, p.flips, p.indexBase, colours, display);
  }
}

// Colours are stored low byte first. Stored 0x001F, full red, becomes 0x7C00, and undelivered
// zeros become black.
Palette loadPalette(ImageSource& source, uint32_t offset) {
  std::array<uint8_t, StoredPaletteBytes> stored{};
  ImageRegions image(source);
  image.read(offset, stored);
  Palette palette{};
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = convertColour(uint16_t(stored[2 * i] | stored[2 * i + 1] << 8));
  return palette;
}

Palette loadPalette(FileSystem& files, const std::string& imagePath, uint32_t offset) {
  return readingImage(files, imagePath, [&](ImageSource& image) { return loadPalette(image, offset); });
}

// Must run once on a sheet of indices: a second pass would take the low byte of each colour for an
// index.
void applyPalette(TileSheet& sheet, const Palette& palette) {
  // Four entries a step through one 64-bit word: plain lookups, which the compiler would otherwise turn into
  // slow lane-by-lane vector code. Each lane maps alone, so the byte order does not matter.
  static_assert(SheetPixels % 4 == 0);
  for (uint16_t* entry = sheet.data(); entry != sheet.data() + SheetPixels; entry += 4) {
    uint64_t four;
    std::memcpy(&four, entry, 8);
    four = uint64_t(palette[four & 0xFF]) | uint64_t(palette[four >> 16 & 0xFF]) << 16 |
           uint64_t(palette[four >> 32 & 0xFF]) << 32 | uint64_t(palette[four >> 48 & 0xFF]) << 48;
    std::memcpy(entry, &four, 8);
  }
}

void finishSheet(ImageSource& image, uint32_t paletteOffset, TileSheet& sheet, std::span<uint16_t, SheetPixels> pixels) {
  applyPalette(sheet, loadPalette(image, paletteOffset));
  // The caller may pass the sheet's own storage as the target; colouring in place has then done
  // the work and no copy is needed.
  if (pixels.data() != sheet.data()) std::copy(sheet.begin(), sheet.end(), pixels.begin());
}

void finishSheet(FileSystem& files, const std::string& imagePath, uint32_t paletteOffset, TileSheet& sheet,
                 std::span<uint16_t, SheetPixels> pixels) {
  readingImage(files, imagePath, [&](ImageSource& image) { finishSheet(image, paletteOffset, sheet, pixels); });
}

// The whole of out is written whatever happens: with 3 of 8 bytes delivered, the last 5 are zero.
// Callers can therefore ignore the count.
size_t ImageRegions::read(uint32_t offset, std::span<uint8_t> out) {
  // What the image does not deliver reads as zeros.
  size_t delivered = isAddressableOffset(offset) ? image_.read(offset, out) : 0;
  std::fill(out.begin() + std::ptrdiff_t(delivered), out.end(), uint8_t(0));
  return delivered;
}

uint32_t ImageRegions::pointerAt(uint32_t offset) {
  uint8_t bytes[3];
  read(offset, bytes);
  return readStoredPointer(bytes);
}

// At the last byte of the image the missing high byte is zero, so a final 0x34 reads as 0x0034.
uint16_t ImageRegions::wordAt(uint32_t offset) {
  uint8_t bytes[2];
  read(offset, bytes);
  return uint16_t(bytes[0] | bytes[1] << 8);
}



// The granule count rounds up: 40000 held bytes need 3 granules, the last with 7232 bytes.
// delivered_ is computed from held_, so held_ must stay declared before it.
ImageGranules::ImageGranules(ImageSource& image, uint64_t reach)
    : image_(image), held_(size_t(std::min(image.length(), reach))),
      delivered_((held_ + GranuleBytes - 1) / GranuleBytes, NotFetched) {}

// Expects last to lie within delivered_, which read ensures by sending requests past held_
// elsewhere. The buffer is allocated on the first fetch, so an unused cache costs no image-sized
// memory.
void ImageGranules::fetch(size_t first, size_t last) {
  if (!bytes_) bytes_.reset(new uint8_t[held_]);
  for (size_t granule = first; granule <= last;) {
    if (delivered_[granule] != NotFetched) {
      ++granule;
      continue;
    }
    // Extends over neighbouring missing granules to fetch them in one read. For granules 0 to 3
    // with 1 already here, this makes two reads: 0 alone, then 2 and 3 together.
    size_t end = granule;
    while (end < last && delivered_[end + 1] == NotFetched) ++end;
    size_t from = granule * GranuleBytes, to = std::min(held_, (end + 1) * GranuleBytes);
    size_t got = image_.read(from, std::span(bytes_.get() + from, to - from));
    for (; granule <= end; ++granule) {
      size_t start = granule * GranuleBytes - from;
      // Splits the delivered total among the granules: 20000 bytes over two give 16384 and 3616.
      // Even a count of 0 replaces NotFetched, so a failed read is not repeated.
      delivered_[granule] = uint32_t(std::clamp(got, start, start + GranuleBytes) - start);
    }
  }
}

size_t ImageGranules::read(uint64_t offset, std::span<uint8_t> out) {
  if (out.empty() || offset >= length()) return 0;
  // A request that crosses held_ goes to the image whole, so its bytes are not assembled from two
  // sources and nothing is cached.
  if (offset + out.size() > held_) return image_.read(offset, out);
  // The last byte decides the last granule: 10 bytes at 16380 end at 16389 and need granules 0 and
  // 1.
  size_t first = size_t(offset) / GranuleBytes, last = size_t(offset + out.size() - 1) / GranuleBytes;
  fetch(first, last);
  // Delivered up to the first byte that the image did not deliver (a read that failed or came short).
  size_t count = out.size();
  for (size_t granule = first; granule <= last; ++granule) {
    size_t deliveredEnd = granule * GranuleBytes + delivered_[granule];
    // The bound is the nearer of the request's end and the granule's end, so a short last granule
    // counts as a gap only if the request needs more than it holds.
    if (deliveredEnd < std::min<size_t>(offset + out.size(), (granule + 1) * GranuleBytes)) {
      // Stopping at the first gap makes the result one unbroken run. With 16382 bytes delivered in
      // granule 0, that request at 16380 returns 2, even if granule 1 is complete; a gap at or
      // before offset returns 0.
      count = deliveredEnd > offset ? deliveredEnd - size_t(offset) : 0;
      break;
    }
  }
  std::copy_n(bytes_.get() + offset, count, out.begin());
  return count;
}

}  // namespace tolvane
