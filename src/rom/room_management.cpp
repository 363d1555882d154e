#include "rom/room_management.h"

#include <algorithm>
#include <optional>

#include "rom/expansion_header.h"
#include "rom/layout.h"

namespace {

const char* const EmptyBufferMessage =
    "No room has been copied to the buffer yet.\nUse \"Copy Room to Buffer\" on the room whose data is to be shared.";
const char* const AllBlocksFullMessage =
    "All of the space of the three ROM expansions has been used.\nNo more room data can be placed in the image: "
    "a room's data cannot lie past 4001FF.";
const char* const ExpansionFailedMessage =
    "The 8 megabits could not be added to the ROM (read-only file or disk full?).\nThe image keeps its old length; "
    "the room was not given space.";
const char* const HeaderFailedMessage =
    "The expansion header at F0000 could not be written (read-only file or disk full?).\nThe image keeps its old "
    "length; the room was not given space.";
const char* const ImageChangedMessage =
    "The image was changed by another program while the question was open.\nThe room was not given space.";

// The pieces in which a block is appended: 64 KiB of 0xFF, made once at compile time.
constexpr auto FilledPiece = [] {
  std::array<uint8_t, 0x10000> piece{};
  piece.fill(0xFF);
  return piece;
}();
static_assert(ExpansionBlockSize % FilledPiece.size() == 0);

// Whether an offset is the start of a room's space that the allocator hands out: in block 1, 2 or 3, a whole
// number of rooms into its block. The first room of block 1 (0x100200 exactly) is kept like the rooms of the
// unexpanded image.
bool isExpansionRoomSpace(uint32_t offset) {
  if (offset <= BaseImageEnd || offset >= expansionBlockStart(MaxExpansionBlocks + 1)) return false;
  uint32_t intoBlock = (offset - ImageHeaderSize) % ExpansionBlockSize;
  return intoBlock % RoomSpaceSize == 0 && intoBlock <= LastRoomInBlock;
}

// Whether a pointer lies inside the 0x300 bytes of a room's space.
bool pointsInto(uint32_t pointer, uint32_t space) { return pointer >= space && pointer - space < RoomSpaceSize; }

bool usedInMemory(const LevelTables& tables, uint32_t space) {
  for (size_t r = 0; r < 256; ++r)
    if (pointsInto(tables.roomTilePointers[r], space) || pointsInto(tables.roomObjectPointers[r], space)) return true;
  return false;
}

// The stored tables of all levels, read into scratch storage. A table that cannot be read might refer to the
// space, so it keeps the space from being freed.
bool usedInStoredTables(const std::string& path, const LevelDirectory& directory, uint32_t space) {
  std::array<uint32_t, 256> stored{};
  for (const LevelRecord& record : directory.levels) {
    if (!readStoredTilePointers(path, record.slots[LevelRecord::ExitsAndTilePointers], stored)) return true;
    if (std::any_of(stored.begin(), stored.end(), [&](uint32_t tile) { return pointsInto(tile, space); }))
      return true;
  }
  return false;
}

bool inFreedList(const FreedRooms& freed, uint32_t space) {
  return std::find(freed.entries.begin() + 1, freed.entries.begin() + 1 + freed.count, space) !=
         freed.entries.begin() + 1 + freed.count;
}

// The expansion header of the open image when it matches the image; otherwise the user is told why not.
std::optional<ExpansionHeader> checkedHeader(ImageFile& image, RoomQuestions& questions) {
  std::optional<ExpansionHeader> header = readExpansionHeader(image);
  if (auto problem = expansionHeaderProblem(header, image.length())) {
    questions.reportError(*problem);
    return std::nullopt;
  }
  return header;
}

std::optional<ImageFile> openImage(const std::string& path, RoomQuestions& questions) {
  std::optional<ImageFile> image = ImageFile::open(path);
  if (!image)
    questions.reportError(std::string(describeImageStatus(ImageStatus::OpenFailed)) +
                          ".\nThe room was not given space.");
  return image;
}

void setRoomPointers(RoomContext& context, uint32_t tileOffset, uint32_t objectOffset) {
  context.tables.roomTilePointers[context.currentRoom] = tileOffset;
  context.tables.roomObjectPointers[context.currentRoom] = objectOffset;
}

}  // namespace

