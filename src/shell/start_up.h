#pragma once
// The whole life of the editor: obtaining the image path, loading (the settings file beside the image, the
// check of the image's length, the tool windows' layout when nothing is stored), the message loop and shut-down.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/editor.h"

namespace tolvane {

// Controls of the "Open File" dialog (5000).
inline constexpr int OpenFileOpenButton = 5001;
inline constexpr int OpenFileEdit = 5002;

// Start-up in its fixed order (path, settings, main window, menu marks, level directory, tables, room, tool
// windows), then the platform's message loop, then writeSettings. The argument is the image path as given
// (empty: ask for it in "Open File"). Returns the loop's exit code.
int runEditor(Editor& editor, const std::string& argument);

// Why a path cannot be taken as the image, or nothing: "File not valid!" when it does not open for reading and
// writing. A folder, device or pipe is refused by name before it is opened, since the editor would take it for
// an image of no bytes (and saves into /dev/null would report what they never kept).
std::optional<std::string> imagePathRefusal(FileSystem& files, const std::string& path);

// Runs the modal "Open File" dialog (no owner) until it has taken a valid path; false when the platform ended
// the dialog without one.
bool askRomPath(Editor& editor);

// The dialog's "Open" command (button 5001 or Enter) with the edit box's text; true when the dialog closes.
bool openFileCommand(Editor& editor, const std::string& typedText);

// What the editor's command line asks for. The system has split it into words; joined again with single blanks
// they are the image path, so that `tolvane-editor my game.bin` opens "my game.bin" and never a file "my", and
// `tolvane-editor my -reverse game.bin` opens "my -reverse game.bin". Options for the window system (Qt's
// -style, -platform, ...) are taken only before a word "--", which ends them, as options end at "--" everywhere:
// `tolvane-editor -style fusion -- game.bin`. A lone --help or --version asks for the usage or the version (a
// file of that name opens as ./--help).
enum class CommandLineRequest { Edit, Help, Version };
struct CommandLine {
  CommandLineRequest request = CommandLineRequest::Edit;
  std::string imagePath;  // empty: ask for it in "Open File"
  std::vector<std::string> windowSystemOptions;  // the words before "--"
};
CommandLine parseCommandLine(const std::vector<std::string>& words);
// What --help prints.
std::string editorUsage();

// The image path from the command line, and the check that it names an image the editor can change.
// The argument text of a whole command line: skip the program path up to the first blank (0x20; quotes are
// not special), skip the blanks after it, keep the rest unchanged (trailing blanks included).
std::string_view argumentText(std::string_view commandLine);

// True when the file opens for reading and writing (an existing file); it is closed again at once.
bool romPathIsValid(FileSystem& files, const std::string& path);

// Why an argument cannot be the image path, or nothing when it can be stored whole.
std::optional<std::string> romPathProblem(std::string_view path);


// The start-up check of the image's length: an image of the game is the 512-byte header and 8 megabits, plus
// one appended block of 8 megabits per expansion. Any other length is read as if it were one, so the user is
// warned first; a length of whole 32 KiB banks is an image without its header, and the warning names the fix.

// The warning's text for an image of this length, or nothing for a length the editor expects.
std::optional<std::string> imageLengthWarning(const std::string& imagePath, uint64_t length);

// Shows the warning (no owner: no window exists yet) when the image's length is not one the editor expects.
void warnAboutImageLength(Editor& editor);


}  // namespace tolvane
