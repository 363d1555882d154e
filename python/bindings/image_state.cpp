/*
 * Keeps an image open for a script, from the first check of its path to the journaled write of its
 * changes. ImageState::open checks the file and, for writing, takes the claim; level() then reads
 * each level once into a LevelCopy, which collects the edits. save() gathers the changed stretches
 * of the levels read so far, hands them to the image in one guarded write, and clears the change
 * marks only when that succeeded. Holding the claim is what permits writing: close() gives it up,
 * while the levels already read stay usable.
 */
#include "image_state.h"

#include "platform/posix/posix_files.h"
#include "rom/guarded_write.h"

namespace tolvane {

FileSystem& moduleFiles() {
  // Made on the first call and kept until the process ends, so that each LevelCopy can hold a
  // pointer to it.
  static PosixFiles files;
  return files;
}

// A missing file has no identity and passes the first test; the failed length below then reports
// it. Something that exists but is not a regular file, such as a directory, is named as that.
std::optional<ModuleError> imageUnreadable(const std::string& path) {
  std::optional<FileIdentity> identity = moduleFiles().identity(path);
  if (identity && !identity->regular) return ModuleError{ModuleFailure::Image, "'" + path + "' is not a regular file"};
  std::optional<uint64_t> length = imageLength(moduleFiles(), path);
  if (!length) return ModuleError{ModuleFailure::Image, "cannot open image '" + path + "' for reading"};
  // The last record needs only its own size and not a whole stride, so an image that ends right
  // behind that record is still accepted.
  constexpr uint64_t directoryEnd = LevelDirectoryOffset + (LevelCount - 1) * LevelRecordStride + LevelRecordSize;
  if (*length < directoryEnd)
    return ModuleError{ModuleFailure::Image, "image '" + path + "' is " + std::to_string(*length) +
                                                 " bytes long, too short to hold the level directory (needs " +
                                                 std::to_string(directoryEnd) + ")"};
  return std::nullopt;
}

namespace {

std::string journalRefusal(const std::string& path) {
  return "the image '" + path + "' cannot be opened for writing: " + journalPathFor(moduleFiles(), path) +
         " holds a change of it that did not finish; open the image in the editor first, which puts it back as it "
         "was (or sets the journal aside when it cannot be trusted)";
}

// Gives six digits, from bit 20 down to bit 0, so 0x1A2B becomes 001A2B. Digits above the sixth
// are not shown.
std::string hexOffset(uint32_t offset) {
  constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 20; shift >= 0; shift -= 4) text += Digits[(offset >> shift) & 15];
  return text;
}

// Process 0 stands for an unknown editor: the text then leaves the number out, and the error
// carries the 0 on.
ModuleError heldBy(int64_t process, const std::string& what) {
  std::string editor = process ? "an editor (process " + std::to_string(process) + ")" : std::string("an editor");
  return {ModuleFailure::ImageHeld, what + ": " + editor + " has it open; close it first", process};
}

// Why saveRoomExtents refused the extent at index refused.
std::string writeRefusal(ImageStatus status, std::span<const RoomExtent> extents, size_t refused) {
  // The place ends with a space so that the phrases below join onto it. An index past the list
  // leaves it empty, and the journal messages do not use it, since they concern no single extent.
  std::string where = refused < extents.size() ? "the data at 0x" + hexOffset(extents[refused].offset) + " " : "";
  switch (status) {
    case ImageStatus::OutsideImage: return where + "lies outside the image";
    case ImageStatus::NoDataSpace: return where + "is a room without data of its own";
    case ImageStatus::Overlapping: return where + "lies over other changed data with different bytes";
    case ImageStatus::OverTables: return where + "lies over the image's own tables";
    case ImageStatus::JournalFailed: return "the journal could not be written beside the image";
    case ImageStatus::JournalPending: return "a journal of an earlier change waits beside the image";
    default: return "the image refused the write; it keeps its old bytes";
  }
}

}  // namespace

