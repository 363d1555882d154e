#pragma once
// An image as the module has it open: its path, the claim when it was opened for writing, and its levels, each
// read the first time it is asked for and held with the changes made to it until save() writes them.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "level_copy.h"
#include "rom/image_journal.h"

namespace tolvane {

// What went wrong, so that the binding raises the exception of that kind, with the text.
enum class ModuleFailure { ImageHeld, JournalPending, Image, ReadOnly, Write };
struct ModuleError {
  ModuleFailure kind = ModuleFailure::Image;
  std::string text;
  int64_t process = 0;  // ImageHeld: the editor's process, 0 when not known
};

// The process's own files, made once for the module.
FileSystem& moduleFiles();

// Why the path cannot be read as an image (missing, not a regular file, too short for the level directory), in
// the command line's words; nothing when it can.
std::optional<ModuleError> imageUnreadable(const std::string& path);

class ImageState {
public:
  // Opens the image; with write, claims it as an editor does and refuses it while a journal waits beside it.
  static std::shared_ptr<ImageState> open(const std::string& path, bool write, ModuleError& error);

  const std::string& path() const { return path_; }
  bool writable() const { return claim_.has_value(); }
  bool closed() const { return closed_; }
  // The warning a reader is given when a journal of an unfinished change lies beside the image; empty if none.
  std::string journalWarning() const;

  // The level (0 to 10), read on first use.
  std::shared_ptr<LevelCopy> level(uint8_t number);
  // Every level, read where not yet.
  std::vector<std::shared_ptr<LevelCopy>> allLevels();
  // The levels read so far that hold changes.
  bool changed() const;

  // Writes every change in one journaled write, as the command line's writers do. Nothing when written (or
  // nothing to write), else why not.
  std::optional<ModuleError> save();
  // Drops the claim; the levels read stay readable.
  void close();

  // The image's bytes as they would be after save(), for comparisons; nothing when the file cannot be read.
  std::optional<std::vector<uint8_t>> bytesWithChanges() const;

private:
  std::optional<ModuleError> writeGuarded(std::span<const RoomExtent> extents);
  ImageState(std::string path, std::optional<ImageClaim> claim) : path_(std::move(path)), claim_(std::move(claim)) {}

  std::string path_;
  std::optional<ImageClaim> claim_;
  bool closed_ = false;
  std::optional<LevelDirectory> directory_;
  std::array<std::shared_ptr<LevelCopy>, LevelCount> levels_;
};

}  // namespace tolvane
