#pragma once
// Menu 600 of the main window as data: popups, the "&Windows" sub-popup, command ids and texts (with their
// mnemonics "&" and key hints after "\t"). The window system builds its menu bar from this tree.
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
};

// One entry of a popup: a command item (commandId != 0, no children) or a sub-popup (commandId 0, children).
// No item starts checked or greyed, and the menu has no separators.
struct MenuEntry {
  int commandId;
  std::string_view text;
  std::span<const MenuEntry> children;
};

// The popups of the menu bar, left to right: "&File", "&Edit", "&Level", "&View", "&Options".
std::span<const MenuEntry> mainMenuPopups();
// The text of a command's item as the menu is built with it (empty for an id without an item).
std::string_view menuItemText(int commandId);

// Accelerator table 5003 as data: fifteen plain keys (no Shift, Ctrl or Alt) of the main keyboard, each the
// virtual-key code of its upper-case letter or digit, and the command it sends to the main window.
inline constexpr int AcceleratorTableId = 5003;

struct Accelerator {
  char key;  // 'M', 'L', 'X', '0', 'C', '1'..'9', 'O'
  int commandId;
};

std::span<const Accelerator> acceleratorTable();

// The keys with Ctrl of the Edit menu and the zoom items, beside the plain keys of table 5003; a key is given
// in the portable text form "Ctrl+Shift+Z". Several keys may send one command.
struct ShortcutKey {
  std::string_view key;
  int commandId;
};

std::span<const ShortcutKey> shortcutKeys();

}  // namespace tolvane
