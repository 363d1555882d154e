// The editing tools as the windows and keys call them: choosing a tool, selecting cells, deleting their objects,
// copy and paste through the clipboard (across rooms and levels, clipped at the room's edges), the clipboard's
// text, fill, stamps, the grid and a pointer move that stays in its cell.
#include "resources/ui_resources.h"
#include "shell/editing/cell_clipboard.h"
#include "shell/commands.h"
#include "shell/editing/editing_tools.h"
#include "shell/editing/undo_history.h"
#include "shell_fixture.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

class EditingToolsTest : public ShellTest {
protected:
  void SetUp() override {
    openImage(2, 0x37);
    clearHistory(editor);
    initTools(editor);
  }

  void command(CommandId id) { dispatchCommand(editor, WindowId::Main, id); }
  static uint16_t at(int column) { return uint16_t(column * 16 + 8); }
  // A left press at one cell of Map Data, moves to the others, and the release.
  void drag(std::initializer_list<CellPoint> cells) {
    bool first = true;
    for (CellPoint cell : cells) {
      if (first)
        mapDataLeftButtonDown(editor, at(cell.column), at(cell.row));
      else
        toolPointerMoved(editor, WindowId::MapData, at(cell.column), at(cell.row));
      first = false;
    }
    leftButtonReleased(editor);
  }
  RoomCell& cell(int column, int row) { return editor.room.cells[size_t(column + 16 * row)]; }
  bool changed() { return editor.state.mapChanged == 1 && platform.titles[WindowId::MapData] == MapDataChangedTitle; }
  std::string toolStatus() { return platform.status[StatusPart::Tool]; }
  const std::string& undoText() { return platform.menuItems[CommandId::Undo].text; }
};

TEST_F(EditingToolsTest, ToolKeysMarkTheirItemAndNameTheToolInTheStatusBar) {
  EXPECT_EQ(toolStatus(), "Paint tool");
  EXPECT_TRUE(platform.menuChecks[CommandId::ToolPaint]);
  const struct {
    CommandId command;
    Tool tool;
    const char* status;
  } cases[] = {{CommandId::ToolSelect, Tool::Select, "Select tool"}, {CommandId::ToolFill, Tool::Fill, "Fill tool"},
               {CommandId::ToolPaint, Tool::Paint, "Paint tool"}};
  for (const auto& c : cases) {
    command(c.command);
    EXPECT_EQ(editor.tools.tool, c.tool);
    EXPECT_EQ(toolStatus(), c.status);
    for (CommandId id : {CommandId::ToolPaint, CommandId::ToolSelect, CommandId::ToolFill})
      EXPECT_EQ(platform.menuChecks[id], id == c.command) << id;
  }
}

TEST_F(EditingToolsTest, SelectDragFramesTheRectangleAndDeleteClearsItsObjectsAsOneStep) {
  command(CommandId::ToolSelect);
  RoomData loaded = editor.room;
  drag({{5, 4}, {4, 4}, {2, 6}});  // dragged up-left and down: the rectangle between press and release
  ASSERT_TRUE(editor.tools.selection);
  EXPECT_EQ(*editor.tools.selection, (CellRect{2, 4, 4, 3}));
  EXPECT_EQ(toolStatus(), "Select tool | selected 4 x 3 cells from cell 42");
  EXPECT_EQ(editor.state.mapChanged, 0);  // selecting changes no cell

  command(CommandId::DeleteObjects);
  EXPECT_EQ(platform.status[StatusPart::Message], "Deleted the objects of 4 x 3 cells from cell 42.");
  for (int row = 0; row < 11; ++row)
    for (int column = 0; column < 16; ++column) {
      bool inside = column >= 2 && column < 6 && row >= 4 && row < 7;
      EXPECT_EQ(cell(column, row).objects, inside ? 0xFFFF : loaded.cells[column + 16 * row].objects);
      EXPECT_EQ(cell(column, row).tile, loaded.cells[column + 16 * row].tile);
    }
  EXPECT_TRUE(changed());
  EXPECT_EQ(undoText(), "&Undo Delete Objects\tCtrl+Z");
  command(CommandId::Undo);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(editor.room.cells[i].objects, loaded.cells[i].objects) << i;
  EXPECT_EQ(editor.state.mapChanged, 0);

  command(CommandId::SelectAll);
  EXPECT_EQ(*editor.tools.selection, (CellRect{0, 0, 16, 11}));
  command(CommandId::SelectNone);
  EXPECT_FALSE(editor.tools.selection);
  command(CommandId::DeleteObjects);
  EXPECT_EQ(toolStatus(), "Nothing deleted: select cells first (Select, R, or Ctrl+A).");
  EXPECT_EQ(editor.state.mapChanged, 0);
}

