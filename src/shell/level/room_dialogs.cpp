#include "shell/level/room_dialogs.h"

#include <string>

#include "rom/room_management.h"
#include "shell/editor.h"
#include "shell/session/image_session.h"
#include "shell/level/room_saving.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

namespace {

RoomContext roomContext(Editor& editor) {
  EditorState& state = editor.state;
  return RoomContext{*editor.files, state.romPath,    editor.directory,   editor.tables,     editor.room,
                     editor.buffer, state.freedRooms, state.currentLevel, state.currentRoom};
}

std::string offsetText(uint32_t offset) { return hexText(offset, 6); }

// Why the expansion header keeps the room from being given space.
std::string headerProblemText(const HeaderCheck& check) {
  const std::string refusal = "\nNo room space was given out, so that no room is placed outside the image or over "
                              "other data.";
  const ExpansionHeader& header = check.header;
  switch (check.problem) {
    case HeaderProblem::None: return "";
    case HeaderProblem::ImageTooShort:
      return "The image is only " + hexText(check.imageLength) +
             " bytes long: it cannot hold the expansion header at F0000." + refusal;
    case HeaderProblem::TooManyBlocks:
      return "The expansion header at F0000 counts " + std::to_string(header.expansionCount) +
             " added blocks; an image holds at most " + std::to_string(MaxExpansionBlocks) + "." + refusal;
    case HeaderProblem::NotZero:
      return std::string("The image was never expanded, but the 9 bytes of its expansion header at F0000 are not "
                         "zero: they may belong to other data.") +
             refusal;
    case HeaderProblem::LengthMismatch:
      return "The image is " + hexText(check.imageLength) + " bytes long, but its expansion header counts " +
             std::to_string(header.expansionCount) + " added blocks, which make " +
             hexText(expectedImageLength(header.expansionCount)) + " bytes." + refusal;
    case HeaderProblem::PartialRoom:
      return "The expansion header at F0000 counts " + hexText(header.bytesUsed) +
             " bytes used in the last block, which is not a whole number of rooms of that block." + refusal;
  }
  return refusal;
}

std::string roomSpaceFailureText(RoomSpaceStatus status, const HeaderCheck& check) {
  switch (status) {
    case RoomSpaceStatus::Done: return "";
    case RoomSpaceStatus::ImageUnreadable:
      return "The image could not be opened for reading and writing.\nThe room was not given space.";
    case RoomSpaceStatus::HeaderUntrusted: return headerProblemText(check);
    case RoomSpaceStatus::AllBlocksFull:
      return "All of the space of the three ROM expansions has been used.\nNo more room data can be placed in the "
             "image: a room's data cannot lie past 4001FF.";
    case RoomSpaceStatus::ImageChanged:
      return "The image was changed by another program while the question was open.\nThe room was not given space.";
    case RoomSpaceStatus::ExpansionFailed:
      return "The 8 megabits could not be added to the ROM (read-only file or disk full?).\nThe image keeps its old "
             "length; the room was not given space.";
    case RoomSpaceStatus::JournalFailed:
      return "No rollback journal could be written beside the image (read-only folder or disk full?), so nothing "
             "was written.\nThe room was not given space.";
    case RoomSpaceStatus::HeaderWriteFailed:
      return "The expansion header at F0000 could not be written (read-only file or disk full?).\nThe image keeps "
             "its old length; the room was not given space.";
  }
  return "The room was not given space.";
}

bool askInCreateDialog(Editor& editor, const char* question) {
  return editor.platform->askYesNo(WindowId::CreateRoomDialog, question, "Message") == Answer::Yes;
}

void errorInCreateDialog(Editor& editor, const std::string& text) {
  editor.platform->showMessage(WindowId::CreateRoomDialog, text, "Error", Icon::Error);
}

// Says in the status bar what a room command did to the current room: "Room 0x12" and the rest of the sentence.
void tellRoomNews(Editor& editor, const std::string& rest) {
  tellInStatusBar(editor, "Room 0x" + hexText(editor.state.currentRoom, 2) + rest);
}

// A level whose tables were not read whole cannot store a room's new location, so no room of it is created.
bool levelTablesReadable(Editor& editor) {
  if (editor.tables.exitsAndTilePointersLoaded && editor.tables.objectPointersLoaded) return true;
  errorInCreateDialog(editor, "The room tables of this level could not be read whole from the image, so Save Level "
                              "could not store the room's new location.\nNo room was created.");
  return false;
}

// "Use locations from buffer": the room shares the buffered room's data.
bool shareBuffered(Editor& editor) {
  if (!levelTablesReadable(editor)) return false;
  RoomContext context = roomContext(editor);
  switch (checkShareBufferedRoom(context)) {
    case ShareCheck::BufferEmpty: errorInCreateDialog(editor, EmptyBufferMessage); return false;
    case ShareCheck::OtherLevel:
      if (!askInCreateDialog(editor, OtherLevelQuestion)) return false;
      break;
    case ShareCheck::Ready: break;
  }
  // The room is read again from the shared data below, so its unsaved cells are asked about first, as when the
  // room is left: Yes saves them (a failed save shares nothing), No drops them (Undo still brings them back).
  if (!promptSaveIfChanged(editor, WindowId::CreateRoomDialog)) return false;
  EditSnapshot before = beginEdit(editor);
  shareBufferedRoom(context);
  // The room is shown as the data it now shares: the cells shown before are another location's, and Save Map
  // would write them over the buffered room. Undo puts them back with the room's old locations.
  loadCurrentRoom(editor);
  recordEdit(editor, EditKind::ShareBufferedRoom, before);
  markRoomClean(editor);
  refreshViews(editor);
  tellRoomNews(editor, " now shares the buffered room's data; Save Level writes its locations.");
  return true;
}

// "Use nothing" and "Use data from buffer": the room gets space of its own, after the questions that the plan
// calls for and the run's backup of the image; news of an expansion is owned by the main window.
bool giveRoomSpace(Editor& editor, bool fromBuffer) {
  // A buffer never filled holds no room: its cells are zeros, and 00 is a real object of both sets.
  if (fromBuffer && !editor.buffer.filled) {
    errorInCreateDialog(editor, EmptyBufferDataMessage);
    return false;
  }
  RoomContext context = roomContext(editor);
  RoomSpacePlan plan = planRoomSpace(context);
  if (plan.status != RoomSpaceStatus::Done) {
    errorInCreateDialog(editor, roomSpaceFailureText(plan.status, plan.check));
    return false;
  }
  if (!levelTablesReadable(editor)) return false;
  if (plan.expansion == Expansion::First && !askInCreateDialog(editor, FirstExpansionQuestion)) return false;
  if (plan.expansion == Expansion::Next && !askInCreateDialog(editor, NextExpansionQuestion)) return false;
  EditSnapshot before = beginEdit(editor);
  RoomSpaceResult result;
  std::optional<ImageStatus> gate = writeThroughGate(editor, WindowId::CreateRoomDialog, [&](ImageFile& image) {
    result = commitRoomSpace(image, context, plan, fromBuffer);
    return result.status == RoomSpaceStatus::Done ? ImageStatus::Done : ImageStatus::WriteFailed;
  });
  if (!gate) return false;
  if (*gate == ImageStatus::OpenFailed) result.status = RoomSpaceStatus::ImageUnreadable;
  if (*gate == ImageStatus::JournalPending) result.status = RoomSpaceStatus::JournalFailed;
  if (result.status != RoomSpaceStatus::Done) {
    errorInCreateDialog(editor, roomSpaceFailureText(result.status, result.check));
    return false;
  }
  // The buffered cells are in memory only, as painted cells are: the room counts as changed until Save Map.
  if (fromBuffer) markRoomChanged(editor);
  recordEdit(editor, fromBuffer ? EditKind::RoomFromBuffer : EditKind::EmptyRoom, before);
  if (plan.expansion != Expansion::None)
    editor.platform->showMessage(WindowId::Main, ExpansionCompleteMessage, "Message", Icon::None);
  refreshViews(editor);
  tellRoomNews(editor, fromBuffer ? " has space of its own with the buffered room's cells; Save Map writes the "
                                    "cells, Save Level its locations."
                                  : " has space of its own; Save Level writes its locations.");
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
  content.exits = ExitTicks{(exits & 8) != 0, (exits & 4) != 0, (exits & 2) != 0, (exits & 1) != 0};
  content.tileOffsetText = offsetText(editor.tables.roomTilePointers[room]);
  content.objectOffsetText = offsetText(editor.tables.roomObjectPointers[room]);
  return content;
}

bool roomPropertiesCommand(Editor& editor, int controlId, const ExitTicks& ticks) {
  switch (controlId) {
    case RoomPropertiesCreateNewRoom:
      if (editor.platform) editor.platform->runDialog(DialogId::CreateRoom, WindowId::Main);
      return false;
    case RoomPropertiesOk: {
      // The upper four bits are set every time, whatever they held.
      uint8_t exits =
          uint8_t(0xF0 | (ticks.top ? 8 : 0) | (ticks.bottom ? 4 : 0) | (ticks.left ? 2 : 0) | (ticks.right ? 1 : 0));
      EditSnapshot before = beginEdit(editor);
      editor.tables.exits[editor.state.currentRoom] = exits;
      recordEdit(editor, EditKind::Exits, before);
      tellRoomNews(editor, "'s exits are stored; Save Level writes them.");
      return true;
    }
    case RoomPropertiesCancel:
      return true;
    case RoomPropertiesDeleteRoom: {
      RoomContext context = roomContext(editor);
      EditSnapshot before = beginEdit(editor);
      deleteRoom(context);
      recordEdit(editor, EditKind::DeleteRoom, before);
      refreshViews(editor);
      tellRoomNews(editor, " is now empty; Save Level writes its locations.");
      return false;
    }
    case RoomPropertiesCopyToBuffer: {
      RoomContext context = roomContext(editor);
      copyRoomToBuffer(context);
      tellRoomNews(editor, " is copied to the buffer.");
      return false;
    }
    default:
      return false;
  }
}

bool createRoomCommand(Editor& editor, int controlId) {
  switch (controlId) {
    case CreateRoomShareBuffered: return editor.platform && shareBuffered(editor);
    case CreateRoomFromBuffer: return editor.platform && giveRoomSpace(editor, true);
    case CreateRoomUseNothing: return editor.platform && giveRoomSpace(editor, false);
    case CreateRoomCancel: return true;
    default: return false;
  }
}

}  // namespace tolvane
