#pragma once
// What the Room Properties dialog (700) and the Create room dialog (800) do, without a window system. The
// window layer builds the dialogs, shows what roomPropertiesOnOpen returns, and forwards each button press to
// roomPropertiesCommand or createRoomCommand; it closes the dialog when they answer true.
#include <string>

#include "shell/editor.h"

namespace tolvane {

inline constexpr const char* FirstExpansionQuestion =
    "This is the first time you selected this option,\ntake note that if you decide to continue\nyour ROM will be "
    "expanded by 8 megabits.";
inline constexpr const char* NextExpansionQuestion =
    "All of the space from the last ROM expansion has\nbeen used, if you continue another 8 megabits\nwill be added "
    "to your ROM";
inline constexpr const char* OtherLevelQuestion =
    "The buffered room was not taken from this level,\nsome data may be incorrect, continue anyway?";
inline constexpr const char* ExpansionCompleteMessage = "Rom expansion complete!";
inline constexpr const char* EmptyBufferMessage =
    "No room has been copied to the buffer yet.\nUse \"Copy Room to Buffer\" on the room whose data is to be shared.";
inline constexpr const char* EmptyBufferDataMessage =
    "No room has been copied to the buffer yet.\nUse \"Copy Room to Buffer\" on the room whose data is to be copied.";

// Control ids of dialog 700.
inline constexpr int RoomPropertiesTop = 702;
inline constexpr int RoomPropertiesBottom = 703;
inline constexpr int RoomPropertiesLeft = 704;
inline constexpr int RoomPropertiesRight = 705;
inline constexpr int RoomPropertiesTileOffset = 708;
inline constexpr int RoomPropertiesCreateNewRoom = 711;
inline constexpr int RoomPropertiesOk = 712;
inline constexpr int RoomPropertiesCancel = 713;
inline constexpr int RoomPropertiesObjectOffset = 714;
inline constexpr int RoomPropertiesDeleteRoom = 715;
inline constexpr int RoomPropertiesCopyToBuffer = 716;

// Control ids of dialog 800.
inline constexpr int CreateRoomShareBuffered = 801;
inline constexpr int CreateRoomFromBuffer = 802;
inline constexpr int CreateRoomUseNothing = 803;
inline constexpr int CreateRoomCancel = 804;

// The four exit check boxes of dialog 700 (702 Top, 703 Bottom, 704 Left, 705 Right).
struct ExitTicks {
  bool top = false;
  bool bottom = false;
  bool left = false;
  bool right = false;
  bool operator==(const ExitTicks&) const = default;
};

// What dialog 700 shows when it opens: the boxes from the current room's exit bits and its two offsets.
struct RoomPropertiesContent {
  ExitTicks exits;
  std::string tileOffsetText;    // control 708, "%06X"
  std::string objectOffsetText;  // control 714, "%06X"
};

// Runs dialog 700 modally, owned by the Room Selection window; returns when it has closed.
void openRoomProperties(Editor& editor);

// The content of dialog 700 for the current room, read when the dialog opens (it is not refreshed later).
RoomPropertiesContent roomPropertiesOnOpen(const Editor& editor);

// A button of dialog 700 pressed while the boxes show ticks; true when the dialog closes (712 OK, 713 Cancel).
bool roomPropertiesCommand(Editor& editor, int controlId, const ExitTicks& ticks);

// A button of dialog 800 pressed; true when the dialog closes (804, or 801-803 when the operation completed).
bool createRoomCommand(Editor& editor, int controlId);

}  // namespace tolvane
