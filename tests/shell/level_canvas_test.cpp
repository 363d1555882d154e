// View > Level Canvas: the level's picture as the level picture draws it, kept up to date cell by cell with the
// editor's state, sampled at its zooms, the marks it draws, and a double click that moves to a room.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/display_colours.h"
#include "graphics/level_picture.h"
#include "resources/ui_resources.h"
#include "shell/commands.h"
#include "shell/editing/level_edits.h"
#include "shell/editing/undo_history.h"
#include "shell_fixture.h"
#include "windows/level_canvas.h"
#include "windows/level_canvas_input.h"
#include "windows/tool_windows.h"

namespace tolvane {

namespace {

class LevelCanvasTest : public ShellTest {
protected:
  void SetUp() override {
    openImage(2, 0x37);
    clearHistory(editor);
    editor.state.rebuildGraphics = 1;
    refreshViews(editor);
  }

  // The level as tolvane-cli level-image composes it, with the rooms' cells as the editor holds them.
  std::vector<uint16_t> levelPicture() {
    std::vector<uint16_t> picture;
    Views views = editor.views;
    bool objects1 = editor.state.options.isOne(OptionFlags::showObjects1);
    bool objects2 = editor.state.options.isOne(OptionFlags::showObjects2);
    std::optional<ImageFile> file = ImageFile::open(testFiles(), romPath, ImageAccess::ReadOnly);
    // Every room as the editor holds it: the current room's cells, a changed room's unsaved cells.
    LevelPicture level(*file, views, editor.tables, editor.state.currentLevel, objects1, objects2,
                       [&](uint8_t room, uint16_t*) { drawRoomView(views, levelRoomCells(editor, room), objects1, objects2); });
    for (int y = 0; y < LevelPictureHeight; ++y) picture.insert(picture.end(), level.row(y), level.row(y) + CanvasWidth);
    return picture;
  }

  bool showsLevelPicture() {
    std::vector<uint16_t> picture = levelPicture();
    return std::equal(picture.begin(), picture.end(), canvas.pixels.get());
  }

