// The decode a rebuild keeps for the next one: always that of the bytes read, whatever was decoded before.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "demo/demo_image.h"
#include "graphics/kept_tiles.h"
#include "graphics/views.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

std::vector<uint8_t> storedTiles(int count, uint8_t seed) {
  std::vector<uint8_t> raw(size_t(count) * StoredTileBytes);
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = uint8_t(seed + 37 * i);
  return raw;
}

TEST(KeptTiles, EveryDecodeIsThatOfAFreshDecodeOfTheBytesGiven) {
  std::vector<uint8_t> three = storedTiles(3, 1), changed = three, two = storedTiles(2, 9);
  changed[40] ^= 0x10;  // tile 1, one plane bit
  struct Step {
    const std::vector<uint8_t>* raw;
    int count;
  } steps[] = {{&three, 3}, {&three, 3}, {&changed, 3}, {&two, 2}, {&three, 3}, {&three, 1}};
  KeptTiles kept;
  for (const Step& step : steps) {
    auto fresh = std::make_unique<DecodedTiles>();
    decodeTiles(*step.raw, step.count, *fresh);
    EXPECT_EQ(kept.decode(*step.raw, step.count).pixels, fresh->pixels) << step.count;
  }
}

// A rebuild with what the last ones kept draws the sheets a rebuild from nothing draws, also when the image's
// tiles change where the level's slots point.
TEST(KeptTiles, ARebuildWithKeptDecodesDrawsWhatAFreshOneDraws) {
  std::vector<uint8_t> bytes = makeDemoImage();
  MemoryImage image(bytes);
  LevelDirectory directory = loadLevelDirectory(image);
  const LevelRecord& record = directory.levels[2];
  KeptDecodes kept;
  auto views = std::make_unique<Views>(), fresh = std::make_unique<Views>();
  auto check = [&](uint8_t level) {
    rebuildSheets(*views, image, directory.levels[level], level, SheetSources{true, true, true}, nullptr, &kept);
    rebuildSheets(*fresh, image, directory.levels[level], level, SheetSources{true, true, true});
    EXPECT_EQ(views->tileSheet, fresh->tileSheet) << int(level);
    EXPECT_EQ(views->objectSheet1, fresh->objectSheet1) << int(level);
    EXPECT_EQ(views->objectSheet2, fresh->objectSheet2) << int(level);
  };
  for (uint8_t level : {2, 3, 2}) check(level);
  Sheet before = views->tileSheet;
  // The level's first tiles and its own sprite tiles inverted in place: the slots are the same, the bytes not.
  for (uint32_t at : {record.slots[LevelRecord::TileGraphics], record.slots[LevelRecord::Object1Graphics]})
    for (uint32_t i = 0; i < 64 * StoredTileBytes; ++i) bytes[at + i] ^= 0xFF;
  check(2);
  EXPECT_NE(views->tileSheet, before);
}

}  // namespace

}  // namespace tolvane
