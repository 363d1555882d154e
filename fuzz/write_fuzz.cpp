// The editor's write paths driven as a user would, over the demo image with a few patches: up to 24 operations
// (move, paint, save room, save level, create room with or without the buffer's cells, share the buffered room,
// delete, copy, level switch), any of them run while the image cannot be opened. After each operation the image
// file must differ from what it was only in that operation's own bytes, and those bytes must be what the user
// saw: the room's cells as read from the image and painted, at the room's place in the level's tables as the
// image stores them (read back from the file, not the tables the editor holds in memory), or the level's tables
// at the level's directory slots. A new room's space must be in the expansion blocks and used by no other room.
//   Input: level, patch count (0-7), the patches, then two bytes an operation: its kind (low 6 bits, modulo 10;
//   bit 6: questions answered Yes, bit 7: the image cannot be opened meanwhile) and its argument.
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "patched_image.h"
#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "rom/room_management.h"
#include "shell/commands.h"
#include "shell/editor.h"
#include "shell/image_session.h"
#include "shell/room_dialogs.h"
#include "shell/room_saving.h"
#include "support/memory_files.h"
#include "support/silent_platform.h"
#include "windows/tool_windows.h"

using namespace tolvane;

namespace {

constexpr int MaxOperations = 24;
constexpr size_t MaxImageLength = BaseImageEnd + MaxExpansionBlocks * ExpansionBlockSize;

// A check that stops the run, naming its line so that a finding says which rule the editor broke.
void requireAt(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "write_fuzz: the check at line %d failed\n", line);
  __builtin_trap();
}
#define require(condition) requireAt((condition), __LINE__)

// Answers every Yes/No question as the operation says; the level's question (Yes, No, Cancel) with No.
class AnsweringPlatform : public SilentPlatform {
public:
  Answer answer = Answer::No;
  Answer askYesNo(WindowId, const std::string&, const std::string&) override { return answer; }
  bool showsViews() const override { return false; }  // what is written never depends on the pictures
};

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

  Pointers pointers(uint8_t r) const {
    return given[r].value_or(Pointers{stored.roomTilePointers[r], stored.roomObjectPointers[r]});
  }
  LevelDirectory directory;  // read once, when the image is opened, as the editor does
  LevelRecord record(uint8_t l) const { return directory.levels[l]; }
  // A level's tables read back from the image (or from nothing, when the read failed).
  LevelTables storedTables(uint8_t l, bool failed = false) {
    MemoryImage memory(failed ? std::span<const uint8_t>() : std::span<const uint8_t>(image));
    LevelTables tables;
    loadLevelTables(memory, record(l), tables);
    return tables;
  }
  // A level's tables as stored: read once an input, and again after anything was written.
  std::array<std::optional<LevelTables>, LevelCount> tablesRead{};
  const LevelTables& tablesAsStored(uint8_t l) {
    if (!tablesRead[l]) tablesRead[l] = storedTables(l);
    return *tablesRead[l];
  }
  // Whether the bytes from..to of a change lie over where level l's tables are stored.
  bool tablesReach(uint8_t l, std::pair<uint64_t, uint64_t> change) const {
    const LevelRecord& at = directory.levels[l];
    auto over = [&](uint64_t from, uint64_t count) { return change.first < from + count && from < change.second; };
    return over(at.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize) ||
           over(at.slots[LevelRecord::ObjectPointers], ObjectPointersSize);
  }
  static bool whole(const LevelTables& tables) {
    return tables.exitsAndTilePointersLoaded && tables.objectPointersLoaded;
  }
  bool wholeInside(uint32_t offset, uint32_t count) const {
    return isAddressableOffset(offset) && offset != EmptyRoomOffset && offset + uint64_t(count) <= image.size();
  }
  // The room's cells as the image holds them at its pointers. A part without data there (EmptyRoomOffset, or
  // outside the image) keeps what was shown before; a read that failed, or tables that were not read, leave the
  // cells shown but not the room's own.
  void enterRoom(uint8_t r, bool failed, const std::array<RoomCell, 256>& shown) {
    room = r;
    Pointers at = pointers(r);
    unread = failed;
    cells = shown;
    if (unread || !storedWhole) return;  // the editor shows a room of unread tables blank
    if (wholeInside(at.first, RoomTilesSize))
      for (int i = 0; i < 256; ++i) cells[i].tile = image[at.first + i];
    if (wholeInside(at.second, RoomObjectsSize))
      for (int i = 0; i < 256; ++i)
        cells[i].objects = uint16_t(image[at.second + 2 * i] | image[at.second + 2 * i + 1] << 8);
  }
  void enterLevel(uint8_t l, bool failed, const std::array<RoomCell, 256>& shown) {
    level = l;
    given.fill(std::nullopt);
    stored = failed ? storedTables(l, true) : tablesAsStored(l);
    storedWhole = whole(stored);
    enterRoom(LevelStartRooms[l], failed, shown);
  }
};

