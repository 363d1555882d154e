#pragma once
// Bounded access to the cartridge image. Every operation opens the image by path, transfers at absolute
// offsets and closes it again; nothing keeps the file open between operations.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "rom/image_source.h"

namespace tolvane {

// The 512-byte header ahead of the ROM: never written.
inline constexpr uint32_t ImageHeaderSize = 0x200;

enum class ImageAccess { ReadWrite, ReadOnly };

class ImageFile final : public ImageSource {
public:
  // Opens an existing image (never creates one). Where the platform has advisory locks, a writer takes an
  // exclusive one and a reader a shared one, so that no one reads an image while another editor writes it.
  // A read-only image refuses every write.
  static std::optional<ImageFile> open(const std::string& path, ImageAccess access = ImageAccess::ReadWrite);

  ImageFile(ImageFile&& other) noexcept;
  ImageFile& operator=(ImageFile&& other) noexcept;
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;
  ~ImageFile();

  uint64_t length() const override { return length_; }

  // Reads up to out.size() bytes at offset, never past the end of the file; returns how many were delivered.
  // Bytes of out that were not delivered keep what they held.
  size_t read(uint64_t offset, std::span<uint8_t> out) override;

  // Writes data at offset. Refuses (returns false, writes nothing) a write that would touch the header or
  // reach past the end of the file: only append() makes the image longer.
  bool write(uint64_t offset, std::span<const uint8_t> data);

  // Appends data at the end of the file. Returns false when not every byte reached the file.
  bool append(std::span<const uint8_t> data);

  // Cuts the file back to length (used to undo a partly appended block).
  bool truncate(uint64_t length);

  // Flushes and closes; false when buffered bytes could not be written. The destructor closes too.
  bool close();

private:
  ImageFile(std::FILE* file, uint64_t length, bool writable) : file_(file), length_(length), writable_(writable) {}
  std::FILE* file_ = nullptr;
  uint64_t length_ = 0;
  bool writable_ = false;
  bool failed_ = false;
};

// One-shot forms: open, transfer, close (reads open the image read-only).
size_t readImage(const std::string& path, uint64_t offset, std::span<uint8_t> out);
bool writeImage(const std::string& path, uint64_t offset, std::span<const uint8_t> data);
std::optional<uint64_t> imageLength(const std::string& path);

// Runs read(ImageSource&) over the image opened read-only for the length of the call, so that one open serves
// all of its reads; an image that cannot be opened delivers nothing.
template <class Read>
auto readingImage(const std::string& path, Read read) {
  std::optional<ImageFile> file = ImageFile::open(path, ImageAccess::ReadOnly);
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
  WriteFailed,    // the file refused some of the bytes
};


// The copy of the image that the editor makes before it first changes the image in a run.
// The backup's path: the image's path followed by ".bak".
std::string backupPathFor(const std::string& imagePath);

// Copies the image to backupPathFor(imagePath) through a temporary file beside it, checks that the copy holds the
// same bytes, and only then puts it in place of an older backup. On failure an older backup is left as it was.
enum class BackupStatus { Done, CopyFailed, NotPutInPlace };
BackupStatus backupImage(const std::string& imagePath);

}  // namespace tolvane
