#pragma once
// The settings file "tolme.dat" beside the image: window positions, visibility, options and the last level,
// room and selections, in a fixed layout of 4414 bytes. The editor never creates, truncates or grows it past
// that layout.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/editor.h"

inline constexpr const char* SettingsFileName = "tolme.dat";
inline constexpr uint32_t SettingsFileSize = 4414;
inline constexpr uint32_t SettingsHiddenOffset = 48;
inline constexpr uint32_t SettingsOptionsOffset = 55;
inline constexpr uint32_t SettingsStateOffset = 311;
inline constexpr uint32_t SettingsFreedRoomsOffset = 316;

// The image path up to its last "/" or "\" followed by "tolme.dat"; nothing when that would not fit in 255
// characters.
std::optional<std::string> settingsPath(const std::string& romPath);

// Fills the kept fields from the file; a file that cannot be opened is reported in a "GetLastError" box.
void readSettings(Editor& editor);
// Writes the kept fields into the existing file, as the two "on exit" options allow.
void writeSettings(Editor& editor);
