#include "rom/room_management.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "rom/image_journal.h"
#include "rom/layout.h"

namespace tolvane {

namespace {

// The bytes of a new block, made once: an expansion writes the same megabyte every time.
std::span<const uint8_t> expansionBlock() {
  static const std::vector<uint8_t> block(ExpansionBlockSize, 0xFF);
  return block;
}

// Whether an offset is the start of a room's space that the allocator hands out: in block 1, 2 or 3, a whole
// number of rooms into its block. The first room of block 1 (0x100200 exactly) is kept like the rooms of the
// unexpanded image.
bool isExpansionRoomSpace(uint32_t offset) {
  if (offset <= BaseImageEnd || offset >= expansionBlockStart(MaxExpansionBlocks + 1)) return false;
  uint32_t intoBlock = (offset - ImageHeaderSize) % ExpansionBlockSize;
  return intoBlock % RoomSpaceSize == 0 && intoBlock <= LastRoomInBlock;
}

// Whether a room's part of `size` bytes at `pointer` reaches into the 0x300 bytes of a room's space: a damaged
// pointer that starts before the space runs into it as well.
bool reachesInto(uint32_t pointer, uint32_t size, uint32_t space) {
  return pointer < space + RoomSpaceSize && uint64_t(pointer) + size > space;
}

// Where every room's tiles and objects lie that reach into the expansion blocks (no other can point into a
// room's space there): of the current level as the editor has it, and of every level as the image stores
// them; and whether every stored table was read whole (one that was not may hold any pointer).
struct RoomPointers {
  struct Part {
    uint32_t from, size;
    bool operator<(const Part& other) const { return from < other.from; }
  };
  std::vector<Part> sorted;
  bool allRead = true;

