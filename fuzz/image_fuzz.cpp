// A damaged cartridge image, given as a few patches over the demo image, read as the editor reads it: the level
// directory, one level's tables and one of its rooms, the regions of its tile sheet and palette, and the pointer
// chains of a few object codes of each set. Nothing may crash, read from the header or from an offset no stored
// pointer can address, claim a table or room read whole that the image does not hold, or place a sprite tile
// outside its cell. The pixels drawn from what is read are checked by the unit tests, once, not for every input.
//   Input: level, room, a 3-byte length the image is cut to (0: not cut), four object codes, then the patches.
#include <array>
#include <memory>

#include "graphics/sheet_assembly.h"
#include "patched_image.h"
#include "rom/layout.h"
#include "rom/room_data.h"

using namespace tolvane;

namespace {

constexpr int CodesPerInput = 4;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// Whether a load may say it read count bytes at offset whole.
bool wholeInside(uint32_t offset, uint32_t count, uint64_t length) {
  return isAddressableOffset(offset) && offset != EmptyRoomOffset && offset + uint64_t(count) <= length;
}

void checkPlacements(int code, const SpriteRecord& record) {
  std::array<TilePlacement, 4> placements;
  int count = spritePlacements(code, record, placements);
  require(count >= 1 && count <= 4);
  for (int i = 0; i < count; ++i) {
    const TilePlacement& p = placements[i];
    require(p.tile >= 0 && p.tile < 512 && p.indexBase >= 128 && p.indexBase + 15 <= 255);
    require((p.x == quadrantX(code, 0) || p.x == quadrantX(code, 1)) &&
            (p.y == quadrantY(code, 0) || p.y == quadrantY(code, 2)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputReader input({data, size});
  uint8_t level = uint8_t(input.byte() % LevelCount), room = input.byte();
  uint32_t cut = input.number(3);
  std::array<uint8_t, CodesPerInput> codes;
  for (uint8_t& code : codes) code = input.byte();
  PatchedImage patched(input, 64);
  std::span<const uint8_t> bytes = patched.bytes();
  if (cut != 0 && cut < bytes.size()) bytes = bytes.first(cut);
  CheckedImage image(bytes);

  LevelDirectory directory = loadLevelDirectory(image);
  const LevelRecord& record = directory.levels[level];
  LevelTables tables;
  loadLevelTables(image, record, tables);
  require(tables.exitsAndTilePointersLoaded ==
          wholeInside(record.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize, image.length()));
  require(tables.objectPointersLoaded ==
          wholeInside(record.slots[LevelRecord::ObjectPointers], ObjectPointersSize, image.length()));
  RoomData cells;
  require(loadRoomTiles(image, tables.roomTilePointers[room], cells) ==
          wholeInside(tables.roomTilePointers[room], RoomTilesSize, image.length()));
  require(loadRoomObjects(image, tables.roomObjectPointers[room], cells) ==
          wholeInside(tables.roomObjectPointers[room], RoomObjectsSize, image.length()));

  // The tile sheet's regions, and the pointer chains of the codes the input names: every code's chain goes the
  // same way, and all 256 of them would cost the whole time of a run.
  const auto& slots = record.slots;
  static auto regions = std::make_unique<SheetRegions>();
  readTileSheetRegions(image, slots[LevelRecord::TileGraphics], slots[LevelRecord::Metatiles], MaxTiles, *regions);
  ImageRegions reader(image);
  for (uint8_t code : codes) {
    std::array<TileWord, 4> words;
    readObject2Words(reader, reader.pointerAt(ObjectSet2TableOffset + 3 * code), words);
    checkPlacements(code, readObject1Record(reader, reader.pointerAt(ObjectSet1TableOffset + 3 * code)));
  }
  loadPalette(image, slots[LevelRecord::PaletteSlot]);
  return 0;
}
