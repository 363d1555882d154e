#pragma once
// Fixed places of the cartridge image and the 3-byte pointers that the game's tables hold.
#include <array>
#include <cstdint>
#include <string>

namespace tolvane {

class FileSystem;

// Console address 0xC00000 is ROM byte 0, which lies at file offset 0x200 (after the header).
inline constexpr uint32_t PointerBias = 0xBFFE00;
// The translation of stored pointer 0xFFFFFF: marks a room without data of that kind.
inline constexpr uint32_t EmptyRoomOffset = 0x4001FF;
// End of the unexpanded image; expansion space starts here.
inline constexpr uint32_t BaseImageEnd = 0x100200;

inline constexpr uint32_t LevelDirectoryOffset = 0x42400;
inline constexpr uint32_t LevelRecordStride = 0x200;
inline constexpr uint32_t LevelRecordSize = 60;  // the 20 slots of a record that the editor reads
// The bookkeeping of the 1 MiB blocks appended to the image, kept in 9 bytes inside the ROM area so that it
// travels with the file.
inline constexpr uint32_t ExpansionHeaderOffset = 0xF0000;
inline constexpr uint32_t ExpansionHeaderSize = 9;
inline constexpr uint32_t ObjectSet1TableOffset = 0xCAE6;
inline constexpr uint32_t ObjectSet2TableOffset = 0xCD53;
inline constexpr uint32_t SharedObjectGraphicsOffset = 0x200;
inline constexpr int LevelCount = 11;

// The room each level opens at when it is chosen (World Map, Caves, levels 1 to 8, Final).
inline constexpr std::array<uint8_t, LevelCount> LevelStartRooms = {0x77, 0x6E, 0x73, 0x71, 0x70, 0x71,
                                                                   0x71, 0x70, 0x73, 0x72, 0x30};

// The levels' names as the Level menu and the status bar show them.
inline constexpr std::array<const char*, LevelCount> LevelNames = {
    "World Map", "Caves", "Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6", "Level 7", "Level 8",
    "Final"};

// Offsets that a stored pointer can address: 0x200 .. 0x4001FF.
inline constexpr bool isAddressableOffset(uint32_t offset) {
  return offset >= 0x200 && offset <= EmptyRoomOffset;
}

// Unsigned little-endian integers of 1 to 4 bytes, as every table, record and file of the editor holds them.
inline constexpr uint32_t readLittleEndian(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

inline constexpr void writeLittleEndian(uint8_t* bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[i] = uint8_t(value >> (8 * i));
}

// File offset from the 3 bytes of a stored pointer. A pointer below 0xC00000 wraps to a value above
// EmptyRoomOffset, which every reader refuses as outside the image.
inline constexpr uint32_t readStoredPointer(const uint8_t* bytes) {
  return (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16) - PointerBias;
}

// The 3 bytes of the stored pointer for a file offset, least significant first.
inline constexpr void writeStoredPointer(uint32_t offset, uint8_t* bytes) {
  writeLittleEndian(bytes, offset + PointerBias, 3);
}

// The level directory: for each of the 11 levels, the file offsets of its graphics, palette and room tables.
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
LevelDirectory loadLevelDirectory(FileSystem& files, const std::string& imagePath);
class ImageSource;

LevelDirectory loadLevelDirectory(ImageSource& image);

// An image of whole 32 KiB banks has lost its 512-byte header (the game's own images are a header longer), so
// every offset read from it is 512 bytes off.
inline constexpr uint64_t RomBankSize = 0x8000;
inline constexpr bool looksHeaderless(uint64_t length) { return length > 0 && length % RomBankSize == 0; }

// The settings file the editor keeps beside the image: its name and fixed layout of 4414 bytes.
inline constexpr const char* SettingsFileName = "tolme.dat";
inline constexpr uint32_t SettingsFileSize = 4414;
inline constexpr uint32_t SettingsHiddenOffset = 48;
inline constexpr uint32_t SettingsOptionsOffset = 55;
inline constexpr uint32_t SettingsStateOffset = 311;
inline constexpr uint32_t SettingsFreedRoomsOffset = 316;

}  // namespace tolvane
