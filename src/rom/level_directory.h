#pragma once
// The level directory: for each of the 11 levels, the file offsets of its graphics, palette and room tables.
#include <array>
#include <cstdint>
#include <string>

struct LevelRecord {
  // Slot 1 tile graphics, 2 object set 1 graphics, 3 palette, 11 exits and tile pointers, 12 object
  // pointers, 13 metatiles. A slot that could not be read whole stays 0, which no reader accepts.
  std::array<uint32_t, 20> slots{};

  static constexpr int TileGraphics = 1;
  static constexpr int Object1Graphics = 2;
  static constexpr int PaletteSlot = 3;
  static constexpr int ExitsAndTilePointers = 11;
  static constexpr int ObjectPointers = 12;
  static constexpr int Metatiles = 13;
};

struct LevelDirectory {
  std::array<LevelRecord, 11> levels{};
};

// Reads the 60 bytes at 0x42400 + L * 0x200 for every level, in one read per record.
LevelDirectory loadLevelDirectory(const std::string& imagePath);
