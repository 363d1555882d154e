#pragma once
// Stored tiles as a rebuild last decoded them, with their decode: the levels of an image often share their
// graphics, and the tile sheet and object set 2 draw the same tiles, so a rebuild whose tile bytes are those
// decoded last decodes nothing. The bytes themselves are compared, never where they were read from, so a sheet
// is always drawn from the bytes the rebuild read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graphics/sheet_assembly.h"

namespace tolvane {

class KeptTiles {
public:
  // The decode of the first count stored tiles of raw (as decodeTiles makes it), decoded again only when those
  // bytes differ from the ones decoded last. Valid until the next call.
  const DecodedTiles& decode(std::span<const uint8_t> raw, int count);

private:
  std::vector<uint8_t> stored_;          // the bytes decoded last
  std::unique_ptr<DecodedTiles> tiles_;  // made once and decoded into again
  size_t decodedBytes_ = 0;              // of tiles_, the bytes the last decode wrote
};

// What a rebuild keeps for the next one: the level's slot 1 tiles (the tile sheet and object set 2) and the
// object set 1 sprite tiles.
struct KeptDecodes {
  KeptTiles slotOne;
  KeptTiles objects1;
};

}  // namespace tolvane
