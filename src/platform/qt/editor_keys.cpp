/*
 * Turns the two key tables of the resource data into shortcuts of one window. Arrow keys are not
 * bound by this code: arrowDirection only translates them, and the caller acts on the result.
 */
#include "platform/qt/editor_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace tolvane {

void bindEditorKeys(QWidget* window, const std::function<void(CommandId)>& command) {
  // Active whichever of the window's children was clicked last.
  auto bind = [window, command](const QKeySequence& keys, CommandId commandId) {
    // The window owns the shortcut. The lambdas copy the command function because the caller's may
    // be a temporary, gone before a key is pressed.
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [command, commandId] { command(commandId); });
  };
  for (const Accelerator& accelerator : acceleratorTable()) bind(QKeySequence(QChar(accelerator.key)), accelerator.commandId);
  for (const ShortcutKey& shortcut : shortcutKeys())
    bind(QKeySequence(QString::fromUtf8(shortcut.key.data(), qsizetype(shortcut.key.size()))), shortcut.commandId);
}

std::optional<Direction> arrowDirection(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return Direction::Left;
    case Qt::Key_Up: return Direction::Up;
    case Qt::Key_Right: return Direction::Right;
    case Qt::Key_Down: return Direction::Down;
    default: return std::nullopt;
  }
}

}  // namespace tolvane
