// The Room Properies and Create room dialogs as the user meets them: opened by a right click in Room
// Selection, built from their templates, closed only by their own buttons.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui/gui_fixture.h"
#include "shell/level/room_dialogs.h"
#include "rom/layout.h"
#include "platform/qt/dialogs.h"
#include "rom/room_management.h"

namespace tolvane {

namespace {

// Escape and the close box leave a dialog open.
void expectStaysOpenOnEscapeAndClose(QWidget* dialog) {
  QTest::keyClick(dialog, Qt::Key_Escape);
  dialog->close();
  QTest::qWait(10);
  EXPECT_TRUE(dialog->isVisible()) << dialog->windowTitle().toStdString();
}

template <class Control>
Control* control(QWidget* dialog, int id) {
  auto* found = dialog->findChild<Control*>(QString::number(id));
  EXPECT_TRUE(found) << "control " << id;
  return found;
}

TEST_F(GuiTest, RightClickInRoomSelectionOpensRoomPropertiesAndUseNothingExpandsTheImage) {
  SyntheticImage start = SyntheticImage::standard();
  start.bytes[start.tilesTable(0) + 0x12] = 0x0A;  // room 0x12: exits Top and Left
  image = temp.write("image.bin", start.bytes);
  ModalScript script;
  script
      .inside("Room Properies",
              [&](QWidget* dialog) {
                EXPECT_EQ(dialog->parentWidget(), run.tool(WindowId::RoomSelection));
                EXPECT_TRUE(control<QCheckBox>(dialog, 702)->isChecked());
                EXPECT_FALSE(control<QCheckBox>(dialog, 703)->isChecked());
                EXPECT_TRUE(control<QCheckBox>(dialog, 704)->isChecked());
                EXPECT_FALSE(control<QCheckBox>(dialog, 705)->isChecked());
                EXPECT_EQ(control<QLineEdit>(dialog, 708)->text(), "060600");
                EXPECT_EQ(control<QLineEdit>(dialog, 714)->text(), "060700");
                EXPECT_TRUE(control<QLineEdit>(dialog, 708)->isReadOnly());
                for (QWidget* child : dialog->findChildren<QWidget*>())  // no control has the keyboard at first
                  EXPECT_FALSE(child->hasFocus()) << child->objectName().toStdString();
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) EXPECT_FALSE(button->isDefault());
                expectStaysOpenOnEscapeAndClose(dialog);
                QTest::mouseClick(control<QPushButton>(dialog, 711), Qt::LeftButton);  // Create New Room
              })
      .inside("Create room",
              [&](QWidget* dialog) {
                EXPECT_EQ(dialog->parentWidget(), run.mainWindow());
                expectStaysOpenOnEscapeAndClose(dialog);
                QTest::mouseClick(control<QPushButton>(dialog, 803), Qt::LeftButton);  // Use nothing
              })
      .press("Message", QMessageBox::Yes)
      .press("Message", QMessageBox::Ok)
      .inside("Room Properies",
              [&](QWidget* dialog) {
                // Still open after Create room closed, with the fields read when it opened.
                EXPECT_EQ(control<QLineEdit>(dialog, 708)->text(), "060600");
                QTest::mouseClick(control<QCheckBox>(dialog, 705), Qt::LeftButton);  // tick Right
                QTest::mouseClick(control<QPushButton>(dialog, 712), Qt::LeftButton);  // OK
              })
      .press("Message", QMessageBox::No);  // closing asks about the level's changed tables
  run.run(image, [&] {
    click(run.front(WindowId::RoomSelection), QPoint(2 * 8 + 3, 1 * 8 + 3));  // room 0x12 becomes current
    ASSERT_EQ(run.editor().state.currentRoom, 0x12);
    click(run.view(WindowId::RoomSelection), QPoint(5 * 8 + 3, 3 * 8 + 3), Qt::RightButton);  // over room 0x35
    EXPECT_EQ(run.editor().tables.exits[0x12], 0xFB);
    EXPECT_NE(run.editor().tables.roomTilePointers[0x12], SyntheticImage::standardTileOffset(0, 0x12));
  });
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 6u);
  EXPECT_EQ(script.seen[2].text, QString(FirstExpansionQuestion));
  EXPECT_EQ(script.seen[2].ownerTitle, "Create room");
  EXPECT_EQ(script.seen[2].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(script.seen[3].text, QString(ExpansionCompleteMessage));
  EXPECT_EQ(script.seen[3].owner, run.mainWindow());
  EXPECT_EQ(readFile(image).size(), size_t(BaseImageEnd) + 0x100000);
}

TEST_F(GuiTest, UseDataFromBufferBeforeAnyCopyIsRefusedNamingTheCopy) {
  std::vector<uint8_t> before = readFile(image);
  ModalScript script;
  script.click("Room Properies", 711)
      .click("Create room", 802)
      .press("Error", QMessageBox::Ok)
      .click("Create room", 804)
      .click("Room Properies", 713);
  run.run(image, [&] {
    click(run.front(WindowId::RoomSelection), QPoint(3, 3), Qt::RightButton);
    EXPECT_FALSE(run.editor().state.tablesChanged);
  });
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(script.seen.size(), 5u);
  EXPECT_EQ(script.seen[2].text, QString(EmptyBufferDataMessage));
  EXPECT_EQ(script.seen[2].ownerTitle, "Create room");
  EXPECT_TRUE(readFile(image) == before);  // nothing appended
}

TEST_F(GuiTest, DialogsAreLaidOutInDialogUnitsOfTheirFont) {
  ModalScript script;
  script.inside("Room Properies", [&](QWidget* window) {
    auto* dialog = static_cast<TemplateDialog*>(window);
    // Every control stands where its template puts it, in the dialog's own units.
    const DialogTemplate& layout = *dialogTemplate(RoomPropertiesDialogId);
    QPoint size = dialog->toPixels(layout.width, layout.height);
    EXPECT_EQ(dialog->size(), QSize(size.x(), size.y()));
    for (const DialogControl& c : layout.controls) {
      QWidget* widget = dialog->control(c.id);
      ASSERT_TRUE(widget) << c.id;
      QPoint at = dialog->toPixels(c.x, c.y);
      QPoint extent = dialog->toPixels(c.width, c.height);
      EXPECT_EQ(widget->geometry(), QRect(at.x(), at.y(), extent.x(), extent.y())) << c.id;
      EXPECT_EQ(widget->focusPolicy() == Qt::StrongFocus, c.tabStop) << c.id;
    }
    // Larger than the 4 x 8 units of an average character, as the font's metrics make them.
    QFontMetrics metrics(dialog->font());
    EXPECT_NEAR(dialog->toPixels(4, 0).x(), metrics.averageCharWidth(), 2);
    EXPECT_EQ(dialog->toPixels(0, 8).y(), metrics.height());
    QTest::mouseClick(dialog->findChild<QPushButton*>("713"), Qt::LeftButton);  // Cancel
  });
  run.run(image, [&] {
    click(run.front(WindowId::RoomSelection), QPoint(3, 3), Qt::RightButton);
    EXPECT_EQ(run.editor().tables.exits[0], 0x00);  // Cancel stores nothing
  });
  EXPECT_TRUE(script.finished());
}

}  // namespace

}  // namespace tolvane