// A change the operation may make: at offset, the bytes there become `after` (or stay as they were).
struct Allowed {
  uint32_t offset;
  std::vector<uint8_t> after;
};

void allowRoomSave(const Model& model, std::vector<Allowed>& allowed) {
  Pointers at = model.pointers(model.room);
  if (!model.storedWhole || model.unread) return;
  std::vector<uint8_t> tiles(RoomTilesSize), objects(RoomObjectsSize);
  for (int i = 0; i < 256; ++i) {
    tiles[i] = uint8_t(model.cells[i].tile);
    objects[2 * i] = uint8_t(model.cells[i].objects);
    objects[2 * i + 1] = uint8_t(model.cells[i].objects >> 8);
  }
  allowed.push_back({at.first, tiles});
  allowed.push_back({at.second, objects});
}

// Whether bytes lie over the level directory's records or the expansion header, which nothing may write.
bool overDirectoryOrHeader(uint32_t offset, size_t size) {
  auto over = [&](uint64_t from, uint64_t count) { return offset < from + count && from < offset + uint64_t(size); };
  if (over(ExpansionHeaderOffset, ExpansionHeaderSize)) return true;
  for (int l = 0; l < LevelCount; ++l)
    if (over(LevelDirectoryOffset + l * LevelRecordStride, LevelRecordSize)) return true;
  return false;
}

void allowLevelSave(Model& model, std::vector<Allowed>& allowed) {
  if (!model.storedWhole) return;
  LevelRecord record = model.record(model.level);
  if (overDirectoryOrHeader(record.slots[LevelRecord::ExitsAndTilePointers], ExitsAndTilePointersSize) ||
      overDirectoryOrHeader(record.slots[LevelRecord::ObjectPointers], ObjectPointersSize))
    return;
  std::vector<uint8_t> first(ExitsAndTilePointersSize), second(ObjectPointersSize);
  for (int r = 0; r < 256; ++r) {
    Pointers at = model.pointers(uint8_t(r));
    first[r] = model.stored.exits[r];
    writeStoredPointer(at.first, &first[256 + 3 * r]);
    writeStoredPointer(at.second, &second[3 * r]);
  }
  allowed.push_back({record.slots[LevelRecord::ExitsAndTilePointers], first});
  allowed.push_back({record.slots[LevelRecord::ObjectPointers], second});
}

// The image after the operation: every byte that changed lies in an allowed change, and each allowed change
// holds either its old bytes or exactly its new ones. Growth is one block of 0xFF, and only where allowed. The
// 4 KiB pieces that changed are remembered, so that the next input starts from the demo again cheaply.
constexpr size_t Piece = 4096, Line = 64;

