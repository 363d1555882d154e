#pragma once
// The play-test's command line: the Arguments split into words as a shell splits them (and nothing else a
// shell does), and the variables inside each word.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform.h"

namespace tolvane {

// The words of the Arguments, or where they cannot be split (an unbalanced quote, a backslash at the end).
// Blanks, tabs and line breaks part words; single quotes keep everything up to the next one; double quotes keep
// everything up to the next unescaped one, a backslash in them escaping only \, ", $, ` and a line break; outside
// quotes a backslash keeps the character after it (a line break after it joins the lines). "$", "~", "*" and
// the like stay as typed: nothing is expanded.
struct ArgumentWords {
  std::vector<std::string> words;
  std::string error;  // empty when the text was split
};
ArgumentWords splitArguments(const std::string& text);

// The Arguments the settings stand for: "%f" when none are given.
std::string effectiveArguments(const PlayTestSettings& settings);

// Why the settings cannot be kept (the Arguments do not split, naming the place), or empty.
std::string playTestSettingsRefusal(const PlayTestSettings& settings);

// What the variables of a word stand for.
struct PlayTestPlace {
  std::string copyPath;   // %f
  std::string imagePath;  // %i
  uint8_t level = 0;      // %l as a number, %L by its command-line name
  uint8_t room = 0;       // %r, "0x3A"
  uint8_t cellX = 0;      // %x, %y: the cell of the last click
  uint8_t cellY = 0;
};

// The word with %f %i %l %L %r %x %y and %% replaced; any other "%" stays as it is. A value is put in whole and
// never looked at again.
std::string expandWord(const std::string& word, const PlayTestPlace& place);

}  // namespace tolvane
