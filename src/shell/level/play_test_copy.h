#pragma once
// The play-test's copy of the image: the image's bytes, every unsaved change of the level, and the start patch,
// in a folder of its own under the private play folder. The image itself is only read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/editing/level_edits.h"
#include "shell/editor.h"

namespace tolvane {

// The level's unsaved work as the copy takes it: every changed room's cells and the tables when they were
// changed (levelUnsavedChanges), with the level's directory record and the tables in memory, which say where
// the rooms lie also when the tables themselves are unchanged.
struct PlayCopyWork {
  const LevelRecord* record = nullptr;
  const LevelTables* tables = nullptr;
  LevelUnsavedChanges changes;
};
// What the play-test's copy takes of the editor's unsaved work: cells of a current room that could not be read
// are not the room's, and are left out.
PlayCopyWork playCopyWork(Editor& editor);

// Writes the unsaved work into an image open for writing in one journaled write, as Save All writes it into
// the user's image: the one way the play-test's copy takes it. Never called on the user's image.
ImageStatus applyUnsavedChanges(ImageFile& copy, const PlayCopyWork& work);

// The start patch's bytes, read and checked against an image of imageLength bytes: an IPS patch that can be
// applied and keeps every byte it writes inside the image. Otherwise nothing, and the reason in `error`, in the
// words of the command-line tool's patch apply.
std::optional<std::vector<uint8_t>> readStartPatch(FileSystem& files, const std::string& patchPath,
                                                   const std::string& imagePath, uint64_t imageLength,
                                                   std::string& error);

// A copy made: its folder (of its own, under the play folder) and its path (the image's own file name in it).
struct PlayCopy {
  std::string folder;
  std::string path;
};

// Makes the copy: a new folder under playFolder (made private first, and refused when another user owns it),
// the image's bytes, the unsaved work, then the patch. Nothing is left behind when it fails: the reason is in
// `error`. `made` counts the run folders named so far, so that each run gets a new one.
std::optional<PlayCopy> writePlayCopy(FileSystem& files, const std::string& playFolder, const std::string& imagePath,
                                      const PlayCopyWork& work, const std::vector<uint8_t>* patch,
                                      unsigned& made, std::string& error);

// Removes a copy, its folder and the note beside it; false when something of it stays (a folder into which the
// program wrote files of its own keeps them, and its note).
bool removePlayCopy(FileSystem& files, const PlayCopy& copy);

// The note beside a run's folder (FOLDER.program): the process id of the program reading the copy and the copy's
// file name, so that the editors of later runs can tell whether the copy is still read.
bool writeRunNote(FileSystem& files, const PlayCopy& copy, int64_t process);

// A run folder found in the play folder: the copy (as its note names it), the editor that made it (from the
// folder's name), and the program, when the note says.
struct FoundRun {
  PlayCopy copy;
  int64_t editor = 0;
  std::optional<int64_t> program;
};
std::vector<FoundRun> runsInPlayFolder(FileSystem& files, const std::string& playFolder);

}  // namespace tolvane
