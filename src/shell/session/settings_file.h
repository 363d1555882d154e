#pragma once
// The settings file "tolme.dat" beside the image: window positions, visibility, options and the last level,
// room and selections, in a fixed layout of 4414 bytes. The editor makes it at its first close beside an image
// and never truncates it or grows it past that layout.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/editor.h"

namespace tolvane {

// The image path up to its last "/" or "\" followed by "tolme.dat"; nothing when that would not fit in 255
// characters.
std::optional<std::string> settingsPath(const std::string& romPath);

// Fills the kept fields from the file. No file is no error (the fields keep their start-up values); a file
// that cannot be opened or read is reported in a "GetLastError" box naming it and why, and so is one that is not
// a regular file (a folder, a device or a pipe, links followed), which is not opened at all.
void readSettings(Editor& editor);
// Writes the kept fields into the file as the two "on exit" options allow, making it whole when there is none.
// What is not a regular file is reported as readSettings does and left as it is.
void writeSettings(Editor& editor);
// The two halves of those without the file: the kept fields taken from a settings file's bytes (a short file fills
// fewer of them, and the state part only when its noSaveState byte says it was saved), and the file's bytes with
// the parts the two "on exit" options allow laid over them (lengthened to the layout's size when shorter).
void decodeSettings(std::span<const uint8_t> bytes, EditorState& state);
void encodeSettings(const EditorState& state, std::vector<uint8_t>& file);

}  // namespace tolvane
