/*
 * Keeps the menu tree, the key tables and the dialog templates as constant arrays and hands out
 * read-only views of them, so nothing is built or changed at run time. A table comes before the
 * one that points to it: sub-popups, then popups, then the bar, and controls before templates.
 * Menu items, plain keys and shortcuts are tied together by their CommandId alone, while the key
 * hint in an item's text is only text. Changing a key therefore means changing both its key table
 * and the menu text.
 */
#include "resources/ui_resources.h"

#include <array>


namespace tolvane {

namespace {

// Filled by the editor with the images opened last.
constexpr std::array<MenuEntry, 8> recentPopup = {{
    {CommandId::OpenRecentFirst, "", {}},
    {CommandId::OpenRecentFirst + 1, "", {}},
    {CommandId::OpenRecentFirst + 2, "", {}},
    {CommandId::OpenRecentFirst + 3, "", {}},
    {CommandId::OpenRecentFirst + 4, "", {}},
    {CommandId::OpenRecentFirst + 5, "", {}},
    {CommandId::OpenRecentFirst + 6, "", {}},
    {CommandId::OpenRecentFirst + 7, "", {}},
}};

// The array size is written by hand: one too small does not compile, but one too large does, and
// leaves blank entries at the end with CommandId::None, no text and no children. Open Recent has
// no command of its own; its items come from recentPopup, whose ids run from 421 to 428.
constexpr std::array<MenuEntry, 11> filePopup = {{
    {CommandId::Open, "&Open...\tCtrl+O", {}},
    {CommandId::None, "Open &Recent", recentPopup},
    {CommandId::SaveAll, "Save A&ll\tCtrl+S", {}},
    {CommandId::SaveLevel, "Save &Level	L", {}},
    {CommandId::SaveMap, "Save &Map	M", {}},
    {CommandId::ExportPatch, "&Export Patch...", {}},
    {CommandId::ExportToTiled, "Export Level to &Tiled...", {}},
    {CommandId::ImportFromTiled, "&Import Level from Tiled...", {}},
    {CommandId::CompareWithBackup, "Compare with &Backup\tCtrl+B", {}},
    {CommandId::CompareWithImage, "Compare with Ima&ge...\tCtrl+Shift+B", {}},
    {CommandId::Exit, "E&xit\tX", {}},
}};

// The tools a left press in Map Data uses; the editor marks the one in use.
constexpr std::array<MenuEntry, 3> toolsPopup = {{
    {CommandId::ToolPaint, "&Paint\tB", {}},
    {CommandId::ToolSelect, "&Select\tR", {}},
    {CommandId::ToolFill, "&Fill\tF", {}},
}};

// What a paste writes; the editor marks the layers on (all of them at start).
constexpr std::array<MenuEntry, 3> pasteLayersPopup = {{
    {CommandId::PasteLayerTiles, "&Tiles", {}},
    {CommandId::PasteLayerObjects1, "&Objects", {}},
    {CommandId::PasteLayerObjects2, "Objects &2", {}},
}};

// Undo and Redo take the name of their step and are greyed by the editor as its history changes.
constexpr std::array<MenuEntry, 12> editPopup = {{
    {CommandId::Undo, "&Undo\tCtrl+Z", {}},
    {CommandId::Redo, "&Redo\tCtrl+Shift+Z", {}},
    {CommandId::Copy, "&Copy\tCtrl+C", {}},
    {CommandId::Paste, "&Paste\tCtrl+V", {}},
    {CommandId::PasteReplacing, "Paste Re&placing\tCtrl+Shift+V", {}},
    {CommandId::None, "Paste La&yers", pasteLayersPopup},
    {CommandId::DeleteObjects, "&Delete Objects\tDel", {}},
    {CommandId::SelectAll, "Select &All\tCtrl+A", {}},
    {CommandId::SelectNone, "Select &None\tEsc", {}},
    {CommandId::None, "&Tools", toolsPopup},
    {CommandId::Find, "&Find...\tCtrl+F", {}},
    {CommandId::ReplaceInLevel, "R&eplace in Level...\tCtrl+H", {}},
}};

// The offset is the level number, not the digit on the item: "&1" is level 2 and sends 4003 + 2 =
// 4005, because World Map and Caves take 0 and 1. Final is level 10, so it sends 4013, which is
// LevelFinal, though its key is 9. The accelerators below repeat these offsets and must stay in
// step.
constexpr std::array<MenuEntry, 13> levelPopup = {{
    {CommandId::LevelWorldMap + 0, "&World Map\t0", {}},
    {CommandId::LevelWorldMap + 1, "&Caves\tC", {}},
    {CommandId::LevelWorldMap + 2, "&1\t1", {}},
    {CommandId::LevelWorldMap + 3, "&2\t2", {}},
    {CommandId::LevelWorldMap + 4, "&3\t3", {}},
    {CommandId::LevelWorldMap + 5, "&4\t4", {}},
    {CommandId::LevelWorldMap + 6, "&5\t5", {}},
    {CommandId::LevelWorldMap + 7, "&6\t6", {}},
    {CommandId::LevelWorldMap + 8, "&7\t7", {}},
    {CommandId::LevelWorldMap + 9, "&8\t8", {}},
    {CommandId::LevelWorldMap + 10, "&Final\t9", {}},
    {CommandId::CheckLevel, "Chec&k Level...", {}},
    {CommandId::PlayTest, "&Play-test\tF5", {}},
}};

// These ids are not one run (4016 to 4019, then 5009), so each is named instead of being counted
// from the first. The last item takes "b" as its mnemonic because "O" already belongs to Object
// Selection in the same popup.
constexpr std::array<MenuEntry, 5> windowsPopup = {{
    {CommandId::MapDataWindow, "&Map Data", {}},
    {CommandId::TileSelectionWindow, "&Tile Selection", {}},
    {CommandId::RoomSelectionWindow, "&Room Selection", {}},
    {CommandId::ObjectSelectionWindow, "&Object Selection", {}},
    {CommandId::ObjectSelection2Window, "O&bject Selection 2", {}},
}};

// In "Ctrl++" and "Ctrl+-" the last character is the key itself, not a separator. Plain and Ctrl
// keys are different commands: Ctrl+0 is Actual Size while 0 alone opens the World Map, and O
// alone toggles nothing in File although Ctrl+O is Open.
constexpr std::array<MenuEntry, 10> viewPopup = {{
    {CommandId::None, "&Windows", windowsPopup},
    {CommandId::Objects, "&Objects\tO", {}},
    {CommandId::Objects2, "O&bjects 2", {}},
    {CommandId::Grid, "&Grid\tG", {}},
    {CommandId::Neighbours, "&Neighbours", {}},
    {CommandId::ZoomIn, "Zoom &In\tCtrl++", {}},
    {CommandId::ZoomOut, "Zoom O&ut\tCtrl+-", {}},
    {CommandId::ActualSize, "&Actual Size\tCtrl+0", {}},
    {CommandId::LevelCanvas, "&Level Canvas\tCtrl+L", {}},
    {CommandId::EditExits, "Edit E&xits", {}},
}};

// Items appear in array order, whatever their ids: the tile bitmap (5005) stands before object 1
// (5004). None of these commands has an entry in the key tables, so their texts carry no tab and
// no hint.
constexpr std::array<MenuEntry, 7> optionsPopup = {{
    {CommandId::UseTileBitmap, "Use &Tile Bitmap Resource", {}},
    {CommandId::UseObject1Bitmap, "Use &Object 1 Bitmap Resource", {}},
    {CommandId::UseObject2Bitmap, "Use O&bject 2 Bitmap Resource", {}},
    {CommandId::SaveWindowPositions, "Save &Window Positions on exit", {}},
    {CommandId::SaveState, "Save &State on exit", {}},
    {CommandId::PlayTestSettings, "&Play-test Settings...", {}},
    {CommandId::AskWhenLeaving, "&Ask When Leaving a Changed Room", {}},
}};

// Run Script... asks for a file; the scripts of the user's scripts folder follow by file name (filled by the
// editor, shown only when there are some), then Stop Script, greyed while no script runs.
constexpr std::array<MenuEntry, 18> scriptsPopup = {{
    {CommandId::RunScript, "&Run Script...\tCtrl+R", {}},
    {CommandId::ScriptFirst, "", {}},
    {CommandId::ScriptFirst + 1, "", {}},
    {CommandId::ScriptFirst + 2, "", {}},
    {CommandId::ScriptFirst + 3, "", {}},
    {CommandId::ScriptFirst + 4, "", {}},
    {CommandId::ScriptFirst + 5, "", {}},
    {CommandId::ScriptFirst + 6, "", {}},
    {CommandId::ScriptFirst + 7, "", {}},
    {CommandId::ScriptFirst + 8, "", {}},
    {CommandId::ScriptFirst + 9, "", {}},
    {CommandId::ScriptFirst + 10, "", {}},
    {CommandId::ScriptFirst + 11, "", {}},
    {CommandId::ScriptFirst + 12, "", {}},
    {CommandId::ScriptFirst + 13, "", {}},
    {CommandId::ScriptFirst + 14, "", {}},
    {CommandId::ScriptFirst + 15, "", {}},
    {CommandId::StopScript, "S&top Script\tCtrl+Shift+R", {}},
}};

// The order here is the order on the bar. Each entry pairs CommandId::None with a filled popup;
// menuItemText relies on that pairing to tell a heading from a command.
constexpr std::array<MenuEntry, 6> menuBar = {{
    {CommandId::None, "&File", filePopup},
    {CommandId::None, "&Edit", editPopup},
    {CommandId::None, "&Level", levelPopup},
    {CommandId::None, "&View", viewPopup},
    {CommandId::None, "&Options", optionsPopup},
    {CommandId::None, "&Scripts", scriptsPopup},
}};

}  // namespace

// The view points into constant data that lives as long as the program, so a caller may keep it
// but cannot write through it. Texts or states that change while running have to be held by the
// caller.
std::span<const MenuEntry> mainMenuPopups() { return menuBar; }

// Searches the tree depth first and returns the whole text, mnemonic and hint included: ZoomIn
// gives "Zoom &In", a tab and "Ctrl++". An id with a blank slot, such as OpenRecentFirst, gives
// the same empty answer as an id with no item, so the result cannot tell the two apart.
std::string_view menuItemText(CommandId commandId) {
  // A lambda cannot call itself by name, so it receives itself as self. The return type is spelled
  // out because the plain {} at the end gives the compiler nothing to deduce it from.
  auto find = [commandId](auto& self, std::span<const MenuEntry> entries) -> std::string_view {
    for (const MenuEntry& entry : entries) {
      // The test for children keeps CommandId::None from matching a heading such as "&File", which
      // has that id too.
      if (entry.commandId == commandId && entry.children.empty()) return entry.text;
      // For a command item the children are empty, so this call returns at once with nothing. An
      // empty answer means not found below this entry, and the loop goes on to the next one.
      if (std::string_view text = self(self, entry.children); !text.empty()) return text;
    }
    return {};
  };
  return find(find, menuBar);
}

namespace {

// Digits are shifted against the level offsets: '5' sends 4003 + 6 = 4009, the item labelled "&5".
// Each key stands here once, so a key gives one command at most. B, C, F, L, O and R also occur
// with Ctrl in the shortcuts for other commands, so these entries must match only when Ctrl is up.
constexpr std::array<Accelerator, 19> accelerators = {{
    {'M', CommandId::SaveMap},
    {'L', CommandId::SaveLevel},
    {'X', CommandId::Exit},
    {'0', CommandId::LevelWorldMap + 0},
    {'C', CommandId::LevelWorldMap + 1},
    {'1', CommandId::LevelWorldMap + 2},
    {'2', CommandId::LevelWorldMap + 3},
    {'3', CommandId::LevelWorldMap + 4},
    {'4', CommandId::LevelWorldMap + 5},
    {'5', CommandId::LevelWorldMap + 6},
    {'6', CommandId::LevelWorldMap + 7},
    {'7', CommandId::LevelWorldMap + 8},
    {'8', CommandId::LevelWorldMap + 9},
    {'9', CommandId::LevelWorldMap + 10},
    {'O', CommandId::Objects},
    {'B', CommandId::ToolPaint},
    {'R', CommandId::ToolSelect},
    {'F', CommandId::ToolFill},
    {'G', CommandId::Grid},
}};

}  // namespace

// The span takes its length from the array, so callers follow an added key without a change here.
std::span<const Accelerator> acceleratorTable() { return accelerators; }

namespace {

// Redo, ZoomIn and SelectNone have two keys each, and the first of each pair is the one their menu
// text shows; keep that order if a hint is ever taken from this table. "Ctrl+=" lets zooming in
// work without Shift on keyboards where plus is the shifted equals key. Del, Esc and F5 stand here
// without Ctrl because the accelerator table holds single letters and digits.
constexpr std::array<ShortcutKey, 24> shortcuts = {{
    {"Ctrl+O", CommandId::Open},
    {"Ctrl+Z", CommandId::Undo},
    {"Ctrl+Shift+Z", CommandId::Redo},
    {"Ctrl+Y", CommandId::Redo},
    {"Ctrl++", CommandId::ZoomIn},
    {"Ctrl+=", CommandId::ZoomIn},
    {"Ctrl+-", CommandId::ZoomOut},
    {"Ctrl+0", CommandId::ActualSize},
    {"Ctrl+F", CommandId::Find},
    {"Ctrl+H", CommandId::ReplaceInLevel},
    {"Ctrl+B", CommandId::CompareWithBackup},
    {"Ctrl+Shift+B", CommandId::CompareWithImage},
    {"Ctrl+C", CommandId::Copy},
    {"Ctrl+V", CommandId::Paste},
    {"Ctrl+Shift+V", CommandId::PasteReplacing},
    {"Ctrl+S", CommandId::SaveAll},
    {"Del", CommandId::DeleteObjects},
    {"Ctrl+A", CommandId::SelectAll},
    {"Esc", CommandId::SelectNone},
    {"Ctrl+Shift+A", CommandId::SelectNone},
    {"F5", CommandId::PlayTest},
    {"Ctrl+L", CommandId::LevelCanvas},
    {"Ctrl+R", CommandId::RunScript},
    {"Ctrl+Shift+R", CommandId::StopScript},
}};

}  // namespace

// Looking up by key gives one entry, but looking up by command may give two.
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

// The three upper buttons touch: 7 + 100 = 107, 107 + 88 = 195, and 195 + 84 = 279, within the
// dialog's width of 287. Changing one width means moving the buttons to its right. Fields left out
// keep the defaults of DialogControl, so no button here answers Enter.
constexpr std::array<DialogControl, 4> createRoomControls = {{
    {.id = 801, .kind = PushButton, .text = "Use locations from buffer", .x = 7, .y = 7, .width = 100,
     .height = 14, .tabStop = true},
    {.id = 802, .kind = PushButton, .text = "Use data from buffer", .x = 107, .y = 7, .width = 88, .height = 14,
     .tabStop = true},
    {.id = 803, .kind = PushButton, .text = "Use nothing", .x = 195, .y = 7, .width = 84, .height = 14,
     .tabStop = true},
    {.id = 804, .kind = PushButton, .text = "Cancel", .x = 107, .y = 23, .width = 88, .height = 14, .tabStop = true},
}};

// Designated initializers must follow the order in which DialogTemplate declares its members. Open
// File gives no x and y because it is centred on the screen; the other two are placed from their
// owner. The order of the templates is free, since they are found by id, but an id used twice
// would hide the later one.
constexpr std::array<DialogTemplate, 3> templates = {{
    {.id = OpenFileDialogId, .caption = "Open File", .fontName = "Helv", .fontPointSize = 8, .width = 161,
     .height = 29, .centredOnScreen = true, .controls = openFileControls},
    {.id = RoomPropertiesDialogId, .caption = "Room Properies", .fontName = "Helv", .fontPointSize = 8, .x = 10,
     .y = 17, .width = 115, .height = 160, .controls = roomPropertiesControls},
    {.id = CreateRoomDialogId, .caption = "Create room", .fontName = "Helv", .fontPointSize = 8, .x = 59, .y = 18,
     .width = 287, .height = 44, .controls = createRoomControls},
}};

}  // namespace

// The pointer leads into the constant table: the caller does not free it, and it stays valid for
// the whole run.
const DialogTemplate* dialogTemplate(int id) {
  // The loop variable must be a reference, since the address of a copy would be dead after the
  // return.
  for (const DialogTemplate& candidate : templates)
    if (candidate.id == id) return &candidate;
  return nullptr;
}

}  // namespace tolvane
