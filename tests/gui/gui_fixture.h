#pragma once
// The fixture of the GUI tests: the standard synthetic image with an empty settings file beside it, and one
// editor run on it.
#include <QSettings>
#include <gtest/gtest.h>

#include "gui/gui_session.h"
#include "support/synthetic_image.h"

namespace tolvane {

class GuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    QSettings().clear();  // every test starts at the preferences of a first run
    image = temp.write("image.bin", SyntheticImage::standard().bytes);
    writeEmptySettings(image);
  }

  // The room's tile byte of a cell as the image holds it (level 0 unless told).
  uint8_t imageTile(int room, int cell, int level = 0) {
    return readFile(image)[SyntheticImage::standardTileOffset(level, room) + cell];
  }

  TempDir temp;
  std::string image;
  EditorRun run;
};

}  // namespace tolvane
