#pragma once
// Synthetic cartridge images for tests: a zeroed image of the expected layout on which a test places only
// what it needs (level directory slots, room tables, rooms), in memory and then on disk.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "rom/layout.h"

namespace tolvane {

class SyntheticImage {
public:
  explicit SyntheticImage(size_t size = BaseImageEnd) : bytes(size, 0) {}

  std::vector<uint8_t> bytes;

  void put(uint32_t offset, std::initializer_list<uint8_t> values);
  void put(uint32_t offset, const std::vector<uint8_t>& values);
  void pointer(uint32_t at, uint32_t fileOffset);  // a 3-byte stored pointer

  // A level directory slot of a level, as a stored pointer.
  void setSlot(int level, int slot, uint32_t fileOffset);
  // Places a level's two room tables (slots 11 and 12) and remembers them for setRoom.
  void placeTables(int level, uint32_t exitsAndTilePointers, uint32_t objectPointers);
  // A room's exit byte and both pointers in the level's tables placed before.
  void setRoom(int level, uint8_t room, uint8_t exits, uint32_t tileOffset, uint32_t objectOffset);
  // Fills a room's data: tile i = tile(i), objects of cell i = objects(i) (set 1 low, set 2 high).
  template <class TileFn, class ObjectFn>
  void fillRoom(uint32_t tileOffset, uint32_t objectOffset, TileFn tile, ObjectFn objects) {
    for (uint32_t i = 0; i < 256; ++i) {
      bytes[tileOffset + i] = uint8_t(tile(i));
      uint16_t word = uint16_t(objects(i));
      bytes[objectOffset + 2 * i] = uint8_t(word);
      bytes[objectOffset + 2 * i + 1] = uint8_t(word >> 8);
    }
  }

  uint32_t tilesTable(int level) const { return tilesTables_[level]; }
  uint32_t objectsTable(int level) const { return objectsTables_[level]; }

  // A typical image of the base length: every level's tables placed, every room given data that differs
  // per level (16 distinct rooms a level, room r using those of r mod 16).
  static SyntheticImage standard();
  static uint32_t standardTileOffset(int level, int room);
  static uint32_t standardObjectOffset(int level, int room);

private:
  uint32_t tilesTables_[11] = {};
  uint32_t objectsTables_[11] = {};
};

// A temporary folder removed with everything in it when the object goes away.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes bytes to a file of the folder and returns its path.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  // The names in the folder, so a test can see that nothing was left behind (a temporary copy, a journal).
  std::set<std::string> names() const;

private:
  std::filesystem::path path_;
};

std::vector<uint8_t> readFile(const std::string& path);

// The offsets at which two byte strings differ (past the shorter one's end every offset counts), for readable
// byte-for-byte checks.
std::vector<size_t> differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace tolvane
