#pragma once
// The user interface as data: menu 600 of the main window (popups, the "&Windows" sub-popup, command ids and
// texts with their mnemonics "&" and key hints after "\t"), the accelerator keys, and the dialog templates.
// The window system builds its menu bar, keys and dialogs from these.
#include <span>
#include <string_view>

namespace tolvane {

inline constexpr int MainMenuId = 600;

// The command ids of the menu; accelerator keys send the same ids.
enum class CommandId : int {
  None = 0,
  Exit = 300,
  SaveMap = 401,
  SaveLevel = 402,
  ExportPatch = 403,
  ExportToTiled = 404,
  ImportFromTiled = 405,
  CompareWithBackup = 406,
  CompareWithImage = 407,
  Open = 420,
  OpenRecentFirst = 421,  // 421 + n, the n-th of the images opened last, up to 428
  OpenRecentLast = 428,
  LevelWorldMap = 4003,  // 4003 + level, up to 4013 Final
  LevelFinal = 4013,
  Objects = 4015,
  MapDataWindow = 4016,
  TileSelectionWindow = 4017,
  RoomSelectionWindow = 4018,
  ObjectSelectionWindow = 4019,
  UseObject1Bitmap = 5004,
  UseTileBitmap = 5005,
  SaveWindowPositions = 5006,
  SaveState = 5007,
  UseObject2Bitmap = 5008,
  ObjectSelection2Window = 5009,
  Objects2 = 5010,
  Undo = 6001,
  Redo = 6002,
  ZoomIn = 6003,
  ZoomOut = 6004,
  ActualSize = 6005,
  Find = 6006,
  CheckLevel = 6007,
  ReplaceInLevel = 6008,
  Copy = 6011,
  Paste = 6012,
  DeleteObjects = 6013,
  SelectAll = 6014,
  SelectNone = 6015,
  ToolPaint = 6016,
  ToolSelect = 6017,
  ToolFill = 6018,
  Grid = 6019,
  Neighbours = 6020,
  PlayTest = 6040,
  PlayTestSettings = 6041,
  LevelCanvas = 6021,
  EditExits = 6022,
  // The level's unsaved work in many rooms, and the paste's layers.
  SaveAll = 440,
  AskWhenLeaving = 5040,
  PasteReplacing = 6050,
  PasteLayerTiles = 6051,
  PasteLayerObjects1 = 6052,
  PasteLayerObjects2 = 6053,
  // The Scripts menu: the scripts folder's scripts fill ScriptFirst .. ScriptLast by file name.
  RunScript = 6100,
  StopScript = 6101,
  ScriptFirst = 6110,
  ScriptLast = 6125,
};

// Ids of a run (the levels, the recent images) are its first id plus an offset.
constexpr CommandId operator+(CommandId first, int offset) { return CommandId(int(first) + offset); }
constexpr int operator-(CommandId id, CommandId first) { return int(id) - int(first); }

// One entry of a popup: a command item (a commandId, no children) or a sub-popup (CommandId::None, children).
// No item starts checked or greyed, and the menu has no separators. An item whose text is empty is not shown
// (the Open Recent items the editor has no image for).
struct MenuEntry {
  CommandId commandId;
  std::string_view text;
  std::span<const MenuEntry> children;
};

// The popups of the menu bar, left to right: "&File", "&Edit", "&Level", "&View", "&Options".
std::span<const MenuEntry> mainMenuPopups();
// The text of a command's item as the menu is built with it (empty for an id without an item).
std::string_view menuItemText(CommandId commandId);

// Accelerator table 5003 as data: the plain keys (no Shift, Ctrl or Alt) of the main keyboard, each the
// virtual-key code of its upper-case letter or digit, and the command it sends to the main window: the fifteen
// of the menu's first form, then the tools' and the grid's.
inline constexpr int AcceleratorTableId = 5003;

struct Accelerator {
  char key;  // 'M', 'L', 'X', '0', 'C', '1'..'9', 'O', 'B', 'R', 'F', 'G'
  CommandId commandId;
};

std::span<const Accelerator> acceleratorTable();

// The keys with Ctrl of the Edit menu and the zoom items, and Delete and Escape, beside the plain keys of table
// 5003; a key is given in the portable text form "Ctrl+Shift+Z". Several keys may send one command.
struct ShortcutKey {
  std::string_view key;
  CommandId commandId;
};

std::span<const ShortcutKey> shortcutKeys();


// Dialogs 5000 "Open File", 700 "Room Properies" and 800 "Create room" as data: caption, font, place and size,
// and every control with its id, kind, text, place and size. Places and sizes are dialog units of the dialog's
// font (a quarter of its average character width across, an eighth of its height down); the window system
// converts them with the metrics of the font it really gets.

inline constexpr int OpenFileDialogId = 5000;
inline constexpr int RoomPropertiesDialogId = 700;
inline constexpr int CreateRoomDialogId = 800;

enum class ControlKind { StaticText, CheckBox, Edit, PushButton };
enum class TextAlignment { Left, Centre };

struct DialogControl {
  int id = 0;
  ControlKind kind = ControlKind::StaticText;
  std::string_view text;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units, from the dialog's client origin
  bool tabStop = false;
  bool defaultButton = false;  // the button that Enter presses
  bool readOnly = false;       // edit fields: shown, never typed into
  bool border = false;         // edit fields: framed
  int textLimit = 0;           // edit fields: the most characters they take (0: the platform's own limit)
  TextAlignment alignment = TextAlignment::Left;
};

struct DialogTemplate {
  int id = 0;
  std::string_view caption;
  std::string_view fontName;
  int fontPointSize = 0;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units; x, y from the owner's client origin
  bool centredOnScreen = false;             // then x and y play no part
  std::span<const DialogControl> controls;  // in the order they are defined, which is the tab order
};

// The template of a dialog, or nullptr for a number that is not one of the three.
const DialogTemplate* dialogTemplate(int id);

}  // namespace tolvane
