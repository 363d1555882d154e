#pragma once
// What the write fuzz target keeps beside the editor: the image file, held in memory, and a model of what the
// user has seen, independent of the editor's memory, from which the changes an operation may make are worked out.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "patched_image.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "rom/room_management.h"
#include "support/memory_files.h"

namespace tolvane {

inline constexpr size_t MaxImageLength = BaseImageEnd + MaxExpansionBlocks * ExpansionBlockSize;

// A check that stops the run, naming its place so that a finding says which rule the editor broke.
inline void requireAt(bool condition, const char* file, int line) {
  if (condition) return;
  const char* name = std::strrchr(file, '/');
  std::fprintf(stderr, "write_fuzz: the check at %s:%d failed\n", name ? name + 1 : file, line);
  __builtin_trap();
}
#define require(condition) requireAt((condition), __FILE__, __LINE__)

// The image file the editor works on, held in memory: no system call is made for it, and every change of its
// bytes is recorded (MemoryFiles), which the checks after each operation look at.
struct HeldImage {
  MemoryFiles files;
  std::string path = "/held/write.bin";
  std::string away = path + ".away";  // where the image is while a failed read is injected
  std::shared_ptr<MemoryFiles::File> file;

  HeldImage() {
    file = files.put(path, demoBase());
    file->bytes.reserve(MaxImageLength);
  }
  const uint8_t* bytes() const { return file->bytes.data(); }
  size_t length() const { return file->bytes.size(); }
  void write(size_t offset, std::span<const uint8_t> bytes) const {
    std::copy(bytes.begin(), bytes.end(), file->bytes.begin() + ptrdiff_t(offset));
  }
};

using Pointers = std::pair<uint32_t, uint32_t>;  // tiles, objects

// What the user has seen, independent of the editor's memory: the image as last checked, the level's tables as
// the image stored them when the level was entered, the pointers the room operations gave since, the shown
// room's cells (and whether they are its own: a read that failed shows cells that may never be saved into the
// room), and the buffer.
struct Model {
  std::vector<uint8_t> image;
  uint8_t level = 0, room = 0;
  // Tables that were not read whole hold rooms without data where they were not read, and nothing of them or of
  // their rooms may be written.
  LevelTables stored;
  bool storedWhole = false;
  // Pointers a room operation gave a room since the level was entered or saved.
  std::array<std::optional<Pointers>, 256> given{};
  std::array<RoomCell, 256> cells{};
  bool unread = false;
  std::array<RoomCell, 256> bufferCells{};
  Pointers bufferPointers{0, 0};
  LevelDirectory directory;  // read once, when the image is opened, as the editor does
  // A level's tables as stored: read once an input, and again after anything was written.
  std::array<std::optional<LevelTables>, LevelCount> tablesRead{};

  Pointers pointers(uint8_t r) const {
    return given[r].value_or(Pointers{stored.roomTilePointers[r], stored.roomObjectPointers[r]});
  }
  LevelRecord record(uint8_t l) const { return directory.levels[l]; }
  // A level's tables read back from the image (or from nothing, when the read failed).
  LevelTables storedTables(uint8_t l, bool failed = false);
  const LevelTables& tablesAsStored(uint8_t l) {
    if (!tablesRead[l]) tablesRead[l] = storedTables(l);
    return *tablesRead[l];
  }
  // Whether the bytes from..to of a change lie over where level l's tables are stored.
  bool tablesReach(uint8_t l, std::pair<uint64_t, uint64_t> change) const;
  static bool whole(const LevelTables& tables) {
    return tables.exitsAndTilePointersLoaded && tables.objectPointersLoaded;
  }
  bool wholeInside(uint32_t offset, uint32_t count) const {
    return isAddressableOffset(offset) && offset != EmptyRoomOffset && offset + uint64_t(count) <= image.size();
  }
  // The room's cells as the image holds them at its pointers. A part without data there (EmptyRoomOffset, or
  // outside the image) keeps what was shown before; a read that failed, or tables that were not read, leave the
  // cells shown but not the room's own.
  void enterRoom(uint8_t r, bool failed, const std::array<RoomCell, 256>& shown);
  void enterLevel(uint8_t l, bool failed, const std::array<RoomCell, 256>& shown);
};

// A change the operation may make: at offset, the bytes there become `after` (or stay as they were).
struct Allowed {
  uint32_t offset;
  std::vector<uint8_t> after;
};

// The room's cells at its pointers, when the room may be saved.
void allowRoomSave(const Model& model, std::vector<Allowed>& allowed);
// The level's tables at its directory slots, when they may be saved.
void allowLevelSave(Model& model, std::vector<Allowed>& allowed);

}  // namespace tolvane
