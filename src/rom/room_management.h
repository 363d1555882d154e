#pragma once
// The operations on the current room behind the room dialogs: copy it into the buffer, delete it, point it at
// the buffered room's data, or give it space of its own in the expansion blocks, appending a block of 8
// megabits when the last one is full. They change the tables and the room in memory only (Save Level and Save
// Map write those); the appended blocks and the expansion header are written at once.
#include <cstdint>
#include <string>

#include "rom/image_file.h"
#include "rom/level_directory.h"
#include "rom/room_buffer.h"
#include "rom/room_data.h"

inline constexpr const char* FirstExpansionQuestion =
    "This is the first time you selected this option,\ntake note that if you decide to continue\nyour ROM will be "
    "expanded by 8 megabits.";
inline constexpr const char* NextExpansionQuestion =
    "All of the space from the last ROM expansion has\nbeen used, if you continue another 8 megabits\nwill be added "
    "to your ROM";
inline constexpr const char* OtherLevelQuestion =
    "The buffered room was not taken from this level,\nsome data may be incorrect, continue anyway?";
inline constexpr const char* ExpansionCompleteMessage = "Rom expansion complete!";

// How the operations talk to the user; the editor puts these up as message boxes.
class RoomQuestions {
public:
  virtual ~RoomQuestions() = default;
  // A question with Yes and No; true for Yes.
  virtual bool askYesNo(const std::string& text) = 0;
  // News that needs no answer.
  virtual void tell(const std::string& text) = 0;
  // A refusal or a failure; nothing was changed.
  virtual void reportError(const std::string& text) = 0;
  // The image is about to be written (every question has been answered Yes). False stops the operation before
  // anything is written; the user has then been told why.
  virtual bool mayWriteImage() = 0;
};

// The current room and everything the operations read or change.
struct RoomContext {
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

// Points the room at the buffered room's data (asking first when that came from another level). Refuses while
// the buffer holds no room. True when done.
bool shareBufferedRoom(RoomContext& context, RoomQuestions& questions);

// Gives the room 0x300 bytes of its own: the last freed space, or the next space of the last block, appending
// a block when needed (after asking). Records the space in the expansion header. True when done; false when
// declined or refused, and then nothing has changed.
bool allocateRoom(RoomContext& context, RoomQuestions& questions);

// allocateRoom, then the room takes the buffered cells. True when done.
bool createRoomFromBuffer(RoomContext& context, RoomQuestions& questions);

// Appends one block of 0x100000 bytes of 0xFF to the open image, in large pieces. When the file refuses any of
// it, what was appended is cut off again and the result is false.
bool expandRom(ImageFile& image);
