#pragma once
// The editor's state (level, room, selections, flags, window positions, option switches), the one Editor
// aggregate, the table of the tool windows, the painter, and the status bar's texts.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/kept_tiles.h"
#include "graphics/views.h"
#include "shell/platform.h"
#include "rom/image_journal.h"
#include "rom/layout.h"
#include "rom/processes.h"
#include "rom/room_data.h"
#include "rom/room_management.h"
#include "shell/level/image_compare.h"
#include "shell/editing/level_cells.h"
#include "shell/editing/tool_state.h"
#include "shell/editing/undo_history.h"

namespace tolvane {

// The longest image path the editor takes (the stored path field holds 255 characters).
inline constexpr size_t RomPathMaxLength = 255;

// 256 option bytes kept whole in the settings file; bytes 8..255 are stored as they were read.
struct OptionFlags {
  std::array<uint8_t, 256> bytes{};

  static constexpr int tilesFromImage = 0;
  static constexpr int objects1FromImage = 1;
  static constexpr int noSaveWindowPositions = 2;
  static constexpr int noSaveState = 3;
  static constexpr int objects2FromImage = 4;
  static constexpr int objectSelection2Hidden = 5;
  static constexpr int showObjects1 = 6;
  static constexpr int showObjects2 = 7;

  uint8_t& operator[](int index) { return bytes[index]; }
  uint8_t operator[](int index) const { return bytes[index]; }
  // Flags are tested for exactly 1: a byte holding 2 is not "on" where 1 is asked for.
  bool isOne(int index) const { return bytes[index] == 1; }
};

// What a paint step writes. The mode is a stored byte, restored as it was: a value of none of these paints
// nothing.
struct SelectionMode {
  static constexpr uint8_t Tile = 0;
  static constexpr uint8_t Object1 = 1;
  static constexpr uint8_t Object2 = 2;
};

// Slots of windowPositions and windowSizes.
struct WindowSlot {
  static constexpr size_t Main = 0;
  static constexpr size_t MapData = 1;
  static constexpr size_t TileSelection = 2;
  static constexpr size_t ObjectSelection = 3;
  static constexpr size_t ObjectSelection2 = 4;
  static constexpr size_t RoomSelection = 5;
};

struct EditorState {
  std::string romPath;
  uint8_t currentLevel = 0;
  uint8_t currentRoom = 0;
  uint8_t selectedTile = 0;
  uint8_t selectedObject = 0;
  uint8_t selectionMode = SelectionMode::Tile;
  uint8_t mapChanged = 0;
  // The level's tables in memory differ from the image (exits stored with OK, pointers changed by the room
  // operations) until a load or a successful Save Level.
  bool tablesChanged = false;
  uint8_t painting = 0;
  uint8_t rebuildGraphics = 0;
  std::array<uint32_t, 7> windowPositions{};
  std::array<uint32_t, 7> windowSizes{};
  // Slot 0 Map Data, 1 Tile Selection, 2 Room Selection, 4 Object Selection; 3, 5, 6 belong to no window.
  std::array<uint8_t, 7> windowHidden{};
  OptionFlags options;
  FreedRooms freedRooms;
};

// What the room list windows show: the Find window's last search and its matches (of whose rooms Room Selection
// marks those of the current level while the window is open), and the last check's findings.
struct RoomListState {
  bool findOpen = false;
  FindFields findFields;
  std::vector<RoomListEntry> found;
  std::vector<RoomListEntry> checked;
};

// The rooms (level * 256 + room) whose first paint stroke has said that the rooms sharing their cells change
// with them, and whether the stroke under way says it now.
struct SharedDataNotice {
  std::bitset<LevelCount * 256> given;
  bool showing = false;
};

// How the recovery record of unsaved work (recovery.h) stands.
struct RecoveryKeeping {
  std::string folder;     // where records are kept (made by main); empty: no records are kept
  std::string offBecause; // with no folder: why the user's records cannot be kept, told at the first change
  std::string path;       // this image's record, once known
  bool stepAsked = false; // a step that brings the record up to date waits in the event loop
  std::vector<uint8_t> kept;  // what the record on disk holds, its time left out; empty when there is none
  bool failureTold = false;   // a record that could not be written has been reported (once a run)
};

// The play-tests of this run (play_test.h): where their copies are kept, and the programs that read them.
struct PlayTestRun {
  std::string folder;  // the run's own folder under the play folder
  std::string copy;    // the copy in it
  int64_t process = 0;
  std::string name;    // the program, as the status bar names it
};
struct PlayTests {
  std::string folder;  // the private play folder (made by main); empty when the user has none
  std::vector<PlayTestRun> runs;  // those whose copy is still kept
  unsigned made = 0;   // run folders named so far
};

struct Editor;
struct MapBaseRenewal;

// Where the pointer rests over a tool window (in picture pixels), and how the tool windows describe what lies
// there: the status bar's text for it is made again whenever the editor's state changes under a still pointer.
struct PointerPlace {
  WindowId window = WindowId::None;
  uint16_t x = 0, y = 0;
  std::string (*describe)(const Editor& editor, WindowId window, uint16_t x, uint16_t y) = nullptr;
};

// The one aggregate of the editor's state: made once by main (or by a test), passed by reference.
struct Editor {
  EditorState state;
  LevelDirectory directory;
  LevelTables tables;
  RoomData room;
  RoomBuffer buffer;
  Views views;
  DisplayViews display;  // the views as the screen takes them, kept up to date by refreshViews
  KeptDecodes keptTiles;  // the tiles the last rebuild decoded, for the next one
  Platform* platform = nullptr;
  // The files the editor reads and writes: made by main (or by a test) and handed in, like the platform.
  FileSystem* files = nullptr;
  // Starts the play-test's program: made by main (or by a test) and handed in, like the files.
  Processes* processes = nullptr;
  UndoHistory history;  // the changes to the current room that can be undone
  ToolState tools;      // the editing tool, the selected cells, a block being pasted, the view options
  LevelCells levelCells;  // the other rooms' unsaved cells and the image's cells of the level (level_edits.h)
  CanvasTools canvas;     // the level canvas's selection and pointer, in level cells
  // A copy of the image was made before the run's first write to it, or the user chose to write without one.
  bool imageBackedUp = false;
  // The editor's claim on its image for the run; without it (another editor has the image) nothing is written.
  std::optional<ImageClaim> claim;
  bool readOnly = false;
  int64_t otherEditor = 0;  // the process id of the editor that has the image, when read-only
  // The image as the editor opened it and last left it; a file that no longer matches is not written.
  std::optional<FileIdentity> openedImage;
  bool roomUnread = false;  // the current room's read failed: its cells are not the room's and are not saved
  RoomListState lists;
  SharedDataNotice sharedNotice;
  RecoveryKeeping recovery;
  CompareView compare;      // the image compared with, and the marks of what differs
  std::optional<PointerPlace> pointer;  // nothing while the pointer is outside the tool windows
  // While not empty, a script of that name runs on a copy of the level: edits and level changes wait until it
  // has handed back its changes (levelHeld), and looking goes on.
  std::string levelHeldBy;
  PlayTests playTests;
  // The last Tiled import of the run: each write of the image renews that map's base from what the image then
  // holds (map_base.h), until the next import or another image.
  std::shared_ptr<const MapBaseRenewal> importedMap;
};

// Everything the editor knows of one of the five tool windows, in the order they are made.
struct ToolWindowInfo {
  WindowId window;
  size_t slot;               // in windowPositions
  bool hiddenInOptions;      // the hidden flag is options[hiddenIndex] rather than windowHidden[hiddenIndex]
  int hiddenIndex;
  CommandId menuCommand;           // the View > Windows item that shows and hides it
  const char* objectName;    // the name tests and the user's tools find it by
  const char* title;
  uint16_t clientWidth;
  uint16_t clientHeight;
};

extern const std::array<ToolWindowInfo, 5> ToolWindows;

// The tool window's entry, or nullptr for a window that is not a tool window.
const ToolWindowInfo* toolWindowInfo(WindowId window);
// The byte that records the window hidden (1) or shown (0; any other value also shows it).
uint8_t& hiddenFlag(EditorState& state, const ToolWindowInfo& tool);

inline constexpr const char* MapDataTitle = "Map Data";
inline constexpr const char* MapDataChangedTitle = "Map Data (Changed)";

// A number in upper-case hexadecimal without a prefix, at least `digits` digits long ("%0*X").
std::string hexText(uint64_t value, int digits = 1);

// The one painter: rebuilds the sheets when rebuildGraphics is set (from `image` when the caller has the image
// open already), composes the room view and the room map, asks the platform to show all five views, and clears
// rebuildGraphics.
void refreshViews(Editor& editor, ImageSource* image = nullptr);
// A paint step's redraw: only `cells` of the current room changed (the platform was told of them). Map Data's
// picture is recomposed and repainted there alone and the status bar follows; anything more (sheets due for a
// rebuild, Compare's marks moving) takes refreshViews.
void refreshRoomCells(Editor& editor, const CellRect& cells);


// The texts of the main window's status bar that follow the editor's state: where the user is (level by name,
// room in hexadecimal, and whether the room has data of its own) and what a paint step writes.

// "World Map", "Caves", "Level 1" to "Level 8", "Final".
std::string levelName(uint8_t level);

// "room 0x73": how the status bar, the titles and the command line write a room.
std::string roomName(uint8_t room);

// Whether a room of the current level points at no data: loading it reads nothing, so the cells shown stay
// those of the room shown before it.
bool roomHasNoData(const LevelTables& tables, uint8_t room);

// "World Map, room 0x77", with a note when the level's tables or the room could not be read, or the room has no
// data of its own, and when the editor only looks at an image another editor has.
std::string placeText(const Editor& editor);
// "Painting tile 5A", "Painting object 1 code 12", "Painting object 2 code FF"; with a brush of several codes
// "Painting 3 x 2 block, tiles from 5A".
std::string selectionText(const EditorState& state, int brushWidth = 1, int brushHeight = 1);

// Shows both texts, and the text for a resting pointer made again; refreshViews calls it with every redraw.
void showStateStatus(Editor& editor);
// Says in the status bar what a command did that shows no box ("Level saved.", "room 0x12 copied to the
// buffer."); the text gives way to the next one, or after a few seconds to the status bar's own texts.
void tellInStatusBar(Editor& editor, const std::string& text);

// Whether edits and level changes wait for a script running on a copy of the level; when they do, the status
// bar says so.
inline bool levelHeld(Editor& editor) {
  if (editor.levelHeldBy.empty()) return false;
  editor.platform->showStatus(StatusPart::Message, editor.levelHeldBy +
                                                       " is running: edits and level changes wait until it ends "
                                                       "(Scripts > Stop Script stops it)");
  return true;
}

}  // namespace tolvane
