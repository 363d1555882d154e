#pragma once
// The image as a rebuild reads it: its bytes fetched in granules of 16 KiB, each at most once, neighbouring
// missing granules in one read. A rebuild asks for a few large regions and many small scattered records (two
// pointer steps and a record for every object code); through the granules they cost a few large reads of one
// open file rather than a seek and a read each.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "rom/image_source.h"

namespace tolvane {

class ImageGranules final : public ImageSource {
public:
  // Reads through `image`, which must outlive this. Only what lies below `reach` is held (a rebuild reads
  // nothing that starts past what a stored pointer addresses); reads beyond it go to the image itself.
  explicit ImageGranules(ImageSource& image, uint64_t reach);

  uint64_t length() const override { return image_.length(); }
  size_t read(uint64_t offset, std::span<uint8_t> out) override;

private:
  static constexpr size_t GranuleBytes = 16 * 1024;
  // Fetches the granules [first, last] that are not here yet.
  void fetch(size_t first, size_t last);

  ImageSource& image_;
  size_t held_ = 0;                   // bytes [0, held_) of the image can be held
  std::unique_ptr<uint8_t[]> bytes_;  // left uninitialised: only the fetched granules are ever touched
  static constexpr uint32_t NotFetched = UINT32_MAX;
  std::vector<uint32_t> delivered_;   // per granule: how many of its bytes the image delivered, or NotFetched
};

}  // namespace tolvane
