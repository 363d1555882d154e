/*
 * Builds test graphics inside a SyntheticImage: the tile makers return plain colour indices,
 * putTile encodes them, and the other helpers write words and stored pointers. Words are stored
 * low byte first throughout. The helpers reserve nothing and do not look for overlaps, so a test
 * picks offsets that keep its pieces apart.
 */
#include "support/synthetic_graphics.h"

#include "graphics/sheet_assembly.h"
#include "rom/layout.h"

namespace tolvane {

TileIndices numberedTile(int number) {
  TileIndices tile{};
  for (int k = 0; k < 64; ++k) tile[k] = uint8_t(k & 15);
  // Number 0x2A7 puts 7, 10 and 2 in pixels 0 to 2; bits above the low 12 are dropped.
  for (int i = 0; i < 3; ++i) tile[i] = uint8_t((number >> (4 * i)) & 15);
  return tile;
}

TileIndices flatTile(uint8_t index) {
  TileIndices tile{};
  tile.fill(index);
  return tile;
}

void putTile(SyntheticImage& image, uint32_t base, int number, const TileIndices& indices) {
  auto stored = encodeTile(indices);
  // 64 pixels of 4 bits take 32 bytes, so tile 256 lies at base + 0x2000.
  image.put(base + 32 * uint32_t(number), std::vector<uint8_t>(stored.begin(), stored.end()));
}

void putPalette(SyntheticImage& image, uint32_t offset, const std::array<uint16_t, 256>& stored) {
  for (int i = 0; i < 256; ++i) image.put(offset + 2 * i, {uint8_t(stored[i]), uint8_t(stored[i] >> 8)});
}

void putWords(SyntheticImage& image, uint32_t offset, std::initializer_list<uint16_t> words) {
  for (uint16_t word : words) {
    image.put(offset, {uint8_t(word), uint8_t(word >> 8)});
    offset += 2;
  }
}

void putMetatile(SyntheticImage& image, uint32_t tableOffset, int code, std::array<uint16_t, 4> words) {
  putWords(image, tableOffset + 8 * code, {words[0], words[1], words[2], words[3]});
}

void putObject2(SyntheticImage& image, int code, uint32_t stepAt, uint32_t wordsAt, std::array<uint16_t, 4> words) {
  image.pointer(ObjectSet2TableOffset + 3 * code, stepAt);
  image.pointer(stepAt, wordsAt);
  putWords(image, wordsAt, {words[0], words[1], words[2], words[3]});
}

void putSpriteRecord(SyntheticImage& image, uint32_t recordAt, const SpriteBytes& sprite) {
  // Bytes 0, 1, 4 and 9 carry the fields; the 0xAA between them differs from the zeroed image, so
  // a read at the wrong place shows.
  image.put(recordAt, {sprite.pairLayout, sprite.shape, 0xAA, 0xAA, sprite.size, 0xAA, 0xAA, 0xAA, 0xAA,
                       sprite.attributes});
  image.pointer(recordAt + 10, recordAt + 16);
  putWords(image, recordAt + 16, {sprite.firstTile});
}

void putObject1(SyntheticImage& image, int code, uint32_t listAt, const SpriteBytes& first,
                std::optional<SpriteBytes> second) {
  image.pointer(ObjectSet1TableOffset + 3 * code, listAt);
  image.pointer(listAt, listAt + 8);
  putSpriteRecord(image, listAt + 8, first);
  if (second) {
    // A record takes 18 bytes, so the first one, at listAt + 8 to + 25, stays clear of the second.
    image.pointer(listAt + 3, listAt + 32);
    putSpriteRecord(image, listAt + 32, *second);
  }
}

void placeTestGraphicsSlots(SyntheticImage& image, int level) {
  image.setSlot(level, LevelRecord::TileGraphics, TestTiles);
  image.setSlot(level, LevelRecord::Object1Graphics, TestSprites);
  image.setSlot(level, LevelRecord::PaletteSlot, TestPalette);
  image.setSlot(level, LevelRecord::Metatiles, TestMetatiles);
}

}  // namespace tolvane
