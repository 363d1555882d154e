#pragma once
// What each of the three dialogs shows when it opens and where its buttons go: "Open File" hands the typed
// path to the Open command, "Room Properies" and "Create room" hand their buttons to the room dialogs' logic.
#include "platform/platform.h"
#include "shell/editor.h"

class TemplateDialog;

void prepareDialog(Editor& editor, DialogId dialog, TemplateDialog& window);
