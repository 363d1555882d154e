#pragma once
// The start-up check of the image's length: an image of the game is the 512-byte header and 8 megabits, plus
// one appended block of 8 megabits per expansion. Any other length is read as if it were one, so the user is
// warned first; a length of whole 32 KiB banks is an image without its header, and the warning names the fix.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/editor.h"

namespace tolvane {

// The warning's text for an image of this length, or nothing for a length the editor expects.
std::optional<std::string> imageLengthWarning(const std::string& imagePath, uint64_t length);

// Shows the warning (no owner: no window exists yet) when the image's length is not one the editor expects.
void warnAboutImageLength(Editor& editor);

}  // namespace tolvane
