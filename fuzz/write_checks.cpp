#include "write_checks.h"

#include <algorithm>
#include <cstring>

namespace tolvane {

namespace {

bool inside(const Allowed& change, size_t at) { return at >= change.offset && at - change.offset < change.after.size(); }

// Each allowed change within the old image holds its old bytes or its new ones.
void checkAllowedChanges(const HeldImage& held, const Model& model, const std::vector<Allowed>& allowed) {
  size_t old = model.image.size();
  for (const Allowed& change : allowed) {
    if (change.offset >= old || change.after.size() > old - change.offset) continue;
    const uint8_t* now = held.bytes() + change.offset;
    const uint8_t* before = &model.image[change.offset];
    if (std::memcmp(now, before, change.after.size()) == 0 ||
        std::memcmp(now, change.after.data(), change.after.size()) == 0)
      continue;
    // Where the image's pointers make two changes lie over each other (a room inside the level's tables),
    // a byte may hold what either of them writes; the rest of each change is its old bytes or its new ones.
    bool allOld = true, allNew = true;
    for (size_t i = 0; i < change.after.size(); ++i) {
      auto other = [&](const Allowed& o) { return &o != &change && inside(o, change.offset + i); };
      if (std::none_of(allowed.begin(), allowed.end(), other)) {
        allOld = allOld && now[i] == before[i];
        allNew = allNew && now[i] == change.after[i];
        continue;
      }
      bool written = now[i] == before[i] || std::any_of(allowed.begin(), allowed.end(), [&](const Allowed& o) {
                       return inside(o, change.offset + i) && o.after[change.offset + i - o.offset] == now[i];
                     });
      require(written);
    }
    require(allOld || allNew);
  }
}

// The pieces of the old image that the recorded changes reached, each once, in order.
std::vector<size_t> touchedPieces(const std::vector<std::pair<uint64_t, uint64_t>>& changes, size_t old) {
  std::vector<size_t> touched;
  for (auto [from, to] : changes)
    for (size_t piece = from / Piece * Piece; piece < std::min<uint64_t>(to, old); piece += Piece)
      touched.push_back(piece);
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  return touched;
}

}  // namespace

void checkChanges(const HeldImage& held, Model& model, const std::vector<Allowed>& allowed, bool mayExpand,
                  std::vector<size_t>& dirty) {
  size_t length = held.length();
  size_t old = model.image.size();
  require(length == old || (mayExpand && length == old + ExpansionBlockSize));
  static const std::vector<uint8_t> filled(ExpansionBlockSize, 0xFF);
  require(length == old || std::memcmp(held.bytes() + old, filled.data(), ExpansionBlockSize) == 0);
  auto covered = [&](size_t at) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const Allowed& change) { return inside(change, at); });
  };
  checkAllowedChanges(held, model, allowed);
  // A level's stored tables that a write reached (of any level: the image's pointers can make tables of two levels
  // share bytes) are read again when next asked for.
  std::vector<std::pair<uint64_t, uint64_t>>& changes = held.file->changes;
  for (uint8_t l = 0; l < LevelCount; ++l)
    if (std::any_of(changes.begin(), changes.end(), [&](auto change) { return model.tablesReach(l, change); }))
      model.tablesRead[l].reset();
  std::vector<size_t> touched = touchedPieces(changes, old);
  changes.clear();
  for (size_t piece : touched) {
    size_t count = std::min(Piece, old - piece);
    if (std::memcmp(held.bytes() + piece, &model.image[piece], count) == 0) continue;
    // Byte by byte only where a line of the piece differs.
    for (size_t line = piece; line < piece + count; line += Line) {
      size_t end = std::min(line + Line, piece + count);
      if (std::memcmp(held.bytes() + line, &model.image[line], end - line) == 0) continue;
      for (size_t at = line; at < end; ++at) require(held.bytes()[at] == model.image[at] || covered(at));
    }
    std::copy_n(held.bytes() + piece, count, &model.image[piece]);
    dirty.push_back(piece);
  }
  model.image.insert(model.image.end(), held.bytes() + old, held.bytes() + length);
}

void checkWholeImage(HeldImage& held, const Model& model) {
  require(held.files.find(held.path) == held.file.get() && held.length() == model.image.size());
}

void checkNewSpace(Model& model, Pointers at) {
  uint32_t tiles = at.first;
  require(at.second == tiles + RoomTilesSize && tiles >= BaseImageEnd && tiles + RoomSpaceSize <= model.image.size());
  require((tiles - ImageHeaderSize) % ExpansionBlockSize % RoomSpaceSize == 0);
  // A room's tiles or objects that start before the space and run into it use it as well.
  auto reaches = [&](uint32_t pointer, uint32_t size) {
    return pointer < tiles + RoomSpaceSize && uint64_t(pointer) + size > tiles;
  };
  auto uses = [&](Pointers other) {
    return reaches(other.first, RoomTilesSize) || reaches(other.second, RoomObjectsSize);
  };
  for (int r = 0; r < 256; ++r)
    if (r != model.room) require(!uses(model.pointers(uint8_t(r))));
  for (uint8_t l = 0; l < LevelCount; ++l) {
    if (l == model.level) continue;
    const LevelTables& tables = model.tablesAsStored(l);
    for (int r = 0; r < 256; ++r) require(!uses({tables.roomTilePointers[r], tables.roomObjectPointers[r]}));
  }
}

}  // namespace tolvane
