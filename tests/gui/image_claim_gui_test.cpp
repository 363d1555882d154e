// A second editor on an image another editor has: the real windows ask whether to look only, and a save is
// refused in a plain box.
#include <QMessageBox>
#include <QPushButton>

#include "support/test_files.h"
#include "gui/gui_fixture.h"
#include "resources/ui_resources.h"
#include "rom/image_journal.h"
#include "shell/commands.h"
#include "support/child_process.h"

namespace tolvane {

TEST_F(GuiTest, ASecondEditorMayOnlyLookAndItsSavesAreRefused) {
  HeldInChild first([this] { new ImageClaimResult(ImageClaim::take(testFiles(), image)); });
  std::vector<uint8_t> before = readFile(image);
  ModalScript script;
  script
      .inside("Message", [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); })
      .press("Message", QMessageBox::Ok);
  run.run(image, [&] {
    EXPECT_TRUE(run.editor().readOnly);
    dispatchCommand(run.editor(), WindowId::Main, CommandId::SaveMap);
  });
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 2u);
  QString process = QString::number(first.pid());
  EXPECT_EQ(script.seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(script.seen[0].text.contains("another Tolvane Editor (process " + process + ")"));
  EXPECT_EQ(script.seen[1].text, "The image is open read-only: another Tolvane Editor (process " + process +
                                     ") has it.\nNothing was written.");
  EXPECT_EQ(readFile(image), before);
}

}  // namespace tolvane
