#pragma once
// What the user is doing: level, room, selections, flags, window positions and option switches.
#include <array>
#include <cstdint>
#include <string>

#include "rom/room_buffer.h"

// The longest image path the editor takes (the stored path field holds 255 characters).
inline constexpr size_t RomPathMaxLength = 255;

// 256 option bytes kept whole in the settings file; bytes 8..255 are stored as they were read.
struct OptionFlags {
  std::array<uint8_t, 256> bytes{};

  static constexpr int tilesFromImage = 0;
  static constexpr int objects1FromImage = 1;
  static constexpr int noSaveWindowPositions = 2;
  static constexpr int noSaveState = 3;
  static constexpr int objects2FromImage = 4;
  static constexpr int objectSelection2Hidden = 5;
  static constexpr int showObjects1 = 6;
  static constexpr int showObjects2 = 7;

  uint8_t& operator[](int index) { return bytes[index]; }
  uint8_t operator[](int index) const { return bytes[index]; }
  // Flags are tested for exactly 1: a byte holding 2 is not "on" where 1 is asked for.
  bool isOne(int index) const { return bytes[index] == 1; }
};

enum SelectionMode : uint8_t { Tile = 0, Object1 = 1, Object2 = 2 };

// Window slots of windowPositions and windowSizes.
enum WindowSlot { MainSlot = 0, MapDataSlot = 1, TileSelectionSlot = 2, ObjectSelectionSlot = 3,
                  ObjectSelection2Slot = 4, RoomSelectionSlot = 5 };

struct EditorState {
  std::string romPath;
  uint8_t currentLevel = 0;
  uint8_t currentRoom = 0;
  uint8_t selectedTile = 0;
  uint8_t selectedObject = 0;
  uint8_t selectionMode = Tile;
  uint8_t mapChanged = 0;
  uint8_t painting = 0;
  uint8_t rebuildGraphics = 0;
  std::array<uint32_t, 7> windowPositions{};
  std::array<uint32_t, 7> windowSizes{};
  // Slot 0 Map Data, 1 Tile Selection, 2 Room Selection, 4 Object Selection; 3, 5, 6 belong to no window.
  std::array<uint8_t, 7> windowHidden{};
  OptionFlags options;
  FreedRooms freedRooms;
};
