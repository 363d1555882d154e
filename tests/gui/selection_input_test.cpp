// Clicks in the selection windows and the Map Data window, through Qt's own input route, on a synthetic image.
#include <QTest>
#include <gtest/gtest.h>

#include "gui/gui_session.h"
#include "support/synthetic_image.h"

namespace {

class SelectionInputTest : public ::testing::Test {
protected:
  void SetUp() override {
    image = temp.write("image.bin", SyntheticImage::standard().bytes);
    writeEmptySettings(image);
  }
  TempDir temp;
  std::string image;
  EditorRun run;
};

TEST_F(SelectionInputTest, TileSelectionClickSelectsTileUnderPointer) {
  run.run(image, [&] {
    click(run.front(WindowId::TileSelection), QPoint(40, 20));
    EXPECT_EQ(run.editor().state.selectedTile, 0x12);
    EXPECT_EQ(run.editor().state.selectionMode, Tile);
  });
}

}  // namespace
