#pragma once
// The settings file "tolme.dat" beside the image: window positions, visibility, options and the last level,
// room and selections, in a fixed layout of 4414 bytes. The editor never creates, truncates or grows it past
// that layout.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/editor.h"

namespace tolvane {

// The image path up to its last "/" or "\" followed by "tolme.dat"; nothing when that would not fit in 255
// characters.
std::optional<std::string> settingsPath(const std::string& romPath);

// Fills the kept fields from the file; a file that cannot be opened is reported in a "GetLastError" box.
void readSettings(Editor& editor);
// Writes the kept fields into the existing file, as the two "on exit" options allow.
void writeSettings(Editor& editor);

}  // namespace tolvane
