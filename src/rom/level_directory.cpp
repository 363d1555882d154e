/*
 * Turns the 3-byte pointers of each level's directory record into file offsets, through one
 * read-only open of the image.
 */
#include "rom/level_directory.h"

#include "rom/image_file.h"
#include "rom/layout.h"

LevelDirectory loadLevelDirectory(const std::string& imagePath) {
  LevelDirectory directory;
  auto image = ImageFile::open(imagePath, ImageAccess::ReadOnly);
  // A failed open returns all-zero slots, just as reads that deliver nothing would.
  if (!image) return directory;
  for (int level = 0; level < LevelCount; ++level) {
    std::array<uint8_t, 60> bytes{};
    // A short read of 59 bytes fills slots 0 to 18 and leaves slot 19 at 0.
    size_t delivered = image->read(LevelDirectoryOffset + level * LevelRecordStride, bytes);
    // Only pointers whose three bytes were all read are translated.
    for (size_t slot = 0; slot < 20 && slot * 3 + 3 <= delivered; ++slot)
      directory.levels[level].slots[slot] = readStoredPointer(&bytes[slot * 3]);
  }
  return directory;
}
