#include "rom/first_run_settings.h"

namespace tolvane {

namespace {

// The option bytes switched on (OptionFlags in the editor's state names them): 0 tiles, 1 object set 1 and
// 4 object set 2 built from the image; 6 and 7 the two object layers shown.
constexpr uint8_t OptionsOn[] = {0, 1, 4, 6, 7};

}  // namespace

std::array<uint8_t, SettingsFileSize> firstRunSettings() {
  std::array<uint8_t, SettingsFileSize> bytes{};
  for (uint8_t option : OptionsOn) bytes[SettingsOptionsOffset + option] = 1;
  // The state part: room, tile, level, object, mode.
  bytes[SettingsStateOffset] = LevelStartRooms[0];
  return bytes;
}

}  // namespace tolvane
