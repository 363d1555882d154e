#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/sheet_assembly.h"
#include "rom/image_file.h"

namespace tolvane {

namespace {

// An image whose reads fail from a given offset on, as a file that goes bad part way.
class FailingImage final : public ImageSource {
public:
  FailingImage(std::span<const uint8_t> bytes, uint64_t failsFrom) : memory_(bytes), failsFrom_(failsFrom) {}
  uint64_t length() const override { return memory_.length(); }
  size_t read(uint64_t offset, std::span<uint8_t> out) override {
    if (offset >= failsFrom_) return 0;
    return memory_.read(offset, out.first(std::min<uint64_t>(out.size(), failsFrom_ - offset)));
  }

private:
  MemoryImage memory_;
  uint64_t failsFrom_;
};

}  // namespace

// Through the granules every read delivers what the image itself delivers, in count and bytes, whether the
// read lies inside one granule, spans several, reaches past what is held, past the end, or into a failed part.
TEST(ImageGranules, DeliverWhatTheImageDelivers) {
  std::vector<uint8_t> bytes(0x9100);  // two whole granules and part of a third
  std::mt19937 random(11);
  for (uint8_t& byte : bytes) byte = uint8_t(random());
  const std::pair<uint64_t, size_t> reads[] = {{0x200, 13},   {0x3FFE, 4},  {0x100, 0x8000}, {0x9000, 0x200},
                                               {0x9100, 4},   {0x20000, 4}, {0x8FFF, 1},     {0x6000, 0x3000},
                                               {0x7000, 0},   {0x5000, 0x10}};
  for (uint64_t failsFrom : {uint64_t(0x9100), uint64_t(0x6100)}) {
    FailingImage direct(bytes, failsFrom);
    FailingImage underneath(bytes, failsFrom);
    ImageGranules granules(underneath, 0x9000);  // the last 0x100 bytes are not held
    for (auto [offset, size] : reads) {
      std::vector<uint8_t> expected(size, 0xAA), got(size, 0xAA);
      EXPECT_EQ(granules.read(offset, got), direct.read(offset, expected)) << std::hex << offset << " " << failsFrom;
      EXPECT_EQ(got, expected) << std::hex << offset << " " << failsFrom;
    }
  }
}

}  // namespace tolvane
