#pragma once
// Reads of the image for the sheet builds. Offsets come from pointers in the image and are not trusted:
// a region that starts outside what a stored pointer can address, or past the end of the file, delivers
// nothing, and every byte not delivered is zero.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "rom/image_file.h"

class ImageRegions {
public:
  // Opens the image for the length of one build; an image that cannot be opened delivers only zeros.
  explicit ImageRegions(const std::string& imagePath) : image_(ImageFile::open(imagePath, ImageAccess::ReadOnly)) {}

  bool isOpen() const { return image_.has_value(); }

  // Fills out from the file offset in one read; returns how many bytes came from the image.
  size_t read(uint32_t offset, std::span<uint8_t> out);
  // A stored pointer at offset, translated to a file offset (a pointer not delivered translates to one that
  // no read accepts).
  uint32_t pointerAt(uint32_t offset);
  // A little-endian 16-bit word at offset.
  uint16_t wordAt(uint32_t offset);

private:
  std::optional<ImageFile> image_;
};
