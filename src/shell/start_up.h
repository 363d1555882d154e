#pragma once
// The whole life of the editor: obtaining the image path, loading, the message loop and shut-down.
#include <string>

#include "shell/editor.h"

// Controls of the "Open File" dialog (5000).
inline constexpr int OpenFileOpenButton = 5001;
inline constexpr int OpenFileEdit = 5002;

// Start-up in its fixed order (path, settings, main window, menu marks, level directory, tables, room, tool
// windows), then the platform's message loop, then writeSettings. The argument is the image path as given
// (empty: ask for it in "Open File"). Returns the loop's exit code.
int runEditor(Editor& editor, const std::string& argument);

// Runs the modal "Open File" dialog (no owner) until it has taken a valid path; false when the platform ended
// the dialog without one.
bool askRomPath(Editor& editor);

// The dialog's "Open" command (button 5001 or Enter) with the edit box's text; true when the dialog closes.
bool openFileCommand(Editor& editor, const std::string& typedText);
