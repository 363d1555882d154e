#pragma once
// What every read of the image goes through: the file (ImageFile) or the same bytes held in memory
// (MemoryImage, for checks that read many images without a file). A read never goes past the end.
#include <cstdint>
#include <span>

namespace tolvane {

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

}  // namespace tolvane
