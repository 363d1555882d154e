/*
 * Backs the Room Properties and Create Room dialogs: one function opens the first, one gives the
 * values it starts with, and one handler for each dialog turns a control's id into an action on
 * the current room. A handler's result tells whether its dialog is finished: true closes it, false
 * keeps it open. Room operations work on a RoomContext built from the editor's state just before
 * the call, and the views are redrawn after a deletion or a completed creation.
 */
#include "shell/room_dialogs.h"

#include <cstdio>

#include "rom/room_management.h"
#include "shell/refresh_views.h"
#include "shell/room_questions.h"

namespace {

RoomContext roomContext(Editor& editor) {
  EditorState& state = editor.state;
  return RoomContext{state.romPath,  editor.directory, editor.tables,      editor.room,
                     editor.buffer,  state.freedRooms, state.currentLevel, state.currentRoom};
}

std::string offsetText(uint32_t offset) {
  char text[16];
  // Six digits is a minimum, padded with zeros: 0x1F40 gives "001F40". A full 32-bit value needs
  // eight digits and the terminator, which still fits.
  std::snprintf(text, sizeof text, "%06X", offset);
  return text;
}

// Runs one of the create operations with its questions owned by the Create room dialog; the views are redrawn
// and the dialog closes only when it completed.
bool runCreateOperation(Editor& editor, bool (*operation)(RoomContext&, RoomQuestions&)) {
  // The operation's questions are put through the platform, so without one it is not started and
  // the dialog counts as unfinished.
  if (!editor.platform) return false;
  RoomContext context = roomContext(editor);
  PlatformRoomQuestions questions(editor, WindowId::CreateRoomDialog);
  if (!operation(context, questions)) return false;
  refreshViews(editor);
  return true;
}

}  // namespace

void openRoomProperties(Editor& editor) {
  if (editor.platform) editor.platform->runDialog(DialogId::RoomProperties, WindowId::RoomSelection);
}

RoomPropertiesContent roomPropertiesOnOpen(const Editor& editor) {
  uint8_t room = editor.state.currentRoom;
  uint8_t exits = editor.tables.exits[room];
  RoomPropertiesContent content;
  // Bits 3 to 0 are top, bottom, left and right, the same layout OK writes back; 0xFA ticks top
  // and left.
  content.exits = ExitTicks{(exits & 8) != 0, (exits & 4) != 0, (exits & 2) != 0, (exits & 1) != 0};
  content.tileOffsetText = offsetText(editor.tables.roomTilePointers[room]);
  content.objectOffsetText = offsetText(editor.tables.roomObjectPointers[room]);
  return content;
}

bool roomPropertiesCommand(Editor& editor, int controlId, const ExitTicks& ticks) {
  switch (controlId) {
    case RoomPropertiesCreateNewRoom:
      if (editor.platform) editor.platform->runDialog(DialogId::CreateRoom, WindowId::Main);
      // The create dialog is modal, so this runs once it has closed; the properties dialog stays
      // open whatever happened there.
      return false;
    case RoomPropertiesOk:
      // The upper four bits are set every time, whatever they held.
      editor.tables.exits[editor.state.currentRoom] =
          uint8_t(0xF0 | (ticks.top ? 8 : 0) | (ticks.bottom ? 4 : 0) | (ticks.left ? 2 : 0) | (ticks.right ? 1 : 0));
      return true;
    case RoomPropertiesCancel:
      return true;
    case RoomPropertiesDeleteRoom: {
      RoomContext context = roomContext(editor);
      deleteRoom(context);
      refreshViews(editor);
      return false;
    }
    case RoomPropertiesCopyToBuffer: {
      RoomContext context = roomContext(editor);
      copyRoomToBuffer(context);
      return false;
    }
    default:
      return false;
  }
}

// A create operation that did not complete returns false, so the user can pick another way or
// cancel.
bool createRoomCommand(Editor& editor, int controlId) {
  switch (controlId) {
    case CreateRoomShareBuffered: return runCreateOperation(editor, shareBufferedRoom);
    case CreateRoomFromBuffer: return runCreateOperation(editor, createRoomFromBuffer);
    case CreateRoomUseNothing: return runCreateOperation(editor, allocateRoom);
    case CreateRoomCancel: return true;
    default: return false;
  }
}
