#include "shell/session/settings_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "rom/file_handle.h"
#include "rom/first_run_settings.h"
#include "rom/layout.h"
#include "shell/editor.h"

namespace tolvane {

namespace {

constexpr int KeptWindows = 6;  // windowPositions and windowSizes slot 6 is not kept

// What was not done with which file, and why, in a box with no owner: no window exists when the file is used.
void reportError(Editor& editor, const std::string& what, const std::string& why) {
  editor.platform->showMessage(WindowId::None, what + ".\n" + why + ".", "GetLastError", Icon::Information);
}

// The same with the system's description of the error.
void reportError(Editor& editor, const std::string& what, int error) {
  reportError(editor, what, std::string(std::strerror(error)));
}

// Why the settings file at path is neither read nor written, when what stands there (links followed) is not a
// regular file: a folder; or a device or pipe, which the reader would wait on for good (a pipe) or read as
// settings it never held (a device), and which the writer would replace with an ordinary file. Told from the kind
// of file before anything opens it, so that a pipe never holds start-up.
std::optional<std::string> notRegularReason(FileSystem& files, const std::string& path) {
  std::optional<FileIdentity> identity = fileIdentity(files, path);
  if (!identity || identity->regular) return std::nullopt;
  if (identity->folder) return std::string(std::strerror(EISDIR));
  return "Not a regular file (a device or a pipe)";
}

// Where the settings are read from and written to: the file at the settings path, or the one a link there names.
struct SettingsPlace {
  std::string target;
  bool missing = false;  // nothing there yet: the close makes the file at the settings path
};

// Why the settings at path are neither read nor written, or nothing (and `place` says where they go). A link is
// followed only when the user running the editor made it, as the system's protected links do in shared folders:
// another user's link could lead the close onto any file the user may write. And it must lead to a settings file:
// a regular file named tolme.dat, or one of exactly the layout's 4414 bytes, which every settings file the editor
// wrote has; an image, a shell profile or a key file has neither the name nor the length.
std::optional<std::string> settingsPlace(FileSystem& files, const std::string& path, SettingsPlace& place) {
  place = SettingsPlace{path, false};
  std::optional<FileStatus> standing = files.statusAt(path);
  if (!standing) {
    if (errno != ENOENT) return std::string(std::strerror(errno));
    place.missing = true;
    return std::nullopt;
  }
  bool link = standing->kind == FileKind::Link;
  if (link && standing->owner != files.userId())
    return "It is a link made by another user (user id " + std::to_string(standing->owner) + "), which the editor "
           "does not follow";
  if (link) {
    std::optional<std::string> resolved = files.canonicalPath(path);
    // A link to nothing: the close makes the file in the link's place.
    if (!resolved && errno == ENOENT) {
      place.missing = true;
      return std::nullopt;
    }
    if (!resolved) return std::string(std::strerror(errno));
    place.target = *resolved;
  }
  if (auto why = notRegularReason(files, place.target)) return why;
  std::optional<FileIdentity> target = fileIdentity(files, place.target);
  if (link && target && fileNameOf(place.target) != SettingsFileName && target->length != SettingsFileSize)
    return "It is a link to " + place.target + ", which is not a settings file (one named " +
           std::string(SettingsFileName) + ", or of " + std::to_string(SettingsFileSize) + " bytes)";
  return std::nullopt;
}

// The settings did not reach the file: said, rather than the editor exiting as if they had.
void failedToSave(Editor& editor, const std::string& what, int error) {
  editor.platform->showMessage(WindowId::None, what + ".\n" + std::strerror(error) + ".", "Error", Icon::Error);
}

// The settings file's path could not be built: the image's folder has too long a path.
void reportPathTooLong(Editor& editor, const char* what) {
  reportError(editor, std::string(what) + " beside " + editor.state.romPath, ENAMETOOLONG);
}

void appendU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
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
  if (!path) return reportPathTooLong(editor, "Settings not read");
  FileSystem& files = *editor.files;
  SettingsPlace place;
  if (auto why = settingsPlace(files, *path, place)) return reportError(editor, "Settings not read from " + *path, *why);
  std::optional<FileHandle> file = FileHandle::open(files, place.target, FileMode::Read);
  // No file yet is the first run beside this image: nothing to say, it starts as a first run's file would have
  // it (showing the game's own pictures), and the file is made at close.
  if (!file && errno == ENOENT) {
    std::array<uint8_t, SettingsFileSize> firstRun = firstRunSettings();
    return decodeSettings(firstRun, editor.state);
  }
  if (!file) return reportError(editor, "Settings not read from " + *path, errno);
  // Everything the reader takes lies before the freed-rooms part; a short file delivers fewer bytes, and the
  // fields past its end keep their start-up values.
  std::array<uint8_t, SettingsFreedRoomsOffset> bytes{};
  // A file that opens can still fail to be read (a damaged disk).
  std::optional<size_t> delivered = file->tryReadAt(0, bytes);
  int error = errno;
  file->close();
  if (!delivered) return reportError(editor, "Settings not read from " + *path, error);

