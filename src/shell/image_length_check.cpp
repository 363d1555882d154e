/*
 * Checks an image's length against the lengths with zero or more expansion blocks, and words a
 * warning for any other. A length of whole banks gets a ready command line, for which the path
 * helpers build a quoted source and target name.
 */
#include "shell/image_length_check.h"

#include <cstdio>

#include "rom/image_file.h"
#include "rom/room_management.h"

namespace tolvane {

namespace {

constexpr uint64_t BankSize = 0x8000;

std::string hex(uint64_t value) {
  char text[24];
  // The cast matches %llX on platforms where uint64_t is unsigned long.
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

// A path as a shell takes it: quoted when it holds anything but the plainest characters.
std::string shellWord(const std::string& path) {
  bool plain = !path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                       "0123456789/._-+,:@%") == std::string::npos;
  if (plain) return path;
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so each one closes the string, adds an
  // escaped quote and opens it again: it's.bin becomes 'it'\''s.bin'.
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// IMAGE.bin becomes IMAGE-with-header.bin beside it.
std::string headeredName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot in a folder name or at the start of the file name begins no extension. Without a slash,
  // npos + 1 wraps to 0, so the last test also catches a bare ".bin".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
    return path + "-with-header";
  return path.substr(0, dot) + "-with-header" + path.substr(dot);
}

}  // namespace

std::optional<std::string> imageLengthWarning(const std::string& imagePath, uint64_t length) {
  for (uint8_t blocks = 0; blocks <= MaxExpansionBlocks; ++blocks)
    if (length == expectedImageLength(blocks)) return std::nullopt;
  std::string text = "The image is " + std::to_string(length) + " (" + hex(length) + ") bytes long; an image of "
                     "the game is " + hex(expectedImageLength(0)) + " bytes long (a 512-byte header and 8 megabits), "
                     "or " + hex(expectedImageLength(1)) + ", " + hex(expectedImageLength(2)) + " or " +
                     hex(expectedImageLength(3)) + " once expanded.\n";
  // Zero is excluded because it is also a multiple of BankSize. For example, 0x100000 is 32 whole
  // banks, while 0x100200 leaves a remainder of 0x200.
  if (length > 0 && length % BankSize == 0)
    return text + "Its length is a whole number of 32 KiB banks: it has no 512-byte header, so every offset the "
                  "editor reads and writes would miss by 512 bytes. Make a copy with the header and open that:\n"
                  "tolvane-cli add-header " + shellWord(imagePath) + " " + shellWord(headeredName(imagePath));
  return text + "It may be damaged or not an image of the game: what the editor shows and writes may be wrong.";
}

void warnAboutImageLength(Editor& editor) {
  std::optional<uint64_t> length = imageLength(editor.state.romPath);
  // A length that cannot be read gives no warning here.
  if (!length) return;
  if (auto warning = imageLengthWarning(editor.state.romPath, *length))
    editor.platform->showMessage(WindowId::None, *warning, "Warning", Icon::Warning);
}

}  // namespace tolvane
