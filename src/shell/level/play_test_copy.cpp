/*
 * Builds the copy of the image for a play-test in a run folder of its own, and later finds and
 * removes such folders. writePlayCopy reads the image, creates folder and file, writes the bytes,
 * saves the unsaved work into them and applies the patch last, so the patch wins where both write
 * the same byte. A failure after the file was created removes what was made. The folder's name and
 * the note beside it are what runsInPlayFolder reads back to tell whose run it was.
 */
#include "shell/level/play_test_copy.h"

#include <cerrno>
#include <cstring>

#include "patch/patch_format.h"
#include "rom/file_handle.h"
#include "rom/image_file.h"
#include "shell/level/room_saving.h"
#include "shell/level/unflushed_files.h"

namespace tolvane {

namespace {

// Reads errno, so it has to be called before another system call can change it.
std::string systemReason() { return std::strerror(errno); }

// The whole file, or nothing with the reason as patch apply words it ("cannot read 'PATH': REASON").
std::optional<std::vector<uint8_t>> readWholeFile(FileSystem& files, const std::string& path, std::string& error) {
  std::optional<FileHandle> file = FileHandle::open(files, path, FileMode::Read);
  std::optional<FileIdentity> identity = file ? file->identity() : std::nullopt;
  if (!identity || identity->folder) {
    error = "cannot read '" + path + "': " + (identity ? "it is a folder" : systemReason());
    return std::nullopt;
  }
  // Checked before the buffer below is allocated, so an oversized file costs no memory.
  if (identity->length > MaxPatchImageSize) {
    error = "'" + path + "' is " + std::to_string(identity->length) + " bytes long, more than the " +
            std::to_string(MaxPatchImageSize) + " bytes this command takes";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(size_t(identity->length));
  std::optional<size_t> read = file->tryReadAt(0, bytes);
  // Fewer bytes than the length taken above mean that the file shrank in between.
  if (!read || *read != bytes.size()) {
    error = "cannot read '" + path + "': " + (read ? "it changed while it was read" : systemReason());
    return std::nullopt;
  }
  return bytes;
}

// A run's folder is named EDITOR-N: the process id of the editor that made it, and its count of runs.
std::string runFolderName(FileSystem& files, const std::string& playFolder, unsigned number) {
  // The third run of the editor with process id 4321 gets the folder 4321-3.
  return playFolder + "/" + std::to_string(files.processId()) + "-" + std::to_string(number);
}

// Takes the editor's process id back out of a folder name: 4321-3 gives 4321, while the note's
// name 4321-3.program gives nothing because of the letters. At most 18 digits are accepted, which
// always fit into 64 bits, so stoll cannot overflow.
std::optional<int64_t> runFolderEditor(const std::string& name) {
  auto number = [](const std::string& text) {
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
  };
  size_t dash = name.find('-');
  if (dash == std::string::npos || !number(name.substr(0, dash)) || !number(name.substr(dash + 1))) return std::nullopt;
  return std::stoll(name.substr(0, dash));
}

// The note lies beside the run folder, not in it, so it can outlast the folder and be removed
// last.
std::string runNotePath(const std::string& folder) { return folder + ".program"; }

// A new, empty copy in a new run folder: the handle, with `copy` naming where it lies.
std::optional<FileHandle> createCopy(FileSystem& files, const std::string& playFolder, const std::string& imagePath,
                                     unsigned& made, PlayCopy& copy, std::string& error) {
  // The parent comes first, since the play folder is made inside it.
  for (const std::string& folder : {folderOf(playFolder), playFolder})
    if (!files.makePrivateFolder(folder)) {
      error = "The play folder " + folder + " could not be made, or belongs to another user or is open to others (" +
              systemReason() + ").";
      return std::nullopt;
    }
  // A folder of an earlier run may have this number already (an editor of the same process id): the next one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The count belongs to the caller and rises with each attempt, so a number tried once is not
    // tried again by this editor.
    copy.folder = runFolderName(files, playFolder, ++made);
    copy.path = copy.folder + "/" + fileNameOf(imagePath);
    if (!files.makePrivateFolder(copy.folder)) break;
    // An exclusive create fails with EEXIST instead of overwriting a copy that is already there.
    // Only that failure moves on to the next number; others end the loop.
    if (std::optional<FileHandle> file = FileHandle::open(files, copy.path, FileMode::CreateExclusive)) return file;
    if (errno != EEXIST) break;
  }
  // The message is put together before the folder is removed, as the removal may change errno.
  error = "The copy " + copy.path + " could not be made (" + systemReason() + ").";
  files.removeFolder(copy.folder);
  return std::nullopt;
}

// The patch written over the copy (its unsaved work already in it).
bool patchCopy(FileSystem& files, const PlayCopy& copy, const std::vector<uint8_t>& patch, std::string& error) {
  std::optional<std::vector<uint8_t>> bytes = readWholeFile(files, copy.path, error);
  if (!bytes) return false;
  PatchResult patched = applyPatch(*bytes, patch);
  std::optional<FileHandle> file = FileHandle::open(files, copy.path, FileMode::ReadWrite);
  // The bytes are written over the file from its start without shortening it. That covers the file
  // exactly because readStartPatch has refused patches that change the length.
  if (patched.bytes && file && file->writeAt(0, *patched.bytes) && file->close()) return true;
  error = "The start patch could not be written into the copy " + copy.path + " (" +
          (patched.bytes ? systemReason() : patched.error) + ").";
  return false;
}

}  // namespace

PlayCopyWork playCopyWork(Editor& editor) {
  // The level's record and the tables are pointed to, not copied, so the result must be used while
  // the editor still holds them.
  PlayCopyWork work{&editor.directory.levels[editor.state.currentLevel], &editor.tables, levelUnsavedChanges(editor)};
  // The cells shown for a room that could not be read are not its own. saveAll refuses outright in
  // that case; here the room is left out and the others still go into the copy.
  if (editor.roomUnread)
    std::erase_if(work.changes.rooms, [&](const RoomCellsEdit& edit) { return edit.room == editor.state.currentRoom; });
  return work;
}

ImageStatus applyUnsavedChanges(ImageFile& copy, const PlayCopyWork& work) {
  std::vector<RoomSave> saves;
  for (const RoomCellsEdit& room : work.changes.rooms) saves.push_back(RoomSave{room.room, &room.cells});
  bool tables = work.changes.tables.has_value();
  // With nothing unsaved the copy already is what it should be, and no write is made.
  if (saves.empty() && !tables) return ImageStatus::Done;
  // The same call that saveAll makes, so the copy receives the edits just as the image would.
  return saveRoomsAndTables(copy, *work.record, *work.tables, saves, tables);
}

std::optional<std::vector<uint8_t>> readStartPatch(FileSystem& files, const std::string& patchPath,
                                                   const std::string& imagePath, uint64_t imageLength,
                                                   std::string& error) {
  std::optional<std::vector<uint8_t>> patch = readWholeFile(files, patchPath, error);
  if (!patch) return std::nullopt;
  auto refuse = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
    error = "cannot apply '" + patchPath + "' to '" + imagePath + "': " + why;
    return std::nullopt;
  };
  std::optional<PatchFormat> format = patchFormatOf(*patch);
  if (format == PatchFormat::Bps)
    return refuse("a BPS patch checks that it is applied to the very image it was made for, and the copy holds "
                  "unsaved work, so it never matches; give an IPS patch, which carries no such check");
  // Applied to an image of the length of the copy, the records show whether the patch is whole and where it
  // writes; their bytes do not depend on what the image holds.
  PatchResult tried = applyPatch(std::vector<uint8_t>(size_t(imageLength)), *patch);
  if (!tried.bytes) return refuse(tried.error);
  // Only a result of exactly the image's length passes. For an image of 1000 bytes, a result of
  // 1200 is refused here and one of 900 just below.
  if (tried.bytes->size() > imageLength)
    return refuse("the patch writes up to byte " + std::to_string(tried.bytes->size()) + ", past the end of the " +
                  std::to_string(imageLength) + "-byte image");
  if (tried.bytes->size() < imageLength)
    return refuse("the patch cuts the image to " + std::to_string(tried.bytes->size()) + " of its " +
                  std::to_string(imageLength) + " bytes");
  return patch;
}

