#pragma once
// The settings file of a first run: what the editor starts with beside an image that has no settings file yet,
// and what `tolvane-cli make-demo` writes beside the demo, so that both show the game at once.
#include <array>
#include <cstdint>

#include "rom/layout.h"

namespace tolvane {

// A whole settings file (4414 bytes): no window places (the editor lays the tool windows out itself), all three
// sheets built from the image's graphics, both object layers shown, and the World Map at its start room with
// tile 0 selected for painting. Every other byte is 0, as in a file of zeros.
std::array<uint8_t, SettingsFileSize> firstRunSettings();

}  // namespace tolvane
