/*
 * Builds cartridge images in memory and gives tests a scratch folder to keep them in. Stored
 * pointers go through put, whose at() throws past the image's end, and setRoom needs placeTables
 * for its level first. standard() combines these steps into a filled image, which TempDir::write
 * can save and readFile and differences can compare afterwards.
 */
#include "support/synthetic_image.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace tolvane {

void SyntheticImage::put(uint32_t offset, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) bytes.at(offset++) = v;
}

void SyntheticImage::put(uint32_t offset, const std::vector<uint8_t>& values) {
  for (uint8_t v : values) bytes.at(offset++) = v;
}

void SyntheticImage::pointer(uint32_t at, uint32_t fileOffset) {
  uint8_t raw[3];
  writeStoredPointer(fileOffset, raw);
  put(at, {raw[0], raw[1], raw[2]});
}

void SyntheticImage::setSlot(int level, int slot, uint32_t fileOffset) {
  pointer(LevelDirectoryOffset + level * LevelRecordStride + slot * 3, fileOffset);
}

void SyntheticImage::placeTables(int level, uint32_t exitsAndTilePointers, uint32_t objectPointers) {
  setSlot(level, 11, exitsAndTilePointers);
  setSlot(level, 12, objectPointers);
  tilesTables_[level] = exitsAndTilePointers;
  objectsTables_[level] = objectPointers;
}

void SyntheticImage::setRoom(int level, uint8_t room, uint8_t exits, uint32_t tileOffset, uint32_t objectOffset) {
  // Offset 0 stands for tables not yet placed, so a tile table cannot lie at the very start of the
  // image.
  if (!tilesTables_[level]) throw std::logic_error("placeTables first");
  bytes.at(tilesTables_[level] + room) = exits;
  // The 256 exit bytes come first, then 3 bytes a room: room 2's tile pointer is at table + 262.
  pointer(tilesTables_[level] + 256 + 3 * room, tileOffset);
  pointer(objectsTables_[level] + 3 * room, objectOffset);
}

// Tables at 0x50000 + L * 0x800. Each level has 16 distinct rooms of data from 0x60000 (0x300 a room, tiles
// then objects); room r uses the data of r mod 16, so the image keeps the base length.
uint32_t SyntheticImage::standardTileOffset(int level, int room) {
  // 0x300 bytes hold 256 tile bytes and 256 two-byte object words. Level 1, room 18 gives 0x60000
  // + (16 + 2) * 0x300 = 0x63600.
  return 0x60000 + (level * 16 + room % 16) * 0x300;
}

uint32_t SyntheticImage::standardObjectOffset(int level, int room) { return standardTileOffset(level, room) + 0x100; }

SyntheticImage SyntheticImage::standard() {
  SyntheticImage image;
  for (int level = 0; level < 11; ++level) {
    // The tile side takes 256 + 768 = 0x400 bytes, so the object pointers start right after it and
    // both fit in the level's 0x800.
    image.placeTables(level, 0x50000 + level * 0x800, 0x50400 + level * 0x800);
    for (int room = 0; room < 256; ++room) {
      uint32_t tiles = standardTileOffset(level, room);
      uint32_t objects = standardObjectOffset(level, room);
      image.setRoom(level, uint8_t(room), uint8_t(room & 0x0F), tiles, objects);
      if (room >= 16) continue;
      // In level 2, room 3, cell 0 gets tile 17 and objects 0xFFFF; cell 1 gets tile 18 and
      // objects 0x0304.
      image.fillRoom(tiles, objects, [&](uint32_t i) { return (i + room + level * 7) & 0xFF; },
                     [&](uint32_t i) { return i % 5 == 0 ? 0xFFFF : ((room + i) & 0xFF) | ((level + i) & 0xFF) << 8; });
    }
  }
  return image;
}

TempDir::TempDir() {
  std::random_device device;
  auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("tolvane-test-" + std::to_string(device()));
    // create_directory returns false for a folder that exists, so a name already taken is passed
    // over and not shared.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::string target = file(name);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + target);
  return target;
}

std::set<std::string> TempDir::names() const {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) found.insert(entry.path().filename().string());
  return found;
}

std::vector<uint8_t> readFile(const std::string& path) {
  // A file that cannot be opened gives an empty vector, just as an empty file does.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// {1, 2, 3} against {1, 9} gives {1, 2}: index 1 differs and index 2 is past the shorter one.
std::vector<size_t> differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::vector<size_t> at;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) at.push_back(i);
  return at;
}

}  // namespace tolvane
