#pragma once
// The operations on the current room behind the room dialogs: copy it into the buffer, delete it, point it at
// the buffered room's data, or give it space of its own in the expansion blocks, appending a block of 8
// megabits when the last one is full. They change the tables and the room in memory only (Save Level and Save
// Map write those); the appended blocks and the expansion header are written at once.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "rom/image_file.h"
#include "rom/layout.h"
#include "rom/room_data.h"

namespace tolvane {

// The bookkeeping of the 1 MiB blocks appended to the image (ExpansionHeaderOffset, layout.h).
// One appended block: 8 megabits, every byte 0xFF.
inline constexpr uint32_t ExpansionBlockSize = 0x100000;
// A room's space: 0x100 tile bytes, then 0x200 object bytes.
inline constexpr uint32_t RoomSpaceSize = 0x300;
// The tile offset of a room of a block lies this far into the block at most (1365 rooms; the last 0x100
// bytes are never given out).
inline constexpr uint32_t LastRoomInBlock = (ExpansionBlockSize / RoomSpaceSize - 1) * RoomSpaceSize;
// A stored pointer reaches EmptyRoomOffset, the last byte of block 3.
inline constexpr uint8_t MaxExpansionBlocks = 3;

struct ExpansionHeader {
  uint8_t expansionCount = 0;  // blocks appended so far; 0 = never expanded
  uint32_t roomsCreated = 0;   // rooms given space so far, new or reused; only counted
  uint32_t bytesUsed = 0;      // bytes given out so far in the last block
  bool operator==(const ExpansionHeader&) const = default;
};

std::array<uint8_t, ExpansionHeaderSize> encodeExpansionHeader(const ExpansionHeader& header);
ExpansionHeader decodeExpansionHeader(const std::array<uint8_t, ExpansionHeaderSize>& bytes);

// Reads the 9 bytes at 0xF0000; nothing when the image is too short to hold them.
std::optional<ExpansionHeader> readExpansionHeader(ImageFile& image);

// The length an image must have for its header: the base image and one block per expansion.
constexpr uint64_t expectedImageLength(uint8_t expansionCount) {
  return BaseImageEnd + uint64_t(expansionCount) * ExpansionBlockSize;
}

// First file offset of block k (1..3).
constexpr uint32_t expansionBlockStart(uint32_t block) { return ImageHeaderSize + block * ExpansionBlockSize; }

// Why an expansion header cannot be trusted, if it cannot.
enum class HeaderProblem { None, ImageTooShort, TooManyBlocks, NotZero, LengthMismatch, PartialRoom };

// Whether the header can be trusted to place rooms in this image: the image length must match the block
// count, a never-expanded image must hold zeros, and the counts must be ones the editor writes (at most three
// blocks, whole rooms given out of a block).
HeaderProblem expansionHeaderProblem(const std::optional<ExpansionHeader>& header, uint64_t imageLength);

// The copied room.
struct RoomBuffer {
  std::array<RoomCell, 256> cells{};
  uint32_t tileOffset = 0;
  uint32_t objectOffset = 0;
  uint32_t level = 0;
  bool filled = false;  // false until the first copy: its offsets then point into the header
};

// Tile offsets of deleted expansion rooms whose 0x300 bytes may be given out again; a stack whose top is
// entries[count]. Entry 0 is unused so that entries 1..count are the valid ones, as stored.
struct FreedRooms {
  static constexpr uint16_t Capacity = 1024;
  uint16_t count = 0;
  std::array<uint32_t, Capacity + 1> entries{};
};

// The current room and everything the operations read or change.
struct RoomContext {
  FileSystem& files;
  const std::string& imagePath;
  const LevelDirectory& directory;
  LevelTables& tables;
  RoomData& room;
  RoomBuffer& buffer;
  FreedRooms& freedRooms;
  uint8_t currentLevel;
  uint8_t currentRoom;
};

// The buffer takes the room's cells as shown (unsaved edits included), its two offsets and the level.
void copyRoomToBuffer(RoomContext& context);

// Both of the room's pointers become EmptyRoomOffset. Its old space is remembered for reuse only when it is a
// room's space inside the expansion blocks and nothing else refers to it: no room of any level's table as
// stored in the image, no other room of the current level in memory, no entry already in the list.
void deleteRoom(RoomContext& context);

// Whether the buffered room can be shared by the current room: a buffer never filled holds the offsets 0 and
// 0, which lie in the image header; a room copied from another level may not fit this one's graphics.
enum class ShareCheck { Ready, BufferEmpty, OtherLevel };
ShareCheck checkShareBufferedRoom(const RoomContext& context);
// Points the room at the buffered room's data (both then share it); freed space it now shares leaves the
// freed list. Only after checkShareBufferedRoom said Ready, or the user accepted OtherLevel.
void shareBufferedRoom(RoomContext& context);

// Giving the room 0x300 bytes of its own is planned, then committed: the plan reads the image and says what
// the commit will do (reuse freed space, take the next space of the last block, or append a block first),
// so that the caller can ask before anything is written.

// The expansion header as the image holds it, and whether it can be trusted to place rooms in this image.
struct HeaderCheck {
  HeaderProblem problem = HeaderProblem::None;
  ExpansionHeader header;  // as read (zero when the image is too short to hold it)
  uint64_t imageLength = 0;
};

enum class Expansion { None, First, Next };

enum class RoomSpaceStatus {
  Done,
  ImageUnreadable,    // the image could not be opened for reading and writing
  HeaderUntrusted,    // see HeaderCheck::problem
  AllBlocksFull,      // three blocks appended and full, and no freed space to reuse
  ImageChanged,       // the header changed since the plan was made
  ExpansionFailed,    // the block could not be appended (it was cut off again)
  HeaderWriteFailed,  // the header could not be written (old bytes and length put back)
  JournalFailed,      // the rollback journal could not be made beside the image; nothing was written
};

struct RoomSpacePlan {
  RoomSpaceStatus status = RoomSpaceStatus::Done;  // Done: the plan can be committed
  HeaderCheck check;
  Expansion expansion = Expansion::None;  // a block is appended first
  bool reuseFreed = false;                // the last freed space that no room uses is given out
  uint16_t freedInUse = 0;                // entries on top of it that rooms use again, to be dropped
  uint32_t newSpace = 0;                  // without freed space: where the room's own space starts
};

// Reads the image and plans; writes nothing. Freed space is handed out only when no room refers to it (in
// memory or in any level's stored tables); the entries on top of it that fail are dropped by the commit. New
// space is the first past what the header counts on which no room points (the header counts those passed over).
RoomSpacePlan planRoomSpace(const RoomContext& context);

struct RoomSpaceResult {
  RoomSpaceStatus status = RoomSpaceStatus::Done;
  HeaderCheck check;  // as found at commit time
};

// Carries the plan out: appends the block (if planned), gives out the space, writes the expansion header and
// points the room at the space; with fromBuffer the room also takes the buffered cells. The block and the
// header are one journaled write (image_journal.h). Refuses with
// ImageChanged when the image's header is no longer the one the plan read. On any failure nothing has
// changed, in memory or in the image.
RoomSpaceResult commitRoomSpace(RoomContext& context, const RoomSpacePlan& plan, bool fromBuffer);
// The same on the image the caller has open for writing (the editor's write gate), which it closes after.
RoomSpaceResult commitRoomSpace(ImageFile& image, RoomContext& context, const RoomSpacePlan& plan, bool fromBuffer);

// What an expansion that did not finish (in a run of an older editor, killed before it wrote the header) left:
// an image longer than its expansion header counts, every byte past the counted length 0xFF.
struct UncountedTail {
  uint64_t imageLength = 0;
  uint64_t countedLength = 0;  // what the header's block count makes
  uint8_t expansionCount = 0;
};
// Nothing when the image has no such tail (or its header cannot be read, or the tail holds other bytes).
std::optional<UncountedTail> findUncountedTail(FileSystem& files, const std::string& imagePath);
// Cuts the tail off through the image's journal, when the image still has exactly that tail.
ImageStatus cutUncountedTail(ImageFile& image, const UncountedTail& tail);

// Appends one block of 0x100000 bytes of 0xFF to the open image, in large pieces, through the image's journal.
// When the file refuses any of it, what was appended is cut off again and the result is false.
bool expandRom(ImageFile& image);

}  // namespace tolvane