void copyRoomToBuffer(RoomContext& context) {
  RoomBuffer& buffer = context.buffer;
  buffer.cells = context.room.cells;
  buffer.tileOffset = context.tables.roomTilePointers[context.currentRoom];
  buffer.objectOffset = context.tables.roomObjectPointers[context.currentRoom];
  buffer.level = context.currentLevel;
  buffer.filled = true;
}

void deleteRoom(RoomContext& context) {
  uint32_t old = context.tables.roomTilePointers[context.currentRoom];
  setRoomPointers(context, EmptyRoomOffset, EmptyRoomOffset);

  FreedRooms& freed = context.freedRooms;
  if (!isExpansionRoomSpace(old) || freed.count >= FreedRooms::Capacity || inFreedList(freed, old)) return;
  // Handing out space that another room still uses would make the two overwrite each other.
  if (usedInMemory(context.tables, old)) return;
  std::optional<uint64_t> length = imageLength(context.imagePath);
  if (!length || old + uint64_t(RoomSpaceSize) > *length) return;
  if (usedInStoredTables(context.imagePath, context.directory, old)) return;
  freed.entries[++freed.count] = old;
}

bool shareBufferedRoom(RoomContext& context, RoomQuestions& questions) {
  // An unfilled buffer holds the offsets 0 and 0, which lie in the image header.
  if (!context.buffer.filled) {
    questions.reportError(EmptyBufferMessage);
    return false;
  }
  if (context.currentLevel != context.buffer.level && !questions.askYesNo(OtherLevelQuestion)) return false;
  setRoomPointers(context, context.buffer.tileOffset, context.buffer.objectOffset);
  return true;
}

bool allocateRoom(RoomContext& context, RoomQuestions& questions) {
  FreedRooms& freed = context.freedRooms;
  std::optional<ExpansionHeader> before;
  {
    std::optional<ImageFile> image = openImage(context.imagePath, questions);
    if (!image || !(before = checkedHeader(*image, questions))) return false;
  }  // the image is closed while a question is open: the windows go on reading it to repaint

  bool expand = false;
  if (before->expansionCount == 0) {
    if (!questions.askYesNo(FirstExpansionQuestion)) return false;
    expand = true;
  } else if (before->bytesUsed + RoomSpaceSize > ExpansionBlockSize) {
    if (before->expansionCount < MaxExpansionBlocks) {
      if (!questions.askYesNo(NextExpansionQuestion)) return false;
      expand = true;
    } else if (freed.count == 0) {
      questions.reportError(AllBlocksFullMessage);
      return false;
    }  // else no block can be added, but freed space can still be handed out
  }

  if (!questions.mayWriteImage()) return false;
  std::optional<ImageFile> image = openImage(context.imagePath, questions);
  if (!image) return false;
  std::optional<ExpansionHeader> now = checkedHeader(*image, questions);
  if (!now) return false;
  if (*now != *before) {
    questions.reportError(ImageChangedMessage);
    return false;
  }

  uint64_t oldLength = image->length();
  ExpansionHeader next = *before;
  if (expand) {
    if (!expandRom(*image)) {
      questions.reportError(ExpansionFailedMessage);
      return false;
    }
    next.expansionCount += 1;
    next.bytesUsed = 0;
  }
  bool reuse = freed.count > 0;
  uint32_t tile = reuse ? freed.entries[freed.count] : expansionBlockStart(next.expansionCount) + next.bytesUsed;
  if (!reuse) next.bytesUsed += RoomSpaceSize;
  next.roomsCreated += 1;

  if (!writeExpansionHeader(*image, next)) {
    // Put back whatever part of the header did reach the file, then the old length.
    writeExpansionHeader(*image, *before);
    if (expand) image->truncate(oldLength);
    questions.reportError(HeaderFailedMessage);
    return false;
  }
  if (!image->close()) {
    questions.reportError(HeaderFailedMessage);
    return false;
  }

  if (reuse) --freed.count;
  setRoomPointers(context, tile, tile + RoomTilesSize);
  if (expand) questions.tell(ExpansionCompleteMessage);
  return true;
}

bool createRoomFromBuffer(RoomContext& context, RoomQuestions& questions) {
  if (!allocateRoom(context, questions)) return false;
  context.room.cells = context.buffer.cells;
  return true;
}

bool expandRom(ImageFile& image) {
  uint64_t oldLength = image.length();
  for (uint32_t appended = 0; appended < ExpansionBlockSize; appended += FilledPiece.size()) {
    if (!image.append(FilledPiece)) {
      image.truncate(oldLength);
      return false;
    }
  }
  return true;
}