  decodeSettings(std::span<const uint8_t>(bytes.data(), *delivered), editor.state);
}

void decodeSettings(std::span<const uint8_t> bytes, EditorState& state) {
  size_t delivered = std::min<size_t>(bytes.size(), SettingsFreedRoomsOffset);
  for (int slot = 0; slot < KeptWindows; ++slot) {
    size_t at = size_t(slot) * 8;
    if (at + 4 <= delivered) state.windowPositions[slot] = readLittleEndian(&bytes[at], 4);
    if (at + 8 <= delivered) state.windowSizes[slot] = readLittleEndian(&bytes[at + 4], 4);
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
  // An editor that only looks at an image another editor has leaves the settings to that one.
  if (editor.readOnly) return;
  auto path = settingsPath(editor.state.romPath);
  if (!path) return reportPathTooLong(editor, "Settings not saved");
  FileSystem& files = *editor.files;
  const std::string notSaved = "Settings not saved to " + *path;
  std::optional<FileIdentity> settings = fileIdentity(files, *path), image = fileIdentity(files, editor.state.romPath);
  if (settings && image && settings->sameFile(*image)) {
    editor.platform->showMessage(WindowId::None, "Settings not saved: " + *path + " is the image itself, which "
                                 "the settings must never be written into.", "Error", Icon::Error);
    return;
  }
  SettingsPlace place;
  if (auto why = settingsPlace(files, *path, place)) return reportError(editor, notSaved, *why);
  std::vector<uint8_t> after(SettingsFileSize);
  if (place.missing) {
    // Made whole, from zeros, at its own path.
    encodeSettings(editor.state, after);
    if (replaceFileContent(files, place.target, after)) return;
    return failedToSave(editor, notSaved, errno);
  }
  // A file the user may not write is left as it is, although the folder would let a new one take its place.
  std::optional<FileHandle> file = FileHandle::open(files, place.target, FileMode::ReadWrite);
  if (!file) return reportError(editor, notSaved, errno);
  // Only the layout is read: the bytes it leaves out keep what they held, and any past it are not the editor's.
  size_t held = file->readAt(0, after);
  std::vector<uint8_t> before(after.begin(), after.begin() + ptrdiff_t(held));
  encodeSettings(editor.state, after);
  // A file that already holds these bytes is left as it is: replacing it would change nothing.
  if (before == after) return;
  uint64_t length = settings ? settings->length : held;
  // Written whole to a new file beside it, then put in its place in one step, so that it holds its old bytes or
  // the new ones. Where that cannot be (bytes past the layout, which are not read; a folder where no new file
  // can be made), it is written in place and flushed, as it always could be.
  if (length <= SettingsFileSize && replaceFileContent(files, place.target, after)) return;
  bool noNewFile = errno == EACCES || errno == EPERM || errno == EROFS;
  if (length <= SettingsFileSize && !noNewFile) return failedToSave(editor, notSaved, errno);
  if (!file->writeAt(0, after) || !file->sync()) return failedToSave(editor, notSaved, errno);
}

void encodeSettings(const EditorState& state, std::vector<uint8_t>& file) {
  if (file.size() < SettingsFileSize) file.resize(SettingsFileSize);
  auto lay = [&](uint32_t offset, const std::vector<uint8_t>& part) {
    std::copy(part.begin(), part.end(), file.begin() + offset);
  };
  const OptionFlags& options = state.options;
  if (options[OptionFlags::noSaveWindowPositions] == 0) lay(0, windowPart(state));
  lay(SettingsHiddenOffset, hiddenAndOptionsPart(state));
  if (options[OptionFlags::noSaveState] == 0) lay(SettingsStateOffset, statePart(state));
  lay(SettingsFreedRoomsOffset, freedRoomsPart(state));
}

}  // namespace tolvane
