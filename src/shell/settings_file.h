#pragma once
// The settings file "tolme.dat" beside the image: window positions, visibility, options and the last level,
// room and selections, in a fixed layout of 4414 bytes. The editor makes it at its first close beside an image
// and never truncates it or grows it past that layout.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/editor.h"

namespace tolvane {

// The image path up to its last "/" or "\" followed by "tolme.dat"; nothing when that would not fit in 255
// characters.
std::optional<std::string> settingsPath(const std::string& romPath);

// Fills the kept fields from the file. No file is no error (the fields keep their start-up values); a file
// that cannot be opened or read is reported in a "GetLastError" box naming it and why.
void readSettings(Editor& editor);
// Writes the kept fields into the file as the two "on exit" options allow, making it whole when there is none.
void writeSettings(Editor& editor);

}  // namespace tolvane