TEST_F(EditingToolsTest, ACopiedBlockIsPastedIntoAnotherLevelClippedAtTheRoomsEdge) {
  command(CommandId::ToolSelect);
  for (int i = 0; i < 6; ++i) cell(i % 3, i / 3) = RoomCell{uint16_t(0x10 + i), uint16_t(0x0520 + i)};
  drag({{0, 0}, {2, 1}});
  command(CommandId::Copy);
  EXPECT_EQ(toolStatus(), "Copied 3 x 2 cells.");
  EXPECT_EQ(platform.clipboardContent.text, "10.20.05 11.21.05 12.22.05\n13.23.05 14.24.05 15.25.05\n");

  selectLevel(editor, 5);
  command(CommandId::Paste);
  ASSERT_TRUE(editor.tools.floating);
  EXPECT_EQ(toolStatus(), "Pasting 3 x 2 cells: a click places the top-left cell, Escape cancels");
  RoomData before = editor.room;
  // The block's top-left cell goes to column 14, row 10: one column and one row fall outside and are dropped.
  toolPointerMoved(editor, WindowId::MapData, at(14), at(10));
  mapDataLeftButtonDown(editor, at(14), at(10));
  leftButtonReleased(editor);
  EXPECT_FALSE(editor.tools.floating);
  EXPECT_EQ(cell(14, 10).tile, 0x10);
  EXPECT_EQ(cell(14, 10).objects, 0x0520);
  EXPECT_EQ(cell(15, 10).tile, 0x11);
  for (int i = 0; i < 256; ++i)
    if (i != 14 + 160 && i != 15 + 160) EXPECT_EQ(editor.room.cells[i].tile, before.cells[i].tile) << i;
  EXPECT_TRUE(changed());
  EXPECT_EQ(undoText(), "&Undo Paste\tCtrl+Z");
  EXPECT_EQ(platform.status[StatusPart::Message],
            "Pasted 2 x 1 cells of 3 x 2 cells (the rest lies outside the room) at cell AE.");
  command(CommandId::Undo);
  EXPECT_EQ(cell(14, 10).tile, before.cells[14 + 160].tile);
  EXPECT_EQ(editor.state.mapChanged, 0);

  // Escape cancels a paste under way; the selection stays for the next Escape.
  command(CommandId::Paste);
  command(CommandId::SelectNone);
  EXPECT_FALSE(editor.tools.floating);
  mapDataLeftButtonDown(editor, at(1), at(1));
  EXPECT_EQ(editor.state.mapChanged, 0);
}

// Rows of `cell` words, `columns` to a row.
std::string blockOfText(int columns, int rows, const std::string& cell = "00.FF.FF") {
  std::string text;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) text += cell + (column + 1 < columns ? " " : "\n");
  return text;
}

