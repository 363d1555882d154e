#pragma once
// Saving the level's unsaved work in many rooms: File > Save All, the one question before the editor leaves a
// level whose other rooms hold unsaved cells, and leaving a changed room for another of the level.
#include <string>

#include "shell/editor.h"

namespace tolvane {

// Save All (Ctrl+S): every room holding unsaved cells and, when changed, the level's tables in ONE journaled
// write through the gate, with no box: "Saved 3 rooms and the level's tables." in the status bar. All or
// nothing: a failure is told in an "Error" box and every room stays unsaved. False when nothing was written
// (refused, failed, or nothing to save).
bool saveAll(Editor& editor, WindowId owner = WindowId::Main);

// "3 rooms of Level 2 have been changed but not saved (0x12, 0x13, 0x22), and the level's tables.\nWould you
// like to save them now?"; empty when no room but the current one holds unsaved cells.
std::string unsavedLevelQuestion(const Editor& editor);

// How the level's question was answered: Yes saved it all, No dropped it all (the caller reads the level
// again), Cancel (or a failed save) keeps everything.
enum class LevelAnswer { NotAsked, Saved, Dropped, Stay };
// Asks the level's question when rooms besides the current one hold unsaved cells; NotAsked otherwise (the
// caller asks its own questions about the room and the tables).
LevelAnswer askAboutLevelWork(Editor& editor, WindowId owner);

// The arrows and Room Selection leave the current room: asks about it as Map Data always has (Yes saves it, No
// drops its unsaved cells), unless Options > Ask When Leaving a Changed Room is off: its cells then stay as
// unsaved work of the level. False on Cancel or a failed save.
bool mayLeaveRoom(Editor& editor, WindowId owner = WindowId::MapData);

// A room of the level made current from the level canvas, which never asks: the current room's edits stay as
// unsaved work of the level, and the room arrived in shows its own unsaved cells, if any.
void enterRoomKeepingEdits(Editor& editor, uint8_t room);

}  // namespace tolvane
