#pragma once
// Bounded access to the cartridge image: ImageSource, what every read goes through (the file, or the same bytes
// held in memory), and ImageFile. Every operation opens the image by path, transfers at absolute offsets and
// closes it again; nothing keeps the file open between operations. Also the statuses of writes and the backup.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "rom/file_handle.h"

namespace tolvane {

// What every read of the image goes through: the file (ImageFile) or the same bytes held in memory
// (MemoryImage, for checks that read many images without a file). A read never goes past the end.

class ImageSource {
public:
  virtual uint64_t length() const = 0;
  // Reads up to out.size() bytes at offset, never past the end; returns how many were delivered. Bytes of out
  // that were not delivered keep what they held.
  virtual size_t read(uint64_t offset, std::span<uint8_t> out) = 0;

protected:
  ImageSource() = default;
  ImageSource(const ImageSource&) = default;
  ImageSource& operator=(const ImageSource&) = default;
  ~ImageSource() = default;
};

// An image's bytes in memory, read as the file would be; the bytes must outlive it.
class MemoryImage final : public ImageSource {
public:
  explicit MemoryImage(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t length() const override { return bytes_.size(); }
  size_t read(uint64_t offset, std::span<uint8_t> out) override;

private:
  std::span<const uint8_t> bytes_;
};


// The 512-byte header ahead of the ROM: never written.
inline constexpr uint32_t ImageHeaderSize = 0x200;

enum class ImageAccess { ReadWrite, ReadOnly };

// How long an operation waits for another program's lock on the image (a writer's, for a reader) before it
// gives up.
inline constexpr int ImageLockWaitMilliseconds = 2000;

class ImageFile final : public ImageSource {
public:
  // Opens an existing image (never creates one). A writer takes an exclusive advisory lock and a reader a shared
  // one, each waiting a short while for another's, so that no one reads an image while another program writes
  // it. A read-only image refuses every write.
  static std::optional<ImageFile> open(FileSystem& files, const std::string& path,
                                       ImageAccess access = ImageAccess::ReadWrite);

  uint64_t length() const override { return length_; }
  const std::string& path() const { return path_; }
  std::optional<FileIdentity> identity() const { return file_.identity(); }
  FileSystem& files() const { return file_.files(); }

  // Reads up to out.size() bytes at offset, never past the end of the file; returns how many were delivered.
  // Bytes of out that were not delivered keep what they held.
  size_t read(uint64_t offset, std::span<uint8_t> out) override;

  // Writes data at offset. Refuses (returns false, writes nothing) a write that would touch the header or
  // reach past the end of the file: only append() makes the image longer. These write without a journal;
  // every change of the editor goes through writeImageChanges (image_journal.h) instead.
  bool write(uint64_t offset, std::span<const uint8_t> data);

  // Appends data at the end of the file. Returns false when not every byte reached the file.
  bool append(std::span<const uint8_t> data);

  // Cuts the file back to length.
  bool truncate(uint64_t length);

  // Waits until what was written has reached the device.
  bool sync() { return file_.sync(); }

  // Closes; false when the close failed. The destructor closes too.
  bool close();

private:
  ImageFile(FileHandle file, std::string path, uint64_t length, bool writable)
      : file_(std::move(file)), path_(std::move(path)), length_(length), writable_(writable) {}
  FileHandle file_;
  std::string path_;
  uint64_t length_ = 0;
  bool writable_ = false;
};

// The name of a file the editor keeps beside the image (its backup, journal, lock): the image's name followed
// by suffix. When that would pass the 255 bytes a file name may have, the image's name is cut short and a
// hash of the whole name keeps it apart from other images of the folder.
std::string besideImage(const std::string& imagePath, const std::string& suffix);

// One-shot forms: open, transfer, close (reads open the image read-only; writeImage is in image_journal.h).
size_t readImage(FileSystem& files, const std::string& path, uint64_t offset, std::span<uint8_t> out);
std::optional<uint64_t> imageLength(FileSystem& files, const std::string& path);
// The image's bytes, read whole through one open; nothing when it cannot be read or is longer than `limit`.
std::optional<std::vector<uint8_t>> readWholeImage(FileSystem& files, const std::string& path,
                                                   uint64_t limit = UINT64_MAX);

// Runs read(ImageSource&) over the image opened read-only for the length of the call, so that one open serves
// all of its reads; an image that cannot be opened delivers nothing.
template <class Read>
auto readingImage(FileSystem& files, const std::string& path, Read read) {
  std::optional<ImageFile> file = ImageFile::open(files, path, ImageAccess::ReadOnly);
  MemoryImage nothing({});
  return file ? read(static_cast<ImageSource&>(*file)) : read(static_cast<ImageSource&>(nothing));
}

// The outcome of an operation that writes the image, so that the editor can tell the user what happened.
enum class ImageStatus {
  Done,
  OpenFailed,     // the image could not be opened for reading and writing
  NoDataSpace,    // the room has no data of its own (its pointer is EmptyRoomOffset)
  OutsideImage,   // the offset lies in the header or the data would reach past the end of the image
  TablesNotLoaded,// the level's tables were not read whole, so writing them back would store unread bytes
  Overlapping,    // two parts of the change lie over each other with different bytes: one would not be stored
  OverTables,     // a room's data lies over the level directory, a level's room tables or the expansion header
  TablesOverDirectory, // a level's room tables lie over the level directory or the expansion header
  WriteFailed,    // the file refused some of the bytes (the image keeps its old bytes and length)
  JournalFailed,  // the rollback journal could not be written beside the image; nothing was written
  JournalPending, // a journal of an earlier write is still beside the image; nothing was written
};


// The copy of the image that the editor makes before it first changes the image in a run.
// The backup's path: the image's path followed by ".bak".
std::string backupPathFor(const std::string& imagePath);

// Copies the image to backupPathFor(imagePath) through a new temporary file of a short name beside it (created
// exclusively, following no link), checks that the copy has the image's length and bytes, flushes it, and only
// then puts it in place of an older backup. On failure an older backup is left as it was.
enum class BackupStatus { Done, ImageUnreadable, TemporaryNotCreated, CopyFailed, CopyDiffers, NotPutInPlace };
BackupStatus backupImage(FileSystem& files, const std::string& imagePath);

}  // namespace tolvane
