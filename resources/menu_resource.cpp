/*
 * Holds the menu tree and two key tables as constant arrays, hands them out as spans, and looks up
 * an item's text in the same tree that the menu bar is built from. Popups are defined from the
 * innermost outwards, because an entry refers to its children by a span over an array that must
 * already exist. The key hints in the texts repeat what the key tables say, so a changed key has
 * to be edited in both.
 */
#include "resources/menu_resource.h"

#include <array>

namespace tolvane {

namespace {

constexpr std::array<MenuEntry, 6> filePopup = {{
    {CommandSaveLevel, "Save &Level	L", {}},
    {CommandSaveMap, "Save &Map	M", {}},
    {CommandExportPatch, "&Export Patch...", {}},
    {CommandExportToTiled, "Export Level to &Tiled...", {}},
    {CommandImportFromTiled, "&Import Level from Tiled...", {}},
    {CommandExit, "E&xit\tX", {}},
}};

// Undo and Redo take the name of their step and are greyed by the editor as its history changes.
constexpr std::array<MenuEntry, 2> editPopup = {{
    {CommandUndo, "&Undo\tCtrl+Z", {}},
    {CommandRedo, "&Redo\tCtrl+Shift+Z", {}},
}};

// The ids rise by one from row to row, but the digits lag behind them, as Caves takes 4004 with
// the key C: digit 5 sends 4009, which is 4003 + 6.
constexpr std::array<MenuEntry, 11> levelPopup = {{
    {4003, "&World Map\t0", {}},
    {4004, "&Caves\tC", {}},
    {4005, "&1\t1", {}},
    {4006, "&2\t2", {}},
    {4007, "&3\t3", {}},
    {4008, "&4\t4", {}},
    {4009, "&5\t5", {}},
    {4010, "&6\t6", {}},
    {4011, "&7\t7", {}},
    {4012, "&8\t8", {}},
    {4013, "&Final\t9", {}},
}};

constexpr std::array<MenuEntry, 5> windowsPopup = {{
    {CommandMapDataWindow, "&Map Data", {}},
    {CommandTileSelectionWindow, "&Tile Selection", {}},
    {CommandRoomSelectionWindow, "&Room Selection", {}},
    {CommandObjectSelectionWindow, "&Object Selection", {}},
    {CommandObjectSelection2Window, "O&bject Selection 2", {}},
}};

// Mnemonics differ within a popup: Objects has O, so Objects 2 uses b and Zoom Out uses u.
constexpr std::array<MenuEntry, 6> viewPopup = {{
    {0, "&Windows", windowsPopup},
    {CommandObjects, "&Objects\tO", {}},
    {CommandObjects2, "O&bjects 2", {}},
    {CommandZoomIn, "Zoom &In\tCtrl++", {}},
    {CommandZoomOut, "Zoom O&ut\tCtrl+-", {}},
    {CommandActualSize, "&Actual Size\tCtrl+0", {}},
}};

constexpr std::array<MenuEntry, 5> optionsPopup = {{
    {CommandUseTileBitmap, "Use &Tile Bitmap Resource", {}},
    {CommandUseObject1Bitmap, "Use &Object 1 Bitmap Resource", {}},
    {CommandUseObject2Bitmap, "Use O&bject 2 Bitmap Resource", {}},
    {CommandSaveWindowPositions, "Save &Window Positions on exit", {}},
    {CommandSaveState, "Save &State on exit", {}},
}};

constexpr std::array<MenuEntry, 5> menuBar = {{
    {0, "&File", filePopup},
    {0, "&Edit", editPopup},
    {0, "&Level", levelPopup},
    {0, "&View", viewPopup},
    {0, "&Options", optionsPopup},
}};

}  // namespace

std::span<const MenuEntry> mainMenuPopups() { return menuBar; }

// Searches depth first and returns the text as stored, with its "&" and key hint.
std::string_view menuItemText(int commandId) {
  // A lambda cannot name itself, so it receives itself as self in order to recurse.
  auto find = [commandId](auto& self, std::span<const MenuEntry> entries) -> std::string_view {
    for (const MenuEntry& entry : entries) {
      // Popups have id 0 too; without the test for children, asking for 0 would return "&File".
      if (entry.commandId == commandId && entry.children.empty()) return entry.text;
      // Empty text means not found, so the search goes on: 4018 fails in File, Edit and Level,
      // then is found under View, inside Windows.
      if (std::string_view text = self(self, entry.children); !text.empty()) return text;
    }
    return {};
  };
  return find(find, menuBar);
}

namespace {

constexpr std::array<Accelerator, 15> accelerators = {{
    {'M', CommandSaveMap},
    {'L', CommandSaveLevel},
    {'X', CommandExit},
    {'0', 4003},
    {'C', 4004},
    {'1', 4005},
    {'2', 4006},
    {'3', 4007},
    {'4', 4008},
    {'5', 4009},
    {'6', 4010},
    {'7', 4011},
    {'8', 4012},
    {'9', 4013},
    {'O', CommandObjects},
}};

}  // namespace

std::span<const Accelerator> acceleratorTable() { return accelerators; }

namespace {

// Redo and Zoom In have two keys each, while the menu texts show only the first, so this table
// cannot be derived from them.
constexpr std::array<ShortcutKey, 7> shortcuts = {{
    {"Ctrl+Z", CommandUndo},
    {"Ctrl+Shift+Z", CommandRedo},
    {"Ctrl+Y", CommandRedo},
    {"Ctrl++", CommandZoomIn},
    {"Ctrl+=", CommandZoomIn},
    {"Ctrl+-", CommandZoomOut},
    {"Ctrl+0", CommandActualSize},
}};

}  // namespace

std::span<const ShortcutKey> shortcutKeys() { return shortcuts; }

}  // namespace tolvane