  bool anyInto(uint32_t space) const {
    // No part is longer than a room's objects, so only those starting that far before the space can reach it.
    uint32_t earliest = space - std::min<uint32_t>(space, RoomObjectsSize);
    auto at = std::lower_bound(sorted.begin(), sorted.end(), Part{earliest, 0});
    for (; at != sorted.end() && at->from < space + RoomSpaceSize; ++at)
      if (reachesInto(at->from, at->size, space)) return true;
    return false;
  }
};

RoomPointers roomPointers(const RoomContext& context, ImageSource& image) {
  RoomPointers pointers;
  pointers.sorted.reserve((1 + context.directory.levels.size()) * 2 * 256);
  auto add = [&pointers](const LevelTables& tables) {
    for (auto [kind, size] : {std::pair{&tables.roomTilePointers, RoomTilesSize},
                              std::pair{&tables.roomObjectPointers, RoomObjectsSize}})
      for (uint32_t pointer : *kind)
        if (pointer < EmptyRoomOffset && pointer + size > BaseImageEnd)
          pointers.sorted.push_back({pointer, size});
  };
  add(context.tables);
  for (const LevelRecord& record : context.directory.levels) {
    LevelTables stored;
    if (!loadLevelTables(image, record, stored)) pointers.allRead = false;
    add(stored);
  }
  std::sort(pointers.sorted.begin(), pointers.sorted.end());
  return pointers;
}

bool inFreedList(const FreedRooms& freed, uint32_t space) {
  return std::find(freed.entries.begin() + 1, freed.entries.begin() + 1 + freed.count, space) !=
         freed.entries.begin() + 1 + freed.count;
}

HeaderCheck checkHeader(ImageFile& image) {
  std::optional<ExpansionHeader> header = readExpansionHeader(image);
  return HeaderCheck{expansionHeaderProblem(header, image.length()), header.value_or(ExpansionHeader{}),
                     image.length()};
}

// Whether a freed room's space may be handed out to a room: space of the expansion blocks, inside the image,
// and referred to by no room of the current level in memory nor of any level's tables as stored in the image.
// Handing out space that another room still uses would make the two overwrite each other.
bool mayHandOut(const RoomPointers& pointers, uint64_t imageLength, uint32_t space) {
  return isExpansionRoomSpace(space) && space + uint64_t(RoomSpaceSize) <= imageLength && pointers.allRead &&
         !pointers.anyInto(space);
}

// How many entries at the top of the freed list may no longer be handed out (a room was pointed at them since
// they were freed): below them lies free space, if any is left.
uint16_t freedRoomsInUse(const FreedRooms& freed, const RoomPointers& pointers, uint64_t imageLength) {
  uint16_t inUse = 0;
  while (inUse < freed.count && !mayHandOut(pointers, imageLength, freed.entries[freed.count - inUse])) ++inUse;
  return inUse;
}

// How far into a block the first room's space lies, at `used` bytes or past them, that no room points into:
// the header counts what the allocator handed out, but a header behind its image, or a damaged pointer past the
// end, must not make a new room share bytes with another. ExpansionBlockSize when the block has none left.
uint32_t firstUnusedSpace(const RoomPointers& pointers, uint8_t block, uint32_t used) {
  while (used + RoomSpaceSize <= ExpansionBlockSize && pointers.anyInto(expansionBlockStart(block) + used))
    used += RoomSpaceSize;
  return used + RoomSpaceSize <= ExpansionBlockSize ? used : ExpansionBlockSize;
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
  if (freed.count >= FreedRooms::Capacity || inFreedList(freed, old) || !isExpansionRoomSpace(old)) return;
  bool mayReuse = readingImage(context.files, context.imagePath, [&](ImageSource& image) {
    return mayHandOut(roomPointers(context, image), image.length(), old);
  });
  if (mayReuse) freed.entries[++freed.count] = old;
}

ShareCheck checkShareBufferedRoom(const RoomContext& context) {
  if (!context.buffer.filled) return ShareCheck::BufferEmpty;
  if (context.currentLevel != context.buffer.level) return ShareCheck::OtherLevel;
  return ShareCheck::Ready;
}

void shareBufferedRoom(RoomContext& context) {
  const RoomBuffer& buffer = context.buffer;
  setRoomPointers(context, buffer.tileOffset, buffer.objectOffset);
  // Space the room now shares is in use again: it leaves the freed list.
  FreedRooms& freed = context.freedRooms;
  uint16_t kept = 0;
  for (uint16_t entry = 1; entry <= freed.count; ++entry) {
    uint32_t space = freed.entries[entry];
    bool used = reachesInto(buffer.tileOffset, RoomTilesSize, space) ||
                reachesInto(buffer.objectOffset, RoomObjectsSize, space);
    if (!used) freed.entries[++kept] = space;
  }
  freed.count = kept;
}

RoomSpacePlan planRoomSpace(const RoomContext& context) {
  RoomSpacePlan plan;
  std::optional<ImageFile> image = ImageFile::open(context.files, context.imagePath);
  if (!image) {
    plan.status = RoomSpaceStatus::ImageUnreadable;
    return plan;
  }
  RoomPointers pointers = roomPointers(context, *image);
  plan.freedInUse = freedRoomsInUse(context.freedRooms, pointers, image->length());
  plan.check = checkHeader(*image);
  if (plan.check.problem != HeaderProblem::None) {
    plan.status = RoomSpaceStatus::HeaderUntrusted;
    return plan;
  }
  const ExpansionHeader& header = plan.check.header;
  bool reusable = context.freedRooms.count > plan.freedInUse;
  if (header.expansionCount == 0) {
    plan.expansion = Expansion::First;
  } else if (header.bytesUsed + RoomSpaceSize > ExpansionBlockSize) {
    if (header.expansionCount < MaxExpansionBlocks)
      plan.expansion = Expansion::Next;
    else if (!reusable)
      plan.status = RoomSpaceStatus::AllBlocksFull;
    // else no block can be added, but freed space can still be handed out
  }
  plan.reuseFreed = reusable;
  if (reusable || plan.status != RoomSpaceStatus::Done) return plan;

  // Space of the room's own: in the block the header names, past what rooms point at, or in a new block.
  bool expanding = plan.expansion != Expansion::None;
  uint8_t block = uint8_t(header.expansionCount + (expanding ? 1 : 0));
  uint32_t used = firstUnusedSpace(pointers, block, expanding ? 0 : header.bytesUsed);
  if (used == ExpansionBlockSize && !expanding && block < MaxExpansionBlocks) {
    plan.expansion = Expansion::Next;
    used = firstUnusedSpace(pointers, ++block, 0);
  }
  if (used == ExpansionBlockSize)
    plan.status = RoomSpaceStatus::AllBlocksFull;
  else
    plan.newSpace = expansionBlockStart(block) + used;
  return plan;
}

RoomSpaceResult commitRoomSpace(RoomContext& context, const RoomSpacePlan& plan, bool fromBuffer) {
  std::optional<ImageFile> image = ImageFile::open(context.files, context.imagePath);
  if (!image) {
    RoomSpaceResult unread;
    unread.status = plan.status != RoomSpaceStatus::Done ? plan.status : RoomSpaceStatus::ImageUnreadable;
    return unread;
  }
  RoomSpaceResult result = commitRoomSpace(*image, context, plan, fromBuffer);
  // A close that fails after a change was carried out leaves it carried out: the image was flushed before.
  image->close();
  return result;
}

RoomSpaceResult commitRoomSpace(ImageFile& image, RoomContext& context, const RoomSpacePlan& plan, bool fromBuffer) {
  RoomSpaceResult result;
  auto fail = [&result](RoomSpaceStatus status) {
    result.status = status;
    return result;
  };
  if (plan.status != RoomSpaceStatus::Done) return fail(plan.status);
  result.check = checkHeader(image);
  if (result.check.problem != HeaderProblem::None) return fail(RoomSpaceStatus::HeaderUntrusted);
  // The image is closed while the caller asks; another program may have changed it meanwhile.
  const ExpansionHeader& before = plan.check.header;
  if (result.check.header != before || result.check.imageLength != plan.check.imageLength)
    return fail(RoomSpaceStatus::ImageChanged);

  FreedRooms& freed = context.freedRooms;
  bool expand = plan.expansion != Expansion::None;
  ExpansionHeader next = before;
  if (expand) {
    next.expansionCount += 1;
    next.bytesUsed = 0;
  }
  uint16_t available = freed.count - std::min(plan.freedInUse, freed.count);
  bool reuse = plan.reuseFreed && available > 0;
  if (!reuse && plan.newSpace == 0) return fail(RoomSpaceStatus::AllBlocksFull);
  uint32_t tile = reuse ? freed.entries[available] : plan.newSpace;
  if (!reuse) next.bytesUsed = tile - expansionBlockStart(next.expansionCount) + RoomSpaceSize;
  next.roomsCreated += 1;

  // The block and the header that counts it are one journaled write: a run killed in between leaves neither.
  ImageChanges changes;
  auto header = encodeExpansionHeader(next);
  changes.writes.push_back({ExpansionHeaderOffset, std::vector<uint8_t>(header.begin(), header.end())});
  if (expand) changes.appended = expansionBlock();
  ImageStatus status = writeImageChanges(image, changes);
  if (status == ImageStatus::JournalFailed || status == ImageStatus::JournalPending)
    return fail(RoomSpaceStatus::JournalFailed);
  if (status != ImageStatus::Done)
    return fail(expand ? RoomSpaceStatus::ExpansionFailed : RoomSpaceStatus::HeaderWriteFailed);

  freed.count = reuse ? available - 1 : available;
  setRoomPointers(context, tile, tile + RoomTilesSize);
  if (fromBuffer) context.room.cells = context.buffer.cells;
  return result;
}

namespace {

std::optional<UncountedTail> uncountedTail(ImageFile& image) {
  std::optional<ExpansionHeader> header = readExpansionHeader(image);
  if (!header || header->expansionCount > MaxExpansionBlocks) return std::nullopt;
  UncountedTail tail{image.length(), expectedImageLength(header->expansionCount), header->expansionCount};
  if (tail.imageLength <= tail.countedLength) return std::nullopt;
  std::vector<uint8_t> piece(0x10000);
  for (uint64_t at = tail.countedLength; at < tail.imageLength; at += piece.size()) {
    size_t got = image.read(at, piece);
    if (got == 0 || std::any_of(piece.begin(), piece.begin() + got, [](uint8_t b) { return b != 0xFF; }))
      return std::nullopt;
  }
  return tail;
}

}  // namespace

std::optional<UncountedTail> findUncountedTail(FileSystem& files, const std::string& imagePath) {
  std::optional<ImageFile> image = ImageFile::open(files, imagePath, ImageAccess::ReadOnly);
  return image ? uncountedTail(*image) : std::nullopt;
}

ImageStatus cutUncountedTail(ImageFile& image, const UncountedTail& tail) {
  std::optional<UncountedTail> now = uncountedTail(image);
  if (!now || now->imageLength != tail.imageLength || now->countedLength != tail.countedLength)
    return ImageStatus::OutsideImage;
  ImageChanges changes;
  changes.cutTo = tail.countedLength;
  return writeImageChanges(image, changes);
}

bool expandRom(ImageFile& image) {
  ImageChanges changes;
  changes.appended = expansionBlock();
  return writeImageChanges(image, changes) == ImageStatus::Done;
}

std::array<uint8_t, ExpansionHeaderSize> encodeExpansionHeader(const ExpansionHeader& header) {
  std::array<uint8_t, ExpansionHeaderSize> bytes{};
  bytes[0] = header.expansionCount;
  writeLittleEndian(&bytes[1], header.roomsCreated, 4);
  writeLittleEndian(&bytes[5], header.bytesUsed, 4);
  return bytes;
}

ExpansionHeader decodeExpansionHeader(const std::array<uint8_t, ExpansionHeaderSize>& bytes) {
  return {bytes[0], readLittleEndian(&bytes[1], 4), readLittleEndian(&bytes[5], 4)};
}

std::optional<ExpansionHeader> readExpansionHeader(ImageFile& image) {
  std::array<uint8_t, ExpansionHeaderSize> bytes{};
  if (image.read(ExpansionHeaderOffset, bytes) != bytes.size()) return std::nullopt;
  return decodeExpansionHeader(bytes);
}

HeaderProblem expansionHeaderProblem(const std::optional<ExpansionHeader>& header, uint64_t imageLength) {
  if (!header) return HeaderProblem::ImageTooShort;
  if (header->expansionCount > MaxExpansionBlocks) return HeaderProblem::TooManyBlocks;
  if (header->expansionCount == 0 && *header != ExpansionHeader{}) return HeaderProblem::NotZero;
  if (imageLength != expectedImageLength(header->expansionCount)) return HeaderProblem::LengthMismatch;
  if (header->bytesUsed % RoomSpaceSize != 0 || header->bytesUsed > LastRoomInBlock + RoomSpaceSize)
    return HeaderProblem::PartialRoom;
  return HeaderProblem::None;
}

}  // namespace tolvane