std::optional<PlayCopy> writePlayCopy(FileSystem& system, const std::string& playFolder, const std::string& imagePath,
                                      const PlayCopyWork& work, const std::vector<uint8_t>* patch,
                                      unsigned& made, std::string& error) {
  UnflushedFiles files(system);
  std::optional<std::vector<uint8_t>> image = imageBytes(files, imagePath);
  if (!image) {
    error = "The image " + imagePath + " could not be read (" + systemReason() + ").";
    return std::nullopt;
  }
  PlayCopy copy;
  std::optional<FileHandle> file = createCopy(files, playFolder, imagePath, made, copy, error);
  if (!file) return std::nullopt;
  // Callers build the reason before the cleanup runs, so its errno text is that of the failure. In
  // the last call the reason is the error string itself, and assigning it to itself changes
  // nothing.
  auto fail = [&](const std::string& why) -> std::optional<PlayCopy> {
    error = why;
    removePlayCopy(files, copy);
    return std::nullopt;
  };
  // Closing is part of the check, since a write error may show only then, and the file is opened
  // again by its path below.
  if (!file->writeAt(0, *image) || !file->close())
    return fail("The copy " + copy.path + " could not be written (" + systemReason() + "; disk full?).");
  std::optional<ImageFile> written = ImageFile::open(files, copy.path, ImageAccess::ReadWrite);
  ImageStatus status = written ? applyUnsavedChanges(*written, work) : ImageStatus::OpenFailed;
  // The image is closed whatever the status. A failed close turns Done into WriteFailed but does
  // not hide an earlier failure.
  if (written && !written->close() && status == ImageStatus::Done) status = ImageStatus::WriteFailed;
  if (status != ImageStatus::Done)
    return fail("The copy " + copy.path + " could not take the level's unsaved changes.\n" +
                imageStatusText(status) + ".");
  if (patch && !patchCopy(files, copy, *patch, error)) return fail(error);
  return copy;
}

