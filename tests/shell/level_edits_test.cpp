// Editing the level across room borders, as the level canvas calls it: strokes painting every cell of their
// line into the neighbouring room, fill spreading across borders and passing over a room without data, pastes
// that keep the objects under FF and follow Edit > Paste Layers, a change set as one named step, the exits
// between two rooms, and undo putting back every room a step touched.
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/editing/canvas_tools.h"
#include "shell/editing/cell_clipboard.h"
#include "shell/editing/editing_tools.h"
#include "shell/editing/level_edits.h"
#include "shell/editing/undo_history.h"
#include "level_edits_fixture.h"

namespace tolvane {

namespace {

TEST_F(LevelEditsTest, AStrokeAcrossABorderPaintsItsWholeLineIntoTheNeighbourAndUndoPutsBothBack) {
  canvasLeftButtonDown(editor, cellOf(0x37, 14, 5));
  canvasMouseMoved(editor, cellOf(0x38, 2, 5));  // one event three cells on, across the border
  leftButtonReleased(editor);

  for (int column : {14, 15}) EXPECT_EQ(tileAt(0x37, column, 5), 0xA5) << column;
  for (int column : {0, 1, 2}) EXPECT_EQ(tileAt(0x38, column, 5), 0xA5) << column;
  EXPECT_EQ(tileAt(0x38, 3, 5), 0x10);
  EXPECT_EQ(unsavedRooms(editor), (std::vector<uint8_t>{0x37, 0x38}));
  EXPECT_EQ(editor.state.mapChanged, 1);
  EXPECT_EQ(platform.titles[WindowId::MapData], MapDataChangedTitle);
  EXPECT_NE(platform.status[StatusPart::Place].find("2 rooms unsaved"), std::string::npos);
  // The canvas is told the cells of each room that changed, no more.
  ASSERT_FALSE(platform.levelCellChanges.empty());
  EXPECT_EQ(platform.levelCellChanges.back(), (std::pair<uint8_t, CellRect>{0x38, CellRect{0, 5, 3, 1}}));
  EXPECT_EQ(undoText(), "&Undo Paint\tCtrl+Z");

  dispatchCommand(editor, WindowId::Main, CommandId::Undo);
  EXPECT_EQ(tileAt(0x37, 15, 5), 0x10);
  EXPECT_EQ(tileAt(0x38, 0, 5), 0x10);
  EXPECT_TRUE(unsavedRooms(editor).empty());
  EXPECT_EQ(platform.titles[WindowId::MapData], MapDataTitle);
  ASSERT_FALSE(platform.levelRoomsShown.empty());
  EXPECT_EQ(platform.levelRoomsShown.back(), (std::vector<uint8_t>{0x38}));

  dispatchCommand(editor, WindowId::Main, CommandId::Redo);
  EXPECT_EQ(tileAt(0x38, 2, 5), 0xA5);
  EXPECT_EQ(unsavedRooms(editor), (std::vector<uint8_t>{0x37, 0x38}));
}

// A paint step on the canvas that changes the current room (painted there, or in a room sharing its data)
// redraws Map Data as its own paint step does: the touched cell composed and repainted, nothing more.
TEST_F(LevelEditsTest, ACanvasStepThatChangesTheCurrentRoomRepaintsOnlyItsCellOfMapData) {
  for (uint8_t painted : {uint8_t(0x37), uint8_t(0x47)}) {
    SCOPED_TRACE(int(painted));
    editor.tables.roomTilePointers[0x47] = editor.tables.roomTilePointers[painted];  // 0x47 shares 0x37's tiles
    editor.state.rebuildGraphics = 1;
    refreshViews(editor);
    canvasLeftButtonDown(editor, cellOf(painted, 6, 4));
    EXPECT_EQ(editor.room.cells[6 + 16 * 4].tile, 0xA5);
    EXPECT_EQ(platform.lastChanges, (ViewChanges{PictureArea{6 * 16, 4 * 16, 16, 16}}));
    Views composed = editor.views;
    drawRoomView(composed, editor.room, true, true);
    EXPECT_EQ(composed.roomView, editor.views.roomView);
    EXPECT_EQ(platform.titles[WindowId::MapData], MapDataChangedTitle);
    leftButtonReleased(editor);
    dispatchCommand(editor, WindowId::Main, CommandId::Undo);
    EXPECT_EQ(editor.room.cells[6 + 16 * 4].tile, 0x10);
  }
}

TEST_F(LevelEditsTest, FillSpreadsAcrossBordersAndSaysOnceWhichRoomItPassedOver) {
  chooseTool(editor, Tool::Fill);
  canvasLeftButtonDown(editor, cellOf(0x47, 3, 3));
  for (uint8_t room : Block)
    for (int index : {0, 15, 16 * 10, 16 * 10 + 15}) EXPECT_EQ(tileAt(room, index % 16, index / 16), 0xA5) << int(room);
  EXPECT_EQ(tileAt(0x36, 15, 0), 0x20);
  EXPECT_EQ(unsavedRoomCount(editor), 4u);
  EXPECT_EQ(platform.status[StatusPart::Message],
            "Room 0x39 not painted: a room without data of its own, or one that could not be read from the image, "
            "keeps its cells.");
  EXPECT_EQ(undoText(), "&Undo Fill\tCtrl+Z");
  dispatchCommand(editor, WindowId::Main, CommandId::Undo);
  for (uint8_t room : Block) EXPECT_EQ(tileAt(room, 5, 5), 0x10) << int(room);
  EXPECT_EQ(unsavedRoomCount(editor), 0u);
}

TEST_F(LevelEditsTest, APastedCellKeepsTheObjectUnderItsFFAndWritesOnlyThePasteLayers) {
  CellBlock block;
  block.width = block.height = 1;
  block.cells[0] = RoomCell{0x42, 0xFF07};  // object 1 code 07, object 2 none
  const struct {
    int layerOff;  // -1: all layers on
    bool replacing;
    RoomCell expected;
  } cases[] = {{-1, false, {0x42, 0x3307}}, {0, false, {0x10, 0x3307}}, {1, false, {0x42, 0x3355}},
               {2, false, {0x42, 0x3307}}, {-1, true, {0x42, 0xFF07}}};
  for (const auto& c : cases) {
    editor.room.cells[0] = RoomCell{0x10, 0x3355};
    editor.tools.pasteLayers = PasteLayers{};
    if (c.layerOff >= 0) togglePasteLayer(editor, c.layerOff);
    platform.setClipboard(ClipboardContent{blockBytes(block), blockText(block)});
    dispatchCommand(editor, WindowId::Main, c.replacing ? CommandId::PasteReplacing : CommandId::Paste);
    placeFloatingBlock(editor, CellPoint{0, 0});
    EXPECT_EQ(editor.room.cells[0].tile, c.expected.tile) << c.layerOff << c.replacing;
    EXPECT_EQ(editor.room.cells[0].objects, c.expected.objects) << c.layerOff << c.replacing;
  }
  // On the canvas the block goes on into the room on the right.
  platform.setClipboard(ClipboardContent{blockBytes(block), blockText(block)});
  block.width = 2;
  block.cells[1] = RoomCell{0x43, 0xFFFF};
  platform.setClipboard(ClipboardContent{blockBytes(block), blockText(block)});
  startPaste(editor);
  canvasLeftButtonDown(editor, cellOf(0x37, 15, 2));
  EXPECT_EQ(tileAt(0x37, 15, 2), 0x42);
  EXPECT_EQ(tileAt(0x38, 0, 2), 0x43);
  EXPECT_EQ(undoText(), "&Undo Paste\tCtrl+Z");
}

TEST_F(LevelEditsTest, AChangeSetIsOneNamedStepAndTheUnsavedChangesListEveryChangedRoom) {
  RoomData cells = levelRoomCells(editor, 0x38);
  cells.cells[17].tile = 0x77;
  LevelChangeSet changes{{{0x38, cells}, {0x39, cells}}, std::nullopt};
  EXPECT_TRUE(applyLevelChanges(editor, "Script tidy.py", changes));
  EXPECT_EQ(undoText(), "&Undo Script tidy.py\tCtrl+Z");
  EXPECT_EQ(editor.state.mapChanged, 0);  // the current room was not touched
  LevelUnsavedChanges unsaved = levelUnsavedChanges(editor);
  ASSERT_EQ(unsaved.rooms.size(), 1u);
  EXPECT_EQ(unsaved.rooms[0].room, 0x38);
  EXPECT_EQ(unsaved.rooms[0].cells.cells[17].tile, 0x77);
  EXPECT_FALSE(unsaved.tables);
  EXPECT_FALSE(applyLevelChanges(editor, "Again", changes));  // nothing new: no step
  EXPECT_EQ(undoText(), "&Undo Script tidy.py\tCtrl+Z");
}

TEST_F(LevelEditsTest, AnExitBetweenTwoRoomsOpensAndClosesOnBothSidesAsOneStep) {
  // 0x37 (exits 7) opens to the right; 0x38 (exits 8) is closed to the left: one-way, so the click opens it.
  EXPECT_TRUE(toggleExitBetween(editor, 0x37, 0x38));
  EXPECT_EQ(editor.tables.exits[0x37], 0xF7);
  EXPECT_EQ(editor.tables.exits[0x38], 0xFA);
  EXPECT_TRUE(editor.state.tablesChanged);
  EXPECT_EQ(undoText(), "&Undo Open Exit\tCtrl+Z");
  EXPECT_TRUE(toggleExitBetween(editor, 0x38, 0x37));
  EXPECT_EQ(editor.tables.exits[0x37], 0xF6);
  EXPECT_EQ(editor.tables.exits[0x38], 0xF8);
  dispatchCommand(editor, WindowId::Main, CommandId::Undo);
  dispatchCommand(editor, WindowId::Main, CommandId::Undo);
  EXPECT_EQ(editor.tables.exits[0x37], 0x07);
  EXPECT_EQ(editor.tables.exits[0x38], 0x08);
  EXPECT_FALSE(editor.state.tablesChanged);
  EXPECT_FALSE(toggleExitBetween(editor, 0x37, 0x39 + 0x10));  // not neighbours
}

}  // namespace

}  // namespace tolvane
