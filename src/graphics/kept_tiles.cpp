#include "graphics/kept_tiles.h"

#include <algorithm>

namespace tolvane {

const DecodedTiles& KeptTiles::decode(std::span<const uint8_t> raw, int count) {
  size_t bytes = size_t(std::clamp(count, 0, MaxTiles)) * StoredTileBytes;
  raw = raw.first(std::min(raw.size(), bytes));
  if (tiles_ && std::ranges::equal(raw, stored_)) return *tiles_;
  if (!tiles_) tiles_ = std::make_unique<DecodedTiles>();  // cleared once, as a new decode starts
  // The tiles past those decoded now are index 0, as in a new decode, also where the last decode held more.
  size_t decoded = raw.size() / StoredTileBytes * DecodedTileBytes;
  std::fill(tiles_->pixels.begin() + std::min(decoded, decodedBytes_), tiles_->pixels.begin() + decodedBytes_,
            uint8_t(0));
  decodeTiles(raw, count, *tiles_);
  decodedBytes_ = decoded;
  stored_.assign(raw.begin(), raw.end());
  return *tiles_;
}

}  // namespace tolvane
