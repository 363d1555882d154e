/*
 * Fills a newly built template dialog with its opening state and installs the handler that turns
 * clicks into editor commands. Controls are found by template id and cast to the widget type
 * expected, so an id that is absent or of another type is passed over. prepareDialog picks the
 * routine for one dialog; the handler runs later, on a click, and its answer decides whether the
 * dialog closes. The handlers keep a reference to the editor, which must therefore outlive the
 * dialog.
 */
#include "platform/qt/dialog_sessions.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include "platform/qt/template_dialog.h"
#include "shell/room_dialogs.h"
#include "shell/start_up.h"

namespace {

// False means either an unticked box or an id with no check box behind it.
bool ticked(const TemplateDialog& window, int id) {
  auto* box = qobject_cast<QCheckBox*>(window.control(id));
  return box && box->isChecked();
}

void tick(TemplateDialog& window, int id, bool on) {
  if (auto* box = qobject_cast<QCheckBox*>(window.control(id))) box->setChecked(on);
}

void setText(TemplateDialog& window, int id, const std::string& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(window.control(id))) edit->setText(QString::fromStdString(text));
}

void prepareOpenFile(Editor& editor, TemplateDialog& window) {
  auto* path = qobject_cast<QLineEdit*>(window.control(OpenFileEdit));
  // The one field of the dialog takes the keyboard at once.
  if (path) path->setFocus();
  // The field belongs to the window that stores this handler, so the captured pointer lasts as
  // long as clicks can arrive.
  window.onCommand([&editor, path](int id) {
    if (id != OpenFileOpenButton || !path) return false;
    // The path as the file system spells it: the whole text, in the local file name encoding.
    return openFileCommand(editor, QFile::encodeName(path->text()).toStdString());
  });
}

void prepareRoomProperties(Editor& editor, TemplateDialog& window) {
  RoomPropertiesContent content = roomPropertiesOnOpen(editor);
  tick(window, RoomPropertiesTop, content.exits.top);
  tick(window, RoomPropertiesBottom, content.exits.bottom);
  tick(window, RoomPropertiesLeft, content.exits.left);
  tick(window, RoomPropertiesRight, content.exits.right);
  setText(window, RoomPropertiesTileOffset, content.tileOffsetText);
  setText(window, RoomPropertiesObjectOffset, content.objectOffsetText);
  // No control has the keyboard when the dialog opens.
  window.setFocus();
  window.onCommand([&editor, &window](int id) {
    // The boxes are read at click time, so the logic sees the user's current ticks, not those set
    // on opening.
    ExitTicks ticks{ticked(window, RoomPropertiesTop), ticked(window, RoomPropertiesBottom),
                    ticked(window, RoomPropertiesLeft), ticked(window, RoomPropertiesRight)};
    return roomPropertiesCommand(editor, id, ticks);
  });
}

void prepareCreateRoom(Editor& editor, TemplateDialog& window) {
  window.setFocus();
  window.onCommand([&editor](int id) { return createRoomCommand(editor, id); });
}

}  // namespace

void prepareDialog(Editor& editor, DialogId dialog, TemplateDialog& window) {
  switch (dialog) {
    case DialogId::OpenFile: prepareOpenFile(editor, window); break;
    case DialogId::RoomProperties: prepareRoomProperties(editor, window); break;
    case DialogId::CreateRoom: prepareCreateRoom(editor, window); break;
  }
}