  LevelCanvas canvas;
};

TEST_F(LevelCanvasTest, TheMenuItemOpensTheCanvasAndEditExitsIsAMarkedModeOfThisRun) {
  dispatchCommand(editor, WindowId::Main, CommandId::LevelCanvas);
  EXPECT_EQ(platform.levelCanvasShows, 1);
  EXPECT_EQ(menuItemText(CommandId::LevelCanvas), "&Level Canvas\tCtrl+L");
  dispatchCommand(editor, WindowId::Main, CommandId::EditExits);
  EXPECT_TRUE(editor.tools.editExits);
  EXPECT_TRUE(platform.menuChecks[CommandId::EditExits]);
  dispatchCommand(editor, WindowId::Main, CommandId::EditExits);
  EXPECT_FALSE(platform.menuChecks[CommandId::EditExits]);
}

TEST_F(LevelCanvasTest, ThePictureIsTheLevelPictureAndFollowsEveryChangeCellByCell) {
  editor.tables.roomTilePointers[0x12] = EmptyRoomOffset;  // drawn black
  editor.state.options[OptionFlags::showObjects1] = 1;
  PictureArea first = updateLevelCanvas(editor, canvas, false);
  EXPECT_EQ(first, (PictureArea{0, 0, CanvasWidth, CanvasHeight}));
  EXPECT_TRUE(showsLevelPicture());

  // Nothing changed: nothing is drawn again.
  EXPECT_TRUE(updateLevelCanvas(editor, canvas, false).empty());

  // A paint step in Map Data: only its cell, at the room's place on the level, and in the rooms of its column
  // that share the room's data (the standard image's rooms 0x07, 0x17, ... 0xF7 are one room's data).
  editor.state.selectionMode = SelectionMode::Tile;
  editor.state.selectedTile = 0x3C;
  editor.state.options[OptionFlags::showObjects1] = 0;
  updateLevelCanvas(editor, canvas, false);
  mapDataLeftButtonDown(editor, 5 * 16 + 3, 2 * 16 + 3);
  leftButtonReleased(editor);
  EXPECT_EQ(updateLevelCanvas(editor, canvas, false),
            (PictureArea{7 * RoomViewWidth + 5 * 16, 2 * 16, 16, 15 * RoomViewHeight + 16}));
  EXPECT_TRUE(showsLevelPicture());

  // Undo, another room and another level: the canvas shows each as the level picture does.
  undoEdit(editor);
  updateLevelCanvas(editor, canvas, false);
  EXPECT_TRUE(showsLevelPicture());
  navigateRoom(editor, Direction::Right);
  updateLevelCanvas(editor, canvas, false);
  EXPECT_TRUE(showsLevelPicture());
  selectLevel(editor, 4);
  EXPECT_EQ(updateLevelCanvas(editor, canvas, platform.lastChanges.tileSheet), first);
  EXPECT_TRUE(showsLevelPicture());
}

TEST_F(LevelCanvasTest, ARoomSavedAndLeftShowsWhatTheImageNowHolds) {
  updateLevelCanvas(editor, canvas, false);
  editor.state.selectedTile = 0x44;
  mapDataLeftButtonDown(editor, 40, 40);
  leftButtonReleased(editor);
  platform.answers({Answer::Yes});  // save it on leaving
  navigateRoom(editor, Direction::Down);
  updateLevelCanvas(editor, canvas, false);
  EXPECT_TRUE(showsLevelPicture());
  EXPECT_EQ(levelRoomCells(editor, 0x37).cells[2 * 16 + 2].tile, 0x44);
}

TEST_F(LevelCanvasTest, EveryZoomSamplesTheLevelPixelUnderEachScreenPixel) {
  updateLevelCanvas(editor, canvas, false);
  for (int eighths : CanvasZoomSteps) {
    SCOPED_TRACE(eighths);
    constexpr int Side = 40;
    std::vector<uint32_t> shown(Side * Side);
    int x = zoomedCanvasWidth(eighths) / 3, y = zoomedCanvasHeight(eighths) / 3;
    sampleLevelCanvas(canvas, eighths, x, y, Side, Side, shown.data(), Side);
    for (int row = 0; row < Side; row += 7)
      for (int column = 0; column < Side; column += 5)
        ASSERT_EQ(shown[size_t(row * Side + column)],
                  displayPixel(canvas.pixels[size_t((y + row) * 8 / eighths * CanvasWidth + (x + column) * 8 / eighths)]));
  }
  EXPECT_EQ(zoomedCanvasWidth(1), 512);
  EXPECT_EQ(zoomedCanvasHeight(1), 352);
  EXPECT_EQ(nextCanvasZoom(32, 1), 32);
  EXPECT_EQ(nextCanvasZoom(1, -1), 1);
  EXPECT_EQ(nextCanvasZoom(8, -1), 4);
}

TEST_F(LevelCanvasTest, MarksNameTheRoomAndItsOpenExits) {
  editor.tables.exits[0x74] = 0xF5;  // right and bottom open
  editor.tables.roomTilePointers[0x75] = EmptyRoomOffset;
  CanvasRoomMarks marks = canvasRoomMarks(editor, 0x74);
  EXPECT_EQ(marks.number, "0x74");
  EXPECT_EQ(marks.exits, (std::array<bool, 4>{true, false, true, false}));
  EXPECT_FALSE(marks.current);
  EXPECT_FALSE(marks.empty);
  EXPECT_TRUE(canvasRoomMarks(editor, 0x75).empty);
  EXPECT_TRUE(canvasRoomMarks(editor, 0x37).current);
  EXPECT_EQ(canvasRoomAt(4095, 2815), 0xFF);
  EXPECT_EQ(canvasRoomAt(256, 175), 0x01);
  EXPECT_EQ(canvasRoomAt(4096, 0), std::nullopt);
}

TEST_F(LevelCanvasTest, ADoubleClickMovesToTheRoomWithoutAQuestionAndTheRoomLeftKeepsItsEdits) {
  editor.state.selectedTile = 0x44;
  mapDataLeftButtonDown(editor, 40, 40);
  leftButtonReleased(editor);
  canvasDoubleClicked(editor, 3 * RoomViewWidth + 10, 5 * RoomViewHeight + 170);
  EXPECT_EQ(editor.state.currentRoom, 0x53);
  EXPECT_TRUE(platform.shown().empty());
  EXPECT_EQ(platform.titles[WindowId::MapData], MapDataTitle);
  RoomData onDisk;
  loadRoom(testFiles(), romPath, editor.tables, 0x53, onDisk);
  EXPECT_EQ(std::memcmp(editor.room.cells.data(), onDisk.cells.data(), sizeof onDisk.cells), 0);
  EXPECT_TRUE(roomHasUnsavedCells(editor, 0x37));
  EXPECT_TRUE(canvasRoomMarks(editor, 0x37).changed);
  updateLevelCanvas(editor, canvas, false);
  EXPECT_TRUE(showsLevelPicture());

  // Back in the room: its edits, marked changed.
  canvasDoubleClicked(editor, 7 * RoomViewWidth + 1, 3 * RoomViewHeight + 1);
  EXPECT_EQ(editor.room.cells[2 * 16 + 2].tile, 0x44);
  EXPECT_EQ(platform.titles[WindowId::MapData], MapDataChangedTitle);
  EXPECT_TRUE(platform.shown().empty());
}

TEST_F(LevelCanvasTest, AStrokeGoesOnAcrossTheBorderAndOnlyItsCellsAreDrawnAgain) {
  updateLevelCanvas(editor, canvas, false);
  editor.state.selectionMode = SelectionMode::Tile;
  editor.state.selectedTile = 0x21;
  // From the last column of room 0x37 into the first two of room 0x38, on cell row 4.
  int y = 3 * RoomViewHeight + 4 * 16 + 8;
  canvasPressed(editor, 7 * RoomViewWidth + 15 * 16 + 8, y);
  canvasMoved(editor, 8 * RoomViewWidth + 1 * 16 + 8, y);
  leftButtonReleased(editor);
  EXPECT_EQ(editor.room.cells[4 * 16 + 15].tile, 0x21);
  EXPECT_EQ(levelRoomCells(editor, 0x38).cells[4 * 16 + 0].tile, 0x21);
  EXPECT_EQ(levelRoomCells(editor, 0x38).cells[4 * 16 + 1].tile, 0x21);
  EXPECT_TRUE(roomHasUnsavedCells(editor, 0x38));
  std::bitset<256> only;
  only.set(0x38);
  EXPECT_EQ(updateLevelCanvas(editor, canvas, false, only), (PictureArea{8 * RoomViewWidth, 3 * RoomViewHeight + 64, 32, 16}));
  updateLevelCanvas(editor, canvas, false);
  EXPECT_TRUE(showsLevelPicture());
}

TEST_F(LevelCanvasTest, WithEditExitsAClickOnABorderOpensAndClosesThatExitOnBothSides) {
  const struct {
    int x, y;
    std::optional<RoomBorder> border;
  } places[] = {
      {7 * RoomViewWidth + 250, 3 * RoomViewHeight + 80, RoomBorder{0x37, 0x38}},  // right edge
      {7 * RoomViewWidth + 3, 3 * RoomViewHeight + 80, RoomBorder{0x37, 0x36}},    // left edge
      {7 * RoomViewWidth + 100, 3 * RoomViewHeight + 2, RoomBorder{0x37, 0x27}},   // top edge
      {7 * RoomViewWidth + 100, 3 * RoomViewHeight + 170, RoomBorder{0x37, 0x47}}, // bottom edge
      {7 * RoomViewWidth + 100, 3 * RoomViewHeight + 80, std::nullopt},            // the middle
      {7 * RoomViewWidth + 2, 3 * RoomViewHeight + 2, std::nullopt},               // a corner
      {3, 80, std::nullopt},                                                       // the level's edge
  };
  for (const auto& place : places) EXPECT_EQ(borderAt(place.x, place.y), place.border) << place.x << "," << place.y;

  dispatchCommand(editor, WindowId::Main, CommandId::EditExits);
  editor.tables.exits[0x37] = 0x00;
  editor.tables.exits[0x38] = 0x00;
  canvasPressed(editor, 7 * RoomViewWidth + 250, 3 * RoomViewHeight + 80);
  EXPECT_EQ(editor.tables.exits[0x37], 0xF1);
  EXPECT_EQ(editor.tables.exits[0x38], 0xF2);
  EXPECT_TRUE(canvasRoomMarks(editor, 0x38).exits[1]);
  undoEdit(editor);
  EXPECT_EQ(editor.tables.exits[0x37], 0x00);
  EXPECT_EQ(editor.tables.exits[0x38], 0x00);
}

}  // namespace

}  // namespace tolvane