void checkChanges(const HeldImage& held, Model& model, const std::vector<Allowed>& allowed, bool mayExpand,
                  std::vector<size_t>& dirty) {
  size_t length = held.length();
  size_t old = model.image.size();
  require(length == old || (mayExpand && length == old + ExpansionBlockSize));
  static const std::vector<uint8_t> filled(ExpansionBlockSize, 0xFF);
  require(length == old || std::memcmp(held.bytes() + old, filled.data(), ExpansionBlockSize) == 0);
  auto inside = [](const Allowed& change, size_t at) {
    return at >= change.offset && at - change.offset < change.after.size();
  };
  auto covered = [&](size_t at) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const Allowed& change) { return inside(change, at); });
  };
  for (const Allowed& change : allowed) {
    if (change.offset >= old || change.after.size() > old - change.offset) continue;
    const uint8_t* now = held.bytes() + change.offset;
    const uint8_t* before = &model.image[change.offset];
    if (std::memcmp(now, before, change.after.size()) == 0 ||
        std::memcmp(now, change.after.data(), change.after.size()) == 0)
      continue;
    // Where the image's pointers make two changes lie over each other (a room inside the level's tables),
    // a byte may hold what either of them writes; the rest of each change is its old bytes or its new ones.
    bool allOld = true, allNew = true;
    for (size_t i = 0; i < change.after.size(); ++i) {
      auto other = [&](const Allowed& o) { return &o != &change && inside(o, change.offset + i); };
      if (std::none_of(allowed.begin(), allowed.end(), other)) {
        allOld = allOld && now[i] == before[i];
        allNew = allNew && now[i] == change.after[i];
        continue;
      }
      bool written = now[i] == before[i] || std::any_of(allowed.begin(), allowed.end(), [&](const Allowed& o) {
                       return inside(o, change.offset + i) && o.after[change.offset + i - o.offset] == now[i];
                     });
      require(written);
    }
    require(allOld || allNew);
  }
  // A level's stored tables that a write reached (of any level: the image's pointers can make tables of two levels
  // share bytes) are read again when next asked for.
  std::vector<std::pair<uint64_t, uint64_t>>& changes = held.file->changes;
  for (uint8_t l = 0; l < LevelCount; ++l)
    if (std::any_of(changes.begin(), changes.end(), [&](auto change) { return model.tablesReach(l, change); }))
      model.tablesRead[l].reset();
  std::vector<size_t> touched;
  for (auto [from, to] : changes)
    for (size_t piece = from / Piece * Piece; piece < std::min<uint64_t>(to, old); piece += Piece)
      touched.push_back(piece);
  changes.clear();
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (size_t piece : touched) {
    size_t count = std::min(Piece, old - piece);
    if (std::memcmp(held.bytes() + piece, &model.image[piece], count) == 0) continue;
    // Byte by byte only where a line of the piece differs.
    for (size_t line = piece; line < piece + count; line += Line) {
      size_t end = std::min(line + Line, piece + count);
      if (std::memcmp(held.bytes() + line, &model.image[line], end - line) == 0) continue;
      for (size_t at = line; at < end; ++at) require(held.bytes()[at] == model.image[at] || covered(at));
    }
    std::copy_n(held.bytes() + piece, count, &model.image[piece]);
    dirty.push_back(piece);
  }
  model.image.insert(model.image.end(), held.bytes() + old, held.bytes() + length);
}

// Once an input: the path still names the file the editor was given, as long as the checks let it be. Every
// change of its bytes was recorded and checked after its operation, so no write can have escaped them.
void checkWholeImage(HeldImage& held, const Model& model) {
  require(held.files.find(held.path) == held.file.get() && held.length() == model.image.size());
}

// A room's space handed out: inside the expansion blocks, and used by no other room, of this level (as the user
// has it) or of any other level (as stored).
void checkNewSpace(Model& model, Pointers at) {
  uint32_t tiles = at.first;
  require(at.second == tiles + RoomTilesSize && tiles >= BaseImageEnd && tiles + RoomSpaceSize <= model.image.size());
  require((tiles - ImageHeaderSize) % ExpansionBlockSize % RoomSpaceSize == 0);
  // A room's tiles or objects that start before the space and run into it use it as well.
  auto reaches = [&](uint32_t pointer, uint32_t size) {
    return pointer < tiles + RoomSpaceSize && uint64_t(pointer) + size > tiles;
  };
  auto uses = [&](Pointers other) {
    return reaches(other.first, RoomTilesSize) || reaches(other.second, RoomObjectsSize);
  };
  for (int r = 0; r < 256; ++r)
    if (r != model.room) require(!uses(model.pointers(uint8_t(r))));
  for (uint8_t l = 0; l < LevelCount; ++l) {
    if (l == model.level) continue;
    const LevelTables& tables = model.tablesAsStored(l);
    for (int r = 0; r < 256; ++r) require(!uses({tables.roomTilePointers[r], tables.roomObjectPointers[r]}));
  }
}

bool sameCell(const RoomCell& a, const RoomCell& b) { return a.tile == b.tile && a.objects == b.objects; }