// The error is filled in only when null is returned. Each early return after the claim was taken
// lets it go with the local result, so a refused open does not keep the image held.
std::shared_ptr<ImageState> ImageState::open(const std::string& path, bool write, ModuleError& error) {
  if (std::optional<ModuleError> unreadable = imageUnreadable(path)) {
    error = *unreadable;
    return nullptr;
  }
  std::optional<ImageClaim> claim;
  if (write) {
    ImageClaimResult taken = ImageClaim::take(moduleFiles(), path);
    if (taken.status == ImageClaim::Status::ClaimedByOther) {
      error = heldBy(taken.otherProcess, "the image '" + path + "' cannot be opened for writing");
      return nullptr;
    }
    if (!taken.claim) {
      error = {ModuleFailure::Image, "cannot open image '" + path + "' for writing"};
      return nullptr;
    }
    // Looked at only once the claim is held, so that no editor can begin a change between this
    // check and the opening.
    if (journalPending(moduleFiles(), path)) {
      error = {ModuleFailure::JournalPending, journalRefusal(path)};
      return nullptr;
    }
    claim = std::move(taken.claim);
  }
  // The constructor is private, which std::make_shared could not call.
  return std::shared_ptr<ImageState>(new ImageState(path, std::move(claim)));
}

std::string ImageState::journalWarning() const {
  if (!journalPending(moduleFiles(), path_)) return {};
  return journalPathFor(moduleFiles(), path_) +
         " holds a change of this image that did not finish: what is read may be half-written until the editor "
         "puts the image back as it was";
}

// The number indexes levels_ directly and must be below LevelCount, which levelNumberFrom sees to
// for scripts. A level once read is not read again, so its edits survive and later changes of the
// file by others do not show in it. If the reading does not take place, the slot stays empty, null
// is returned and the next call tries again.
std::shared_ptr<LevelCopy> ImageState::level(uint8_t number) {
  if (levels_[number]) return levels_[number];
  readingImage(moduleFiles(), path_, [&](ImageSource& image) {
    if (!directory_) directory_ = loadLevelDirectory(image);
    levels_[number] = std::make_shared<LevelCopy>(scanLevel(image, *directory_, number), directory_->levels[number],
                                                  path_, moduleFiles());
    return true;
  });
  return levels_[number];
}

std::vector<std::shared_ptr<LevelCopy>> ImageState::allLevels() {
  std::vector<std::shared_ptr<LevelCopy>> all;
  for (int number = 0; number < LevelCount; ++number) all.push_back(level(uint8_t(number)));
  return all;
}

bool ImageState::changed() const {
  for (const auto& level : levels_)
    if (level && level->changed()) return true;
  return false;
}

std::optional<ModuleError> ImageState::save() {
  // The claim is missing either because the image was opened for reading or because it was closed,
  // and closed_ chooses the text. This comes before the search for changes, so a read-only image
  // is refused even when nothing was changed.
  if (!claim_)
    return ModuleError{ModuleFailure::ReadOnly, closed_ ? "the image '" + path_ + "' is closed; nothing was written"
                                                        : "the image '" + path_ +
                                                              "' was opened without write=True; nothing was written"};
  std::vector<RoomExtent> extents;
  for (const auto& level : levels_)
    if (level)
      for (const RoomExtent& extent : level->changedExtents()) extents.push_back(extent);
  // With nothing changed the guarded write is not started at all.
  if (extents.empty()) return std::nullopt;
  if (std::optional<ModuleError> failure = writeGuarded(extents)) return failure;
  // Reached only after the write succeeded; after a failure the marks stay, so a later save()
  // offers the same changes again.
  for (const auto& level : levels_)
    if (level) level->markSaved();
  return std::nullopt;
}

// May be called again without effect, as happens when a script closes the image inside a with
// block.
void ImageState::close() {
  claim_.reset();
  closed_ = true;
}

// Needs the claim, which save() has checked. The callback answers with an empty string for success
// and otherwise with the reason; a waiting journal keeps its own kind, so that Python can tell it
// from other failed writes.
std::optional<ModuleError> ImageState::writeGuarded(std::span<const RoomExtent> extents) {
  GuardedWrite result = writeImageGuarded(moduleFiles(), path_, *claim_, [&](ImageFile& opened) {
    size_t refused = 0;
    ImageStatus status = saveRoomExtents(opened, extents, &refused);
    return status == ImageStatus::Done ? std::string()
                                       : "the image was not changed: " + writeRefusal(status, extents, refused);
  });
  if (result.written()) return std::nullopt;
  return ModuleError{result.status == GuardedWriteStatus::JournalPending ? ModuleFailure::JournalPending
                                                                         : ModuleFailure::Write,
                     result.reason};
}

// Reads the file anew on each call and changes only the copy in memory; the change marks stay as
// they are.
std::optional<std::vector<uint8_t>> ImageState::bytesWithChanges() const {
  std::optional<std::vector<uint8_t>> bytes = readWholeImage(moduleFiles(), path_);
  if (bytes)
    for (const auto& level : levels_)
      if (level) applyExtents(*bytes, level->changedExtents());
  return bytes;
}

}  // namespace tolvane
