#pragma once
// The 4 MiB images that the command line's whole-process benchmarks read: the demo grown to its largest (three
// appended blocks), and edited copies of it. Written to the temporary folder for the length of a run, or, when
// TOLVANE_BENCH_IMAGES names a folder, there and kept, so that the same files can be timed from outside (with
// /usr/bin/time, perf stat).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/demo_image.h"
#include "rom/room_data.h"
#include "rom/room_management.h"

namespace tolvane::bench {

using Bytes = std::vector<uint8_t>;

// The demo grown to its largest, the appended blocks as expansion leaves them (0xFF).
inline Bytes largestDemo() {
  Bytes image = makeDemoImage();
  image.resize(expectedImageLength(MaxExpansionBlocks), 0xFF);
  return image;
}

// Gives `perLevel` rooms of each of `levels` levels (from level 2 on) space in the appended blocks, as room
// creation does: each a copy of a room of the demo with two cells painted, its tile and object pointers in the
// level's tables pointing at it. The blocks are filled in turn, `perBlock` rooms each.
inline Bytes withCreatedRooms(Bytes image, int levels, int perLevel, int perBlock) {
  MemoryImage source(image);
  LevelDirectory directory = loadLevelDirectory(source);
  Bytes edited = image;
  int made = 0;
  for (int level = 2; level < 2 + levels; ++level) {
    const LevelRecord& record = directory.levels[level];
    uint32_t exits = record.slots[LevelRecord::ExitsAndTilePointers],
             objects = record.slots[LevelRecord::ObjectPointers];
    for (int room = 0; room < perLevel; ++room, ++made) {
      uint32_t at = expansionBlockStart(1 + made / perBlock) + (made % perBlock) * RoomSpaceSize;
      uint32_t from = 0x50000 + (room * 7 + level) % 64 * RoomSpaceSize;
      std::copy_n(image.begin() + from, RoomSpaceSize, edited.begin() + at);
      edited[at + (room * level) % 176] ^= 0x21;
      edited[at + 0x100 + (room * 3) % 352] ^= 0x12;
      writeStoredPointer(at, &edited[exits + 256 + 3 * room]);
      writeStoredPointer(at + RoomTilesSize, &edited[objects + 3 * room]);
    }
  }
  return edited;
}

// Where the benchmark's files go, and whether they are removed at its end.
struct ImageFolder {
  std::filesystem::path path;
  bool kept = false;

  ImageFolder() {
    const char* chosen = std::getenv("TOLVANE_BENCH_IMAGES");
    kept = chosen && *chosen;
    path = kept ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
    if (kept) std::filesystem::create_directories(path);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  void write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void remove(const std::vector<std::string>& names) const {
    if (kept) return;
    for (const std::string& name : names) std::filesystem::remove(file(name));
  }
};

}  // namespace tolvane::bench
