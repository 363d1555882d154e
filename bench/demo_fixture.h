#pragma once
// The demo image on disk for the length of a benchmark run, with level 2 (a dungeon with walls, objects and
// doors) loaded: its directory record, room tables and first room with data.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_files.h"
#include "demo/demo_image.h"
#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane::bench {

struct Demo {
  std::filesystem::path path;
  LevelDirectory directory;
  LevelTables tables;
  RoomData room;
  uint8_t level = 2, roomNumber = 0;

  explicit Demo(const char* name) : path(std::filesystem::temp_directory_path() / name) {
    auto bytes = makeDemoImage();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    directory = loadLevelDirectory(testFiles(), path.string());
    loadLevelTables(testFiles(), path.string(), directory.levels[level], tables);
    while (tables.roomTilePointers[roomNumber] == EmptyRoomOffset) ++roomNumber;
    loadRoom(testFiles(), path.string(), tables, roomNumber, room);
  }
  ~Demo() { std::filesystem::remove(path); }
  Demo(const Demo&) = delete;
  Demo& operator=(const Demo&) = delete;

  const LevelRecord& record() const { return directory.levels[level]; }
};

}  // namespace tolvane::bench
