#pragma once
// The image as a pass over many small extents reads it when those extents come mostly in ascending order, in a
// few streams (a level's rooms: their tiles in one stretch, their objects in another): through a few windows of
// the file, each refilled, in one read, from the offset asked for when a read falls outside all of them. The
// windows are made once and reused, so that a pass over a large image touches no more memory than they hold,
// where holding what was read (ImageGranules) would touch as much as the pass reads.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "rom/image_file.h"

namespace tolvane {

class ImageWindows final : public ImageSource {
public:
  // Reads through `image`, which must outlive this.
  explicit ImageWindows(ImageSource& image) : image_(image) {}

  uint64_t length() const override { return image_.length(); }
  size_t read(uint64_t offset, std::span<uint8_t> out) override;

  static constexpr size_t WindowBytes = 16 * 1024;
  static constexpr size_t WindowCount = 4;

private:
  struct Window {
    uint64_t start = 0;
    size_t delivered = 0;  // bytes [start, start + delivered) are held
    uint64_t lastUse = 0;  // 0: never filled
  };
  Window& refill(uint64_t offset);

  ImageSource& image_;
  std::array<Window, WindowCount> windows_{};
  // Made at the first refill and left uninitialised: only what the image delivered is ever copied out.
  std::unique_ptr<uint8_t[]> bytes_;
  uint64_t uses_ = 0;
};

}  // namespace tolvane
