#include "shell/settings_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "rom/layout.h"
#include "shell/editor.h"

namespace tolvane {

namespace {

constexpr int KeptWindows = 6;  // windowPositions and windowSizes slot 6 is not kept

// The system's description of an error, in a box with no owner: no window exists when the file is used.
void reportError(Editor& editor, int error) {
  editor.platform->showMessage(WindowId::None, std::strerror(error), "GetLastError", Icon::Information);
}

uint32_t readU32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void appendU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// Writes bytes at an offset of the open file; false (with errno set) when the file refused them.
bool writeAt(std::FILE* file, long offset, const std::vector<uint8_t>& bytes) {
  if (std::fseek(file, offset, SEEK_SET) != 0) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The parts of the layout, each built field by field in the order of the file.
std::vector<uint8_t> windowPart(const EditorState& state) {
  std::vector<uint8_t> bytes;
  for (int slot = 0; slot < KeptWindows; ++slot) {
    appendU32(bytes, state.windowPositions[slot]);
    appendU32(bytes, state.windowSizes[slot]);
  }
  return bytes;
}

std::vector<uint8_t> hiddenAndOptionsPart(const EditorState& state) {
  std::vector<uint8_t> bytes(state.windowHidden.begin(), state.windowHidden.end());
  bytes.insert(bytes.end(), state.options.bytes.begin(), state.options.bytes.end());
  return bytes;
}

std::vector<uint8_t> statePart(const EditorState& state) {
  return {state.currentRoom, state.selectedTile, state.currentLevel, state.selectedObject, state.selectionMode};
}

// The count, then all 1024 entries from entry 1, whatever the count.
std::vector<uint8_t> freedRoomsPart(const EditorState& state) {
  const FreedRooms& freed = state.freedRooms;
  std::vector<uint8_t> bytes(2 + 4 * FreedRooms::Capacity);
  writeLittleEndian(&bytes[0], freed.count, 2);
  for (size_t entry = 1; entry <= FreedRooms::Capacity; ++entry)
    writeLittleEndian(&bytes[4 * entry - 2], freed.entries[entry], 4);
  return bytes;
}

}  // namespace

std::optional<std::string> settingsPath(const std::string& romPath) {
  // Either separator ends the directory part, so the file lies beside the image on every system.
  size_t separator = romPath.find_last_of("/\\");
  std::string path = separator == std::string::npos ? std::string() : romPath.substr(0, separator + 1);
  path += SettingsFileName;
  if (path.size() > RomPathMaxLength) return std::nullopt;
  return path;
}

void readSettings(Editor& editor) {
  auto path = settingsPath(editor.state.romPath);
  if (!path) return reportError(editor, ENAMETOOLONG);
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (!file) return reportError(editor, errno);
  // Everything the reader takes lies before the freed-rooms part; a short file delivers fewer bytes, and the
  // fields past its end keep their start-up values.
  std::array<uint8_t, SettingsFreedRoomsOffset> bytes{};
  size_t delivered = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);

  EditorState& state = editor.state;
  for (int slot = 0; slot < KeptWindows; ++slot) {
    size_t at = size_t(slot) * 8;
    if (at + 4 <= delivered) state.windowPositions[slot] = readU32(&bytes[at]);
    if (at + 8 <= delivered) state.windowSizes[slot] = readU32(&bytes[at + 4]);
  }
  for (size_t i = 0; i < state.windowHidden.size() && SettingsHiddenOffset + i < delivered; ++i)
    state.windowHidden[i] = bytes[SettingsHiddenOffset + i];
  for (size_t i = 0; i < state.options.bytes.size() && SettingsOptionsOffset + i < delivered; ++i)
    state.options.bytes[i] = bytes[SettingsOptionsOffset + i];
  // The state part is taken only when the noSaveState byte just read says it was saved.
  if (state.options[OptionFlags::noSaveState] != 0) return;
  uint8_t* fields[] = {&state.currentRoom, &state.selectedTile, &state.currentLevel, &state.selectedObject,
                       &state.selectionMode};
  for (size_t i = 0; i < std::size(fields) && SettingsStateOffset + i < delivered; ++i)
    *fields[i] = bytes[SettingsStateOffset + i];
  // A level the editor does not have would index past the level tables; it opens at the World Map instead.
  if (state.currentLevel >= LevelCount) state.currentLevel = 0;
}

void writeSettings(Editor& editor) {
  auto path = settingsPath(editor.state.romPath);
  if (!path) return reportError(editor, ENAMETOOLONG);
  // "rb+" opens an existing file only: the settings file is never created and never truncated.
  std::FILE* file = std::fopen(path->c_str(), "rb+");
  if (!file) return reportError(editor, errno);
  // The new layout is the file's old bytes with the written parts laid over them, so one write stores it, and
  // a write that fails part-way can be undone with the old bytes: the file never holds a mix of two states.
  std::vector<uint8_t> before(SettingsFileSize);
  before.resize(std::fread(before.data(), 1, before.size(), file));
  std::vector<uint8_t> after = before;
  after.resize(SettingsFileSize, 0);
  auto lay = [&](uint32_t offset, const std::vector<uint8_t>& part) {
    std::copy(part.begin(), part.end(), after.begin() + offset);
  };
  const EditorState& state = editor.state;
  const OptionFlags& options = state.options;
  if (options[OptionFlags::noSaveWindowPositions] == 0) lay(0, windowPart(state));
  lay(SettingsHiddenOffset, hiddenAndOptionsPart(state));
  if (options[OptionFlags::noSaveState] == 0) lay(SettingsStateOffset, statePart(state));
  lay(SettingsFreedRoomsOffset, freedRoomsPart(state));

  bool written = writeAt(file, 0, after) && std::fflush(file) == 0;
  int error = errno;
  if (!written) {
    writeAt(file, 0, before);
    std::fflush(file);
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    // A file that grew part-way goes back to its old length.
    std::error_code ignored;
    if (std::filesystem::file_size(*path, ignored) > before.size()) std::filesystem::resize_file(*path, before.size(), ignored);
    // The settings did not reach the file: say so rather than exit as if they had.
    editor.platform->showMessage(WindowId::None, "Settings not saved to " + *path + ".\n" + std::strerror(error) + ".",
                                 "Error", Icon::Error);
  }
}

}  // namespace tolvane
