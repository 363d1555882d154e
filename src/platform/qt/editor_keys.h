#pragma once
// The editor's keys as the resource data defines them (the plain keys of table 5003 and the keys with Ctrl),
// bound in one window: the main window and the level canvas each take them while they have the keyboard.
#include <functional>
#include <optional>

#include "resources/ui_resources.h"
#include "shell/level/level_navigation.h"

class QWidget;

namespace tolvane {

// Binds every key in `window` (not while a dialog or box is open), each sending its command to `command`.
void bindEditorKeys(QWidget* window, const std::function<void(CommandId)>& command);

// The room an arrow key moves to; nothing for other keys.
std::optional<Direction> arrowDirection(int qtKey);

}  // namespace tolvane
