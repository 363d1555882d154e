// The editor's write paths driven as a user would, over the demo image with a few patches: up to 24 operations
// (move, paint, save room, save level, create room with or without the buffer's cells, share the buffered room,
// delete, copy, level switch), any of them run while the image cannot be opened. After each operation the image
// file must differ from what it was only in that operation's own bytes, and those bytes must be what the user
// saw: the room's cells as read from the image and painted, at the room's place in the level's tables as the
// image stores them (read back from the file, not the tables the editor holds in memory), or the level's tables
// at the level's directory slots. A new room's space must be in the expansion blocks and used by no other room.
// The model of what the user saw is write_model.h, the checks write_checks.h.
//   Input: level, patch count (0-7), the patches, then two bytes an operation: its kind (low 6 bits, modulo 10;
//   bit 6: questions answered Yes, bit 7: the image cannot be opened meanwhile) and its argument.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "patched_image.h"
#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "rom/room_management.h"
#include "shell/commands.h"
#include "shell/editor.h"
#include "shell/session/image_session.h"
#include "shell/level/room_dialogs.h"
#include "shell/level/room_saving.h"
#include "support/silent_platform.h"
#include "windows/tool_windows.h"
#include "write_checks.h"
#include "write_model.h"

using namespace tolvane;

namespace {

constexpr int MaxOperations = 24;

// Answers every Yes/No question as the operation says; the level's question (Yes, No, Cancel) with No.
class AnsweringPlatform : public SilentPlatform {
public:
  Answer answer = Answer::No;
  Answer askYesNo(WindowId, const std::string&, const std::string&) override { return answer; }
  bool showsViews() const override { return false; }  // what is written never depends on the pictures
};

bool sameCell(const RoomCell& a, const RoomCell& b) { return a.tile == b.tile && a.objects == b.objects; }

enum class Operation { Move, Paint, SaveRoom, SaveLevel, CreateEmpty, CreateFromBuffer, Share, Delete, Copy, Level };
constexpr int OperationKinds = 10;

// What the target keeps from input to input: the image, the editor on it, and the model of what the user saw.
struct Target {
  HeldImage held;
  AnsweringPlatform platform;
  std::unique_ptr<Editor> editor = std::make_unique<Editor>();
  Model model = [] {
    Model base;
    base.image.reserve(MaxImageLength);
    base.image = demoBase();
    return base;
  }();
};

// One operation of the input, and what stood before it.
struct Step {
  Operation operation;
  uint8_t argument;
  bool failing;  // the image cannot be opened while it runs
  bool yes;      // its questions are answered Yes
  Pointers pointersBefore;
  std::array<RoomCell, 256> cellsBefore;
  bool roomChangedBefore, tablesChangedBefore;
};

// Lays the input's patches over the held image and the model's, and starts the editor as start-up leaves it,
// the backup taken.
void startInput(Target& target, InputReader& input, std::vector<size_t>& dirty) {
  HeldImage& held = target.held;
  Model& model = target.model;
  uint8_t level = uint8_t(input.byte() % LevelCount);
  int patchCount = input.byte() % 8;
  PatchedImage patched(input, patchCount);
  std::span<const uint8_t> base = patched.bytes();
  for (auto [offset, count] : patched.ranges()) {
    held.write(offset, base.subspan(offset, count));
    dirty.push_back(offset / Piece * Piece);
    dirty.push_back((offset + count) / Piece * Piece);
  }
  // The model's image is the demo between inputs, as the file is; the patches are laid over both.
  model.image.resize(demoBase().size());
  for (auto [offset, count] : patched.ranges()) std::copy_n(&base[offset], count, &model.image[offset]);
  model.bufferCells = std::array<RoomCell, 256>{};
  model.bufferPointers = Pointers{0, 0};
  model.tablesRead.fill(std::nullopt);

  Editor& e = *target.editor;
  e.state = EditorState{};
  e.state.romPath = held.path;
  e.platform = &target.platform;
  e.files = &held.files;
  e.buffer = RoomBuffer{};
  e.room = RoomData{};
  e.history = UndoHistory{};
  e.imageBackedUp = true;
  e.readOnly = false;
  e.roomUnread = false;
  e.openedImage.reset();  // taken at the first write: the file was just put back to the demo
  e.state.currentLevel = level;
  e.state.currentRoom = LevelStartRooms[level];
  e.directory = loadLevelDirectory(held.files, e.state.romPath);
  loadCurrentLevel(e);
  loadCurrentRoom(e);
  MemoryImage opened(model.image);
  model.directory = loadLevelDirectory(opened);
  model.enterLevel(level, false, e.room.cells);
}

// Runs the operation as the user would; true when a room was made to share the buffered room's data.
bool perform(Editor& e, Operation operation, uint8_t argument) {
  switch (operation) {
    case Operation::Move: navigateRoom(e, Direction(argument % 4)); break;
    case Operation::Paint: {
      e.state.selectionMode = uint8_t(argument % 3);
      e.state.selectedTile = e.state.selectedObject = uint8_t(argument * 37);
      int cell = (argument >> 2) % 176;
      mapDataLeftButtonDown(e, uint16_t((cell % 16) * 16 + 8), uint16_t((cell / 16) * 16 + 8));
      leftButtonReleased(e);
      break;
    }
    case Operation::SaveRoom: saveMap(e); break;
    case Operation::SaveLevel: saveLevel(e); break;
    case Operation::CreateEmpty: createRoomCommand(e, CreateRoomUseNothing); break;
    case Operation::CreateFromBuffer: createRoomCommand(e, CreateRoomFromBuffer); break;
    case Operation::Share: return createRoomCommand(e, CreateRoomShareBuffered);
    case Operation::Delete: roomPropertiesCommand(e, RoomPropertiesDeleteRoom, roomPropertiesOnOpen(e).exits); break;
    case Operation::Copy: roomPropertiesCommand(e, RoomPropertiesCopyToBuffer, roomPropertiesOnOpen(e).exits); break;
    case Operation::Level: selectLevel(e, uint8_t(argument % LevelCount)); break;
  }
  return false;
}

// What the room operations did, taken into the model: a painted cell, a room's new pointers, the buffer.
void followRoomOperation(Target& target, const Step& step, bool shared) {
  Editor& e = *target.editor;
  Model& model = target.model;
  Pointers after{e.tables.roomTilePointers[e.state.currentRoom], e.tables.roomObjectPointers[e.state.currentRoom]};
  switch (step.operation) {
    case Operation::Paint: {
      int differing = 0;
      for (int i = 0; i < 256; ++i)
        differing += e.room.cells[i].tile != step.cellsBefore[i].tile ||
                     e.room.cells[i].objects != step.cellsBefore[i].objects;
      require(differing <= 1 &&
              std::equal(step.cellsBefore.begin(), step.cellsBefore.end(), model.cells.begin(), sameCell));
      model.cells = e.room.cells;
      break;
    }
    case Operation::CreateEmpty:
    case Operation::CreateFromBuffer:
      if (after != step.pointersBefore) {
        checkNewSpace(model, after);
        model.given[model.room] = after;
        if (step.operation == Operation::CreateFromBuffer) model.cells = model.bufferCells;
      }
      break;
    case Operation::Share:
      if (after != step.pointersBefore) {
        require(after == model.bufferPointers);
        model.given[model.room] = after;
      }
      // The room is read again at the locations it now shares.
      if (shared) model.enterRoom(model.room, step.failing, e.room.cells);
      break;
    case Operation::Delete:
      if (after != step.pointersBefore) {
        require(after == Pointers(EmptyRoomOffset, EmptyRoomOffset));
        model.given[model.room] = after;
      }
      break;
    case Operation::Copy:
      model.bufferCells = model.cells;
      model.bufferPointers = model.pointers(model.room);
      break;
    default: break;
  }
}

// Tables saved, and the room or level entered, taken into the model.
void followSavesAndMoves(Target& target, const Step& step) {
  Editor& e = *target.editor;
  Model& model = target.model;
  // Tables saved are the stored ones from now on.
  if (model.storedWhole && (step.operation == Operation::SaveLevel || (step.yes && step.operation == Operation::Level))) {
    LevelTables now = model.storedTables(model.level);
    bool matches = Model::whole(now);
    for (int r = 0; matches && r < 256; ++r)
      matches = model.pointers(uint8_t(r)) == Pointers(now.roomTilePointers[r], now.roomObjectPointers[r]);
    if (matches) {
      model.stored = now;
      model.given.fill(std::nullopt);
    }
  }
  // Leaving a room or a level (also for the same room or level) reads it again, unless the question before
  // it was answered Yes and the save failed.
  bool roomKept = step.roomChangedBefore && e.state.mapChanged != 0;
  bool tablesKept = step.operation == Operation::Level && step.tablesChangedBefore && e.state.tablesChanged;
  bool blocked = step.yes && (roomKept || tablesKept);
  if (step.operation == Operation::Level && !blocked)
    model.enterLevel(e.state.currentLevel, step.failing, e.room.cells);
  else if (step.operation == Operation::Move && !blocked)
    model.enterRoom(e.state.currentRoom, step.failing, e.room.cells);
}

void runStep(Target& target, uint8_t kind, uint8_t argument, std::vector<size_t>& dirty) {
  Editor& e = *target.editor;
  HeldImage& held = target.held;
  Model& model = target.model;
  target.platform.answer = (kind & 0x40) != 0 ? Answer::Yes : Answer::No;
  Step step{Operation((kind & 0x3F) % OperationKinds), argument, (kind & 0x80) != 0,
            target.platform.answer == Answer::Yes,
            Pointers{e.tables.roomTilePointers[e.state.currentRoom], e.tables.roomObjectPointers[e.state.currentRoom]},
            e.room.cells, e.state.mapChanged != 0, e.state.tablesChanged};

  // What the operation may write: the room when it is saved (or the question before leaving it says Yes), the
  // level's tables likewise, the expansion header and a block when a room is created.
  std::vector<Allowed> allowed;
  if (step.yes || step.operation == Operation::SaveRoom) allowRoomSave(model, allowed);
  if ((step.yes && step.operation == Operation::Level) || step.operation == Operation::SaveLevel)
    allowLevelSave(model, allowed);
  bool creating = step.operation == Operation::CreateEmpty || step.operation == Operation::CreateFromBuffer;

  if (step.failing) require(held.files.rename(held.path, held.away));
  bool shared = perform(e, step.operation, argument);
  if (step.failing) require(held.files.rename(held.away, held.path));

  // The expansion header may take any bytes the allocator writes; whether the space it hands out is sound is
  // checked below.
  if (creating)
    allowed.push_back({ExpansionHeaderOffset, std::vector<uint8_t>(held.bytes() + ExpansionHeaderOffset,
                                                                   held.bytes() + ExpansionHeaderOffset +
                                                                       ExpansionHeaderSize)});
  checkChanges(held, model, allowed, creating, dirty);
  followRoomOperation(target, step, shared);
  followSavesAndMoves(target, step);
}

// Back to the demo for the next input: the pieces that changed, and the length.
void endInput(Target& target, const std::vector<size_t>& dirty) {
  HeldImage& held = target.held;
  for (size_t piece : dirty) {
    if (piece >= demoBase().size()) continue;
    std::span<const uint8_t> demo = std::span(demoBase()).subspan(piece, std::min(Piece, demoBase().size() - piece));
    held.write(piece, demo);
    std::copy(demo.begin(), demo.end(), &target.model.image[piece]);
  }
  held.file->bytes.resize(demoBase().size());
  held.file->changes.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Target target;
  InputReader input({data, size});
  std::vector<size_t> dirty;
  startInput(target, input, dirty);
  for (int step = 0; step < MaxOperations && !input.done(); ++step) {
    uint8_t kind = input.byte(), argument = input.byte();
    runStep(target, kind, argument, dirty);
  }
  checkWholeImage(target.held, target.model);
  // What the operations recorded is let go within the input that made it (so that the fuzzer sees as many
  // allocations freed as made, and has no reason to look for a leak).
  target.editor->history = UndoHistory{};
  target.editor->buffer = RoomBuffer{};
  endInput(target, dirty);
  return 0;
}
