/*
 * Keeps the menu, the key tables and the dialog templates as constexpr arrays and hands them out
 * as spans or pointers that stay valid for the whole run. The menu is a tree of spans: a popup's
 * array must be defined before the entry that refers to it, up to menuBar, which mainMenuPopups
 * returns and menuItemText searches. Menu and keys meet only in the command id, so a changed key
 * needs both its hint in the menu text and its row in the key table changed.
 */
#include "resources/ui_resources.h"

#include <array>


namespace tolvane {

namespace {

// Filled by the editor with the images opened last.
constexpr std::array<MenuEntry, 8> recentPopup = {{
    {CommandOpenRecentFirst, "", {}},
    {CommandOpenRecentFirst + 1, "", {}},
    {CommandOpenRecentFirst + 2, "", {}},
    {CommandOpenRecentFirst + 3, "", {}},
    {CommandOpenRecentFirst + 4, "", {}},
    {CommandOpenRecentFirst + 5, "", {}},
    {CommandOpenRecentFirst + 6, "", {}},
    {CommandOpenRecentFirst + 7, "", {}},
}};

// The entry with id 0 opens recentPopup instead of sending a command. Save Level and Save Map hold
// a literal tab before the key hint, the same character as \t elsewhere, so turning tabs into
// spaces would run the hint into the item's text.
constexpr std::array<MenuEntry, 10> filePopup = {{
    {CommandOpen, "&Open...\tCtrl+O", {}},
    {0, "Open &Recent", recentPopup},
    {CommandSaveLevel, "Save &Level	L", {}},
    {CommandSaveMap, "Save &Map	M", {}},
    {CommandExportPatch, "&Export Patch...", {}},
    {CommandExportToTiled, "Export Level to &Tiled...", {}},
    {CommandImportFromTiled, "&Import Level from Tiled...", {}},
    {CommandCompareWithBackup, "Compare with &Backup\tCtrl+B", {}},
    {CommandCompareWithImage, "Compare with Ima&ge...\tCtrl+Shift+B", {}},
    {CommandExit, "E&xit\tX", {}},
}};

// The tools a left press in Map Data uses; the editor marks the one in use.
constexpr std::array<MenuEntry, 3> toolsPopup = {{
    {CommandToolPaint, "&Paint\tB", {}},
    {CommandToolSelect, "&Select\tR", {}},
    {CommandToolFill, "&Fill\tF", {}},
}};

// Undo and Redo take the name of their step and are greyed by the editor as its history changes.
constexpr std::array<MenuEntry, 10> editPopup = {{
    {CommandUndo, "&Undo\tCtrl+Z", {}},
    {CommandRedo, "&Redo\tCtrl+Shift+Z", {}},
    {CommandCopy, "&Copy\tCtrl+C", {}},
    {CommandPaste, "&Paste\tCtrl+V", {}},
    {CommandDeleteObjects, "&Delete Objects\tDel", {}},
    {CommandSelectAll, "Select &All\tCtrl+A", {}},
    {CommandSelectNone, "Select &None\tEsc", {}},
    {0, "&Tools", toolsPopup},
    {CommandFind, "&Find...\tCtrl+F", {}},
    {CommandReplaceInLevel, "R&eplace in Level...\tCtrl+H", {}},
}};

// An id less 4003 is the level number: "&1" is 4005 - 4003 = 2, one more than its digit, and Final
// is 10. Check Level uses "k" as its mnemonic, since "C" already belongs to Caves.
constexpr std::array<MenuEntry, 12> levelPopup = {{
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
    {CommandCheckLevel, "Chec&k Level...", {}},
}};

// The ids do not run on: the first four are 4016 to 4019 and the fifth is 5009, so code that
// counts up from the first would miss the last window.
constexpr std::array<MenuEntry, 5> windowsPopup = {{
    {CommandMapDataWindow, "&Map Data", {}},
    {CommandTileSelectionWindow, "&Tile Selection", {}},
    {CommandRoomSelectionWindow, "&Room Selection", {}},
    {CommandObjectSelectionWindow, "&Object Selection", {}},
    {CommandObjectSelection2Window, "O&bject Selection 2", {}},
}};

constexpr std::array<MenuEntry, 8> viewPopup = {{
    {0, "&Windows", windowsPopup},
    {CommandObjects, "&Objects\tO", {}},
    {CommandObjects2, "O&bjects 2", {}},
    {CommandGrid, "&Grid\tG", {}},
    {CommandNeighbours, "&Neighbours", {}},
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

// Searches the tree depth first and returns the text with its "&" and key hint still in it.
// CommandGrid, for example, is not found under File, Edit or Level, then turns up in View as
// "&Grid\tG".
std::string_view menuItemText(int commandId) {
  // A lambda cannot name itself, so it is passed to itself as self; the stated return type is
  // needed for the bare return {} at the end.
  auto find = [commandId](auto& self, std::span<const MenuEntry> entries) -> std::string_view {
    for (const MenuEntry& entry : entries) {
      // The test for children keeps popups from matching: without it, id 0 would give "&File"
      // rather than nothing.
      if (entry.commandId == commandId && entry.children.empty()) return entry.text;
      // Empty counts as not found, so for an Open Recent id, whose text here is empty, the search
      // runs on through the other popups and still ends empty.
      if (std::string_view text = self(self, entry.children); !text.empty()) return text;
    }
    return {};
  };
  return find(find, menuBar);
}

namespace {

// Digits 1 to 9 send 4004 plus the digit, so '9' sends 4013, while '0' and 'C' send 4003 and 4004.
// 'O', 'C', 'F', 'B' and '0' also occur with Ctrl among the shortcuts, so a press with Ctrl must
// not be matched here.
constexpr std::array<Accelerator, 19> accelerators = {{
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
    {'B', CommandToolPaint},
    {'R', CommandToolSelect},
    {'F', CommandToolFill},
    {'G', CommandGrid},
}};

}  // namespace

std::span<const Accelerator> acceleratorTable() { return accelerators; }

namespace {

// Redo, Zoom In and Select None have two rows each, of which the menu shows one. "Ctrl+=" lets
// Zoom In work without Shift where plus is the shifted equals key. In "Ctrl++" the last plus is
// the key itself.
constexpr std::array<ShortcutKey, 18> shortcuts = {{
    {"Ctrl+O", CommandOpen},
    {"Ctrl+Z", CommandUndo},
    {"Ctrl+Shift+Z", CommandRedo},
    {"Ctrl+Y", CommandRedo},
    {"Ctrl++", CommandZoomIn},
    {"Ctrl+=", CommandZoomIn},
    {"Ctrl+-", CommandZoomOut},
    {"Ctrl+0", CommandActualSize},
    {"Ctrl+F", CommandFind},
    {"Ctrl+H", CommandReplaceInLevel},
    {"Ctrl+B", CommandCompareWithBackup},
    {"Ctrl+Shift+B", CommandCompareWithImage},
    {"Ctrl+C", CommandCopy},
    {"Ctrl+V", CommandPaste},
    {"Del", CommandDeleteObjects},
    {"Ctrl+A", CommandSelectAll},
    {"Esc", CommandSelectNone},
    {"Ctrl+Shift+A", CommandSelectNone},
}};

}  // namespace

std::span<const ShortcutKey> shortcutKeys() { return shortcuts; }



namespace {

using enum ControlKind;

// The path field scrolls while it is typed, so a path is never cut to what fits the field's width, and it takes
// more than the longest path the editor stores (255 characters): a longer path reaches the check whole and is
// refused, rather than cut to a shorter one that may name another file.
constexpr std::array<DialogControl, 2> openFileControls = {{
    {.id = 5002, .kind = Edit, .text = "", .x = 9, .y = 9, .width = 93, .height = 12, .tabStop = true, .border = true},
    {.id = 5001, .kind = PushButton, .text = "Open", .x = 115, .y = 8, .width = 40, .height = 14, .tabStop = true,
     .defaultButton = true},
}};

// No control is the default button, so Enter presses nothing.
constexpr std::array<DialogControl, 14> roomPropertiesControls = {{
    {.id = 701, .kind = StaticText, .text = "Exits", .x = 8, .y = 8, .width = 100, .height = 8,
     .alignment = TextAlignment::Centre},
    {.id = 702, .kind = CheckBox, .text = "Top", .x = 20, .y = 19, .width = 40, .height = 10, .tabStop = true},
    {.id = 703, .kind = CheckBox, .text = "Bottom", .x = 63, .y = 19, .width = 40, .height = 10, .tabStop = true},
    {.id = 704, .kind = CheckBox, .text = "Left", .x = 20, .y = 30, .width = 40, .height = 10, .tabStop = true},
    {.id = 705, .kind = CheckBox, .text = "Right", .x = 63, .y = 30, .width = 40, .height = 10, .tabStop = true},
    {.id = 707, .kind = StaticText, .text = "___________________________", .x = 9, .y = 38, .width = 98,
     .height = 12},
    {.id = 708, .kind = Edit, .text = "", .x = 19, .y = 59, .width = 39, .height = 12, .readOnly = true,
     .border = true},
    {.id = 709, .kind = StaticText, .text = "Room Location", .x = 8, .y = 47, .width = 100, .height = 12,
     .alignment = TextAlignment::Centre},
    {.id = 711, .kind = PushButton, .text = "Create New Room", .x = 8, .y = 79, .width = 100, .height = 14,
     .tabStop = true},
    {.id = 712, .kind = PushButton, .text = "OK", .x = 7, .y = 137, .width = 40, .height = 14, .tabStop = true},
    {.id = 713, .kind = PushButton, .text = "Cancel", .x = 69, .y = 137, .width = 40, .height = 14, .tabStop = true},
    {.id = 714, .kind = Edit, .text = "", .x = 59, .y = 59, .width = 43, .height = 12, .readOnly = true,
     .border = true},
    {.id = 715, .kind = PushButton, .text = "Delete this Room", .x = 7, .y = 115, .width = 101, .height = 14,
     .tabStop = true},
    {.id = 716, .kind = PushButton, .text = "Copy Room to Buffer", .x = 7, .y = 96, .width = 100, .height = 14,
     .tabStop = true},
}};

// The upper three buttons touch edge to edge: 7 + 100 = 107, 107 + 88 = 195, and 195 + 84 = 279 of
// the dialog's 287 units, so widening one means moving the next. Cancel sits under the middle one.
constexpr std::array<DialogControl, 4> createRoomControls = {{
    {.id = 801, .kind = PushButton, .text = "Use locations from buffer", .x = 7, .y = 7, .width = 100,
     .height = 14, .tabStop = true},
    {.id = 802, .kind = PushButton, .text = "Use data from buffer", .x = 107, .y = 7, .width = 88, .height = 14,
     .tabStop = true},
    {.id = 803, .kind = PushButton, .text = "Use nothing", .x = 195, .y = 7, .width = 84, .height = 14,
     .tabStop = true},
    {.id = 804, .kind = PushButton, .text = "Cancel", .x = 107, .y = 23, .width = 88, .height = 14, .tabStop = true},
}};

// Designated initialisers must follow the order of the struct's members, and a member left out
// keeps its default, as x and y do for the centred Open File. Ids must differ, since
// dialogTemplate returns the first match.
constexpr std::array<DialogTemplate, 3> templates = {{
    {.id = OpenFileDialogId, .caption = "Open File", .fontName = "Helv", .fontPointSize = 8, .width = 161,
     .height = 29, .centredOnScreen = true, .controls = openFileControls},
    {.id = RoomPropertiesDialogId, .caption = "Room Properies", .fontName = "Helv", .fontPointSize = 8, .x = 10,
     .y = 17, .width = 115, .height = 160, .controls = roomPropertiesControls},
    {.id = CreateRoomDialogId, .caption = "Create room", .fontName = "Helv", .fontPointSize = 8, .x = 59, .y = 18,
     .width = 287, .height = 44, .controls = createRoomControls},
}};

}  // namespace

const DialogTemplate* dialogTemplate(int id) {
  // Bound by reference so that the address returned is that of the entry in the static table; the
  // address of a copy would dangle.
  for (const DialogTemplate& candidate : templates)
    if (candidate.id == id) return &candidate;
  return nullptr;
}

}  // namespace tolvane
