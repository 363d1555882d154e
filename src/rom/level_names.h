#pragma once
// How a level is named outside the editor's menus (the command line, scripts): by its number 0 to 10, in decimal
// or 0x-hexadecimal, or by its name in the Level menu written as one word: world, caves, level1 to level8, final,
// in any case.
#include <array>
#include <optional>
#include <string_view>

#include "rom/layout.h"

namespace tolvane {

inline constexpr std::array<const char*, LevelCount> LevelKeywords = {
    "world", "caves", "level1", "level2", "level3", "level4", "level5", "level6", "level7", "level8", "final"};

// A whole decimal or 0x-prefixed hexadecimal number (at most 8 digits) from low to high; otherwise nothing.
std::optional<int> readWholeNumber(std::string_view text, int low, int high);

// The level that the text names: one of LevelKeywords in any case, or a number 0 to LevelCount - 1 as
// readWholeNumber reads it; otherwise nothing.
std::optional<int> levelFromName(std::string_view text);

}  // namespace tolvane