TEST_F(EditingToolsTest, ClipboardTextOfTheBlockFormIsReadBackAndOtherTextIsRefused) {
  const std::string sixteenRows = blockOfText(16, 16), seventeenRows = blockOfText(16, 17);
  const struct {
    std::string text;
    std::optional<CellRect> size;  // of the block read; nothing when refused
    const char* said;
  } cases[] = {
      {sixteenRows, CellRect{0, 0, 16, 16}, ""},
      {"00FF.0.00FF", CellRect{0, 0, 1, 1}, ""},
      // A block that would fill more than a room's 256 cells.
      {seventeenRows, std::nullopt,
       "Nothing pasted: the clipboard's text is not a block of cells: it is larger than a block of 16 x 16 cells."},
      // Codes the image cannot hold: it keeps each in one byte.
      {"1234.FF.FF", std::nullopt,
       "Nothing pasted: the clipboard's text is not a block of cells: line 1 has \"1234.FF.FF\", which holds tile "
       "1234, but a room's codes go up to FF."},
      {"00.FF.FF 00.100.FF", std::nullopt,
       "Nothing pasted: the clipboard's text is not a block of cells: line 1 has \"00.100.FF\", which holds object 1 "
       "code 100, but a room's codes go up to FF."},
      {"00.FF.FF\n0.0.1ff", std::nullopt,
       "Nothing pasted: the clipboard's text is not a block of cells: line 2 has \"0.0.1ff\", which holds object 2 "
       "code 1FF, but a room's codes go up to FF."},
      {"3c.ff.05\r\n", CellRect{0, 0, 1, 1}, ""},
      {"\n  01.02.03 04.05.06\n07.08.09\t0A.0B.0C  \n\n", CellRect{0, 0, 2, 2}, ""},
      {"hello world", std::nullopt,
       "Nothing pasted: the clipboard's text is not a block of cells: line 1 has \"hello\" where a cell such as "
       "3C.FF.05 (tile, object 1, object 2) belongs."},
      {"01.02.03 04.05.06\n07.08.09", std::nullopt,
       "Nothing pasted: the clipboard's text is not a block of cells: line 2 has 1 cell where the first row has 2."},
      {"01.02.0G", std::nullopt,
       "Nothing pasted: the clipboard's text is not a block of cells: line 1 has \"01.02.0G\" where a cell such as "
       "3C.FF.05 (tile, object 1, object 2) belongs."},
      {"12345.00.00", std::nullopt,
       "Nothing pasted: the clipboard's text is not a block of cells: line 1 has \"12345.00.00\" where a cell such "
       "as 3C.FF.05 (tile, object 1, object 2) belongs."},
      {" \n\n", std::nullopt, "Nothing pasted: the clipboard's text is not a block of cells: it holds no cells."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    editor.tools = ToolState{};
    platform.clipboardContent = ClipboardContent{"", c.text};
    command(CommandId::Paste);
    EXPECT_EQ(editor.tools.floating.has_value(), c.size.has_value());
    if (c.size) EXPECT_EQ(editor.tools.floating->width * 100 + editor.tools.floating->height,
                          c.size->width * 100 + c.size->height);
    if (!c.size) EXPECT_EQ(toolStatus(), c.said);
  }
  std::string tooWide;
  for (int i = 0; i < 17; ++i) tooWide += "00.00.00 ";
  std::string error;
  EXPECT_FALSE(parseBlockText(tooWide, error));
  EXPECT_EQ(error, "it is larger than a block of 16 x 16 cells");
}

// The editor's own form wins over the text; one of another size falls back to the text; one whose tile word is
// above FF is refused, whatever the text says.
TEST_F(EditingToolsTest, TheClipboardsOwnFormIsReadOnlyWithCodesTheImageCanHold) {
  CellBlock block;
  block.width = 2, block.height = 1;
  block.cells[0] = {0x0034, 0xABCD};
  block.cells[1] = {0x00FF, 0xFFFF};
  std::string own = blockBytes(block), tall = "TVC1";
  tall += char(16), tall += char(17), tall += std::string(16 * 17 * 4, '\0');
  block.cells[1].tile = 0x1234;
  const struct {
    std::string bytes;
    const char* text;
    std::optional<uint16_t> firstTile;  // of the block that floats; nothing when refused
    const char* said;
  } cases[] = {
      {own, "01.02.03", 0x0034, ""},
      {own.substr(0, own.size() - 1), "01.02.03", 0x0001, ""},
      {own.substr(0, own.size() - 1), "", std::nullopt,
       "Nothing to paste: the clipboard holds no cells (Select, R, and Ctrl+C copy them)."},
      {tall, "", std::nullopt, "Nothing to paste: the clipboard holds no cells (Select, R, and Ctrl+C copy them)."},
      {blockBytes(block), "01.02.03", std::nullopt,
       "Nothing pasted: in the clipboard's block of cells, cell 2 of row 1 holds tile 1234, but a room's codes go up "
       "to FF."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    editor.tools = ToolState{};
    platform.clipboardContent = ClipboardContent{c.bytes, c.text};
    command(CommandId::Paste);
    ASSERT_EQ(editor.tools.floating.has_value(), c.firstTile.has_value());
    if (c.firstTile) EXPECT_EQ(editor.tools.floating->at(0, 0).tile, *c.firstTile);
    if (!c.firstTile) EXPECT_EQ(toolStatus(), c.said);
  }
}

TEST_F(EditingToolsTest, PasteAndFillIntoARoomWithoutDataOfItsOwnAreRefused) {
  editor.tables.roomTilePointers[0x37] = EmptyRoomOffset;
  RoomData before = editor.room;
  platform.clipboardContent = ClipboardContent{"", "01.02.03"};
  command(CommandId::Paste);
  mapDataLeftButtonDown(editor, at(3), at(3));
  EXPECT_EQ(toolStatus(), "Nothing pasted: room 0x37 has no data of its own; Create New Room gives it space.");
  EXPECT_TRUE(editor.tools.floating);  // kept for a room that has data
  command(CommandId::SelectNone);
  command(CommandId::ToolFill);
  mapDataLeftButtonDown(editor, at(3), at(3));
  EXPECT_EQ(toolStatus(), "Nothing filled: room 0x37 has no data of its own; Create New Room gives it space.");
  for (int i = 0; i < 256; ++i) EXPECT_EQ(editor.room.cells[i].tile, before.cells[i].tile) << i;
  EXPECT_EQ(editor.state.mapChanged, 0);
  EXPECT_EQ(editor.history.steps.size(), 0u);
}

TEST_F(EditingToolsTest, FillTakesTheConnectedRegionOfTheLayerBeingPaintedBoundedByTheRoom) {
  command(CommandId::ToolFill);
  // Tiles: 7 everywhere but a diagonal wall of tile 9 (the cells whose column is their row), which the region
  // does not cross: its cells touch at their corners only, and a fill steps to the four sides, never across a
  // corner. Rows 11 to 15 hold 7 as well and lie outside the room view.
  for (int i = 0; i < 256; ++i) editor.room.cells[i] = {uint16_t(i % 16 == i / 16 ? 9 : 7), 0x12FF};
  editor.state.selectionMode = SelectionMode::Tile;
  editor.state.selectedTile = 0x3C;
  mapDataLeftButtonDown(editor, at(0), at(8));
  leftButtonReleased(editor);
  for (int i = 0; i < 256; ++i) {
    int column = i % 16, row = i / 16;
    uint16_t expected = column == row ? 9 : (column < row && row < 11) ? 0x3C : 7;
    EXPECT_EQ(editor.room.cells[i].tile, expected) << i;
  }
  EXPECT_TRUE(changed());
  EXPECT_EQ(undoText(), "&Undo Fill\tCtrl+Z");
  EXPECT_EQ(platform.status[StatusPart::Message], "Filled 55 cells with tile 3C.");
  mapDataLeftButtonDown(editor, at(0), at(8));
  EXPECT_EQ(platform.status[StatusPart::Message], "Nothing filled: cell 80 holds tile 3C already.");

  // An object mode fills its set's codes and leaves the tiles and the other set alone.
  editor.state.selectionMode = SelectionMode::Object2;
  editor.state.selectedObject = 0x05;
  mapDataLeftButtonDown(editor, at(9), at(0));
  for (int i = 0; i < 176; ++i) EXPECT_EQ(editor.room.cells[i].objects, 0x05FF) << i;
  EXPECT_EQ(platform.status[StatusPart::Message], "Filled 176 cells with object 2 code 05.");
  command(CommandId::Undo);
  EXPECT_EQ(cell(9, 0).objects, 0x12FF);
  command(CommandId::Undo);
  EXPECT_EQ(cell(2, 8).tile, 7);
}

TEST_F(EditingToolsTest, ADragAcrossSheetCodesIsABlockBrushPaintedClippedAsOneStep) {
  // From code 0x22 to 0x34: three columns by two rows of the sheet.
  tileSelectionLeftClick(editor, 2 * 16 + 4, 2 * 16 + 4);
  toolPointerMoved(editor, WindowId::TileSelection, 4 * 16 + 4, 3 * 16 + 4);
  leftButtonReleased(editor);
  EXPECT_EQ(editor.state.selectedTile, 0x22);
  EXPECT_EQ(editor.tools.brushWidth, 3);
  EXPECT_EQ(editor.tools.brushHeight, 2);
  EXPECT_EQ(platform.status[StatusPart::Selection], "Painting 3 x 2 block, tiles from 22");
  EXPECT_EQ(selectionFrame(editor, WindowId::TileSelection), (SelectionFrame{0x22, true, 3, 2}));

  RoomData before = editor.room;
  drag({{14, 9}});  // the stamp loses a column and a row at the room's edges
  drag({{0, 3}, {0, 5}});  // a stamp at every cell of the line; the last one lies over the others
  const struct {
    int column, row;
    uint16_t tile;
  } painted[] = {{14, 9, 0x22}, {15, 9, 0x23}, {14, 10, 0x32}, {15, 10, 0x33}, {0, 3, 0x22}, {0, 4, 0x22},
                 {0, 5, 0x22}, {1, 5, 0x23}, {2, 5, 0x24}, {0, 6, 0x32}, {1, 6, 0x33}, {2, 6, 0x34}};
  for (const auto& p : painted) EXPECT_EQ(cell(p.column, p.row).tile, p.tile) << p.column << "," << p.row;
  EXPECT_EQ(editor.room.cells[14 + 16 * 11].tile, before.cells[14 + 16 * 11].tile);  // row 11: outside the view
  EXPECT_EQ(editor.history.steps.size(), 2u);
  command(CommandId::Undo);
  command(CommandId::Undo);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(editor.room.cells[i].tile, before.cells[i].tile) << i;

  // A single click selects one code again.
  tileSelectionLeftClick(editor, 5 * 16, 0);
  leftButtonReleased(editor);
  EXPECT_EQ(editor.tools.brushWidth * 10 + editor.tools.brushHeight, 11);
  EXPECT_EQ(editor.state.selectedTile, 0x05);
}

TEST_F(EditingToolsTest, AMoveInsideTheSameCellChangesNothingAndTheGridIsKeptAsAPreference) {
  toolPointerMoved(editor, WindowId::MapData, 20, 20);
  int repaints = platform.repaints;
  platform.status.erase(StatusPart::Pointer);
  editor.state.painting = 1;
  for (uint16_t x : {21, 25, 31}) toolPointerMoved(editor, WindowId::MapData, x, 30);
  EXPECT_EQ(platform.repaints, repaints);
  EXPECT_FALSE(platform.status.count(StatusPart::Pointer));
  toolPointerMoved(editor, WindowId::MapData, 32, 30);  // the next cell
  EXPECT_EQ(platform.repaints, repaints + 1);
  EXPECT_TRUE(platform.status.count(StatusPart::Pointer));
  leftButtonReleased(editor);

  command(CommandId::Grid);
  EXPECT_TRUE(editor.tools.grid);
  EXPECT_TRUE(platform.menuChecks[CommandId::Grid]);
  EXPECT_TRUE(platform.preferences["view/grid"]);
  editor.tools = ToolState{};
  initTools(editor);  // as the next start-up
  EXPECT_TRUE(editor.tools.grid);
}

}  // namespace

}  // namespace tolvane
