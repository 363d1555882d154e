#pragma once
// What a script run from the editor gets and gives back: a copy of the current level (its tables and every room's
// cells as they are in memory, unsaved ones included), the current room and the selection; and, when it returns,
// the rooms whose cells it changed. The editor applies those as one undo step; nothing else of the script reaches
// the editor.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

class FileSystem;

// A selected cell: its room and its place in the room (x, y from 0 to 15).
struct ScriptCell {
  uint8_t room = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  bool operator==(const ScriptCell&) const = default;
};

struct ScriptInput {
  std::string name;    // the script's file name, which names its undo step
  std::string path;    // where it was read from, for its traceback
  std::string source;  // its text
  uint8_t level = 0;
  LevelRecord record;
  LevelTables tables;
  std::array<RoomData, 256> rooms{};
  // Whether each room's tile and object bytes were read whole (a room that was not cannot be changed).
  std::array<bool, 256> tilesRead{};
  std::array<bool, 256> objectsRead{};
  uint8_t currentRoom = 0;
  std::optional<std::vector<ScriptCell>> selection;  // nothing: no cells are selected
  std::string imagePath;  // the level's pictures are drawn from the image's graphics
  FileSystem* files = nullptr;
};

struct ScriptChange {
  uint8_t room = 0;
  RoomData cells;
};

enum class ScriptEnd { Finished, Failed, Stopped };

struct ScriptResult {
  ScriptEnd end = ScriptEnd::Finished;
  std::vector<ScriptChange> changes;  // only when it finished: the rooms whose cells differ from the input's
  std::string error;                  // when it failed: the traceback
};

}  // namespace tolvane