enum class Operation { Move, Paint, SaveRoom, SaveLevel, CreateEmpty, CreateFromBuffer, Share, Delete, Copy, Level };
constexpr int OperationKinds = 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HeldImage held;
  static AnsweringPlatform platform;
  static auto editor = std::make_unique<Editor>();
  static Model model = [] {
    Model base;
    base.image.reserve(MaxImageLength);
    base.image = demoBase();
    return base;
  }();

  InputReader input({data, size});
  uint8_t level = uint8_t(input.byte() % LevelCount);
  int patchCount = input.byte() % 8;
  PatchedImage patched(input, patchCount);
  std::span<const uint8_t> base = patched.bytes();
  std::vector<size_t> dirty;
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

  // The editor as start-up leaves it, the backup taken.
  Editor& e = *editor;
  e.state = EditorState{};
  e.state.romPath = held.path;
  e.platform = &platform;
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

  for (int step = 0; step < MaxOperations && !input.done(); ++step) {
    uint8_t kind = input.byte(), argument = input.byte();
    auto operation = Operation((kind & 0x3F) % OperationKinds);
    bool failing = (kind & 0x80) != 0;
    platform.answer = (kind & 0x40) != 0 ? Answer::Yes : Answer::No;
    bool yes = platform.answer == Answer::Yes;

    // What the operation may write: the room when it is saved (or the question before leaving it says Yes), the
    // level's tables likewise, the expansion header and a block when a room is created.
    std::vector<Allowed> allowed;
    if (yes || operation == Operation::SaveRoom) allowRoomSave(model, allowed);
    if ((yes && operation == Operation::Level) || operation == Operation::SaveLevel) allowLevelSave(model, allowed);
    bool creating = operation == Operation::CreateEmpty || operation == Operation::CreateFromBuffer;
    Pointers before{e.tables.roomTilePointers[e.state.currentRoom], e.tables.roomObjectPointers[e.state.currentRoom]};
    std::array<RoomCell, 256> cellsBefore = e.room.cells;
    bool roomChangedBefore = e.state.mapChanged != 0, tablesChangedBefore = e.state.tablesChanged;

    if (failing) require(held.files.rename(held.path, held.away));
    bool shared = false;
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
      case Operation::Share: shared = createRoomCommand(e, CreateRoomShareBuffered); break;
      case Operation::Delete: roomPropertiesCommand(e, RoomPropertiesDeleteRoom, roomPropertiesOnOpen(e).exits); break;
      case Operation::Copy: roomPropertiesCommand(e, RoomPropertiesCopyToBuffer, roomPropertiesOnOpen(e).exits); break;
      case Operation::Level: selectLevel(e, uint8_t(argument % LevelCount)); break;
    }
    if (failing) require(held.files.rename(held.away, held.path));

    // The expansion header may take any bytes the allocator writes; whether the space it hands out is sound is
    // checked below.
    if (creating)
      allowed.push_back({ExpansionHeaderOffset, std::vector<uint8_t>(held.bytes() + ExpansionHeaderOffset,
                                                                     held.bytes() + ExpansionHeaderOffset +
                                                                         ExpansionHeaderSize)});
    checkChanges(held, model, allowed, creating, dirty);

    Pointers after{e.tables.roomTilePointers[e.state.currentRoom], e.tables.roomObjectPointers[e.state.currentRoom]};
    switch (operation) {
      case Operation::Paint: {
        int differing = 0;
        for (int i = 0; i < 256; ++i)
          differing += e.room.cells[i].tile != cellsBefore[i].tile || e.room.cells[i].objects != cellsBefore[i].objects;
        require(differing <= 1 && std::equal(cellsBefore.begin(), cellsBefore.end(), model.cells.begin(), sameCell));
        model.cells = e.room.cells;
        break;
      }
      case Operation::CreateEmpty:
      case Operation::CreateFromBuffer:
        if (after != before) {
          checkNewSpace(model, after);
          model.given[model.room] = after;
          if (operation == Operation::CreateFromBuffer) model.cells = model.bufferCells;
        }
        break;
      case Operation::Share:
        if (after != before) {
          require(after == model.bufferPointers);
          model.given[model.room] = after;
        }
        // The room is read again at the locations it now shares.
        if (shared) model.enterRoom(model.room, failing, e.room.cells);
        break;
      case Operation::Delete:
        if (after != before) {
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
    // Tables saved are the stored ones from now on.
    if (model.storedWhole && (operation == Operation::SaveLevel || (yes && operation == Operation::Level))) {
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
    bool roomKept = roomChangedBefore && e.state.mapChanged != 0;
    bool tablesKept = operation == Operation::Level && tablesChangedBefore && e.state.tablesChanged;
    bool blocked = yes && (roomKept || tablesKept);
    if (operation == Operation::Level && !blocked)
        model.enterLevel(e.state.currentLevel, failing, e.room.cells);
    else if (operation == Operation::Move && !blocked)
      model.enterRoom(e.state.currentRoom, failing, e.room.cells);
  }

  checkWholeImage(held, model);
  // What the operations recorded is let go within the input that made it (so that the fuzzer sees as many
  // allocations freed as made, and has no reason to look for a leak).
  e.history = UndoHistory{};
  e.buffer = RoomBuffer{};

  // Back to the demo for the next input: the pieces that changed, and the length.
  for (size_t piece : dirty) {
    if (piece >= demoBase().size()) continue;
    std::span<const uint8_t> demo = std::span(demoBase()).subspan(piece, std::min(Piece, demoBase().size() - piece));
    held.write(piece, demo);
    std::copy(demo.begin(), demo.end(), &model.image[piece]);
  }
  held.file->bytes.resize(demoBase().size());
  held.file->changes.clear();
  return 0;
}