// Removes the copy, its journal, the folder and last the note. The note holds the copy's file
// name, so it must stay while the folder does, or a later attempt could not find the file. An
// empty path, from a run whose note was not readable, skips straight to the folder. The journal's
// result is ignored because there may be none.
bool removePlayCopy(FileSystem& files, const PlayCopy& copy) {
  bool removed = copy.path.empty() || files.remove(copy.path);
  if (!copy.path.empty()) files.remove(journalPathFor(files, copy.path));
  if (!files.removeFolder(copy.folder) || !removed) return false;
  return files.remove(runNotePath(copy.folder));
}

bool writeRunNote(FileSystem& files, const PlayCopy& copy, int64_t process) {
  // Two lines, the process id and the copy's file name, such as 5120 and game.bin;
  // runsInPlayFolder relies on this form.
  std::string text = std::to_string(process) + "\n" + fileNameOf(copy.path);
  std::optional<FileHandle> note = FileHandle::open(files, runNotePath(copy.folder), FileMode::CreateExclusive);
  return note && note->writeAt(0, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())) &&
         note->close();
}

std::vector<FoundRun> runsInPlayFolder(FileSystem& files, const std::string& playFolder) {
  std::vector<FoundRun> found;
  // A play folder that cannot be listed counts as empty.
  for (const std::string& name : files.folderNames(playFolder).value_or(std::vector<std::string>{})) {
    std::optional<int64_t> editor = runFolderEditor(name);
    if (!editor) continue;
    FoundRun run{{playFolder + "/" + name, ""}, *editor, std::nullopt};
    std::string unread;
    if (std::optional<std::vector<uint8_t>> note = readWholeFile(files, runNotePath(run.copy.folder), unread)) {
      std::string text(note->begin(), note->end());
      size_t line = text.find('\n');
      // The first character that is not a digit must be the line break itself. In a note starting
      // with 5120 both are at position 4. When this does not hold, the run is still listed, with
      // no program and an empty path.
      if (line != std::string::npos && line > 0 && text.find_first_not_of("0123456789") == line) {
        run.program = std::stoll(text.substr(0, line));
        run.copy.path = run.copy.folder + "/" + text.substr(line + 1);
      }
    }
    found.push_back(std::move(run));
  }
  return found;
}

}  // namespace tolvane
