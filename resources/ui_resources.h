#pragma once
// The user interface as data: menu 600 of the main window (popups, the "&Windows" sub-popup, command ids and
// texts with their mnemonics "&" and key hints after "\t"), the accelerator keys, and the dialog templates.
// The window system builds its menu bar, keys and dialogs from these.
#include <span>
#include <string_view>

namespace tolvane {

inline constexpr int MainMenuId = 600;

// The command ids of the menu; accelerator keys send the same ids.
enum CommandId : int {
  CommandExit = 300,
  CommandSaveMap = 401,
  CommandSaveLevel = 402,
  CommandExportPatch = 403,
  CommandExportToTiled = 404,
  CommandImportFromTiled = 405,
  CommandCompareWithBackup = 406,
  CommandCompareWithImage = 407,
  CommandOpen = 420,
  CommandOpenRecentFirst = 421,  // 421 + n, the n-th of the images opened last, up to 428
  CommandOpenRecentLast = 428,
  CommandLevelWorldMap = 4003,  // 4003 + level, up to 4013 Final
  CommandLevelFinal = 4013,
  CommandObjects = 4015,
  CommandMapDataWindow = 4016,
  CommandTileSelectionWindow = 4017,
  CommandRoomSelectionWindow = 4018,
  CommandObjectSelectionWindow = 4019,
  CommandUseObject1Bitmap = 5004,
  CommandUseTileBitmap = 5005,
  CommandSaveWindowPositions = 5006,
  CommandSaveState = 5007,
  CommandUseObject2Bitmap = 5008,
  CommandObjectSelection2Window = 5009,
  CommandObjects2 = 5010,
  CommandUndo = 6001,
  CommandRedo = 6002,
  CommandZoomIn = 6003,
  CommandZoomOut = 6004,
  CommandActualSize = 6005,
  CommandFind = 6006,
  CommandCheckLevel = 6007,
  CommandReplaceInLevel = 6008,
  CommandCopy = 6011,
  CommandPaste = 6012,
  CommandDeleteObjects = 6013,
  CommandSelectAll = 6014,
  CommandSelectNone = 6015,
  CommandToolPaint = 6016,
  CommandToolSelect = 6017,
  CommandToolFill = 6018,
  CommandGrid = 6019,
  CommandNeighbours = 6020,
};

// One entry of a popup: a command item (commandId != 0, no children) or a sub-popup (commandId 0, children).
// No item starts checked or greyed, and the menu has no separators. An item whose text is empty is not shown
// (the Open Recent items the editor has no image for).
struct MenuEntry {
  int commandId;
  std::string_view text;
  std::span<const MenuEntry> children;
};

// The popups of the menu bar, left to right: "&File", "&Edit", "&Level", "&View", "&Options".
std::span<const MenuEntry> mainMenuPopups();
// The text of a command's item as the menu is built with it (empty for an id without an item).
std::string_view menuItemText(int commandId);

// Accelerator table 5003 as data: the plain keys (no Shift, Ctrl or Alt) of the main keyboard, each the
// virtual-key code of its upper-case letter or digit, and the command it sends to the main window: the fifteen
// of the menu's first form, then the tools' and the grid's.
inline constexpr int AcceleratorTableId = 5003;

struct Accelerator {
  char key;  // 'M', 'L', 'X', '0', 'C', '1'..'9', 'O', 'B', 'R', 'F', 'G'
  int commandId;
};

std::span<const Accelerator> acceleratorTable();

// The keys with Ctrl of the Edit menu and the zoom items, and Delete and Escape, beside the plain keys of table
// 5003; a key is given in the portable text form "Ctrl+Shift+Z". Several keys may send one command.
struct ShortcutKey {
  std::string_view key;
  int commandId;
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
