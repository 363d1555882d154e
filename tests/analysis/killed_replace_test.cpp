// A replace killed at every step of its write (support/killed_writes.h) leaves only the old or the new image.
#include <gtest/gtest.h>

#include "analysis/analysis_fixture.h"
#include "support/killed_writes.h"
#include "support/synthetic_image.h"

namespace tolvane {

TEST(KilledWrite, AReplaceAcrossALevelLeavesTheOldOrTheNewImage) {
  // Each of the level's 16 distinct rooms holds tile 0x20 once, and 256 rooms share them: 16 stretches of the
  // image in one write.
  expectOldOrNew(SyntheticImage::standard().bytes, [](const std::string& path) {
    auto levels = readingImage(testFiles(), path, [](ImageSource& image) { return scanLevels(image, 2); });
    ReplacePlan plan = planReplace(levels, CodeLayer::Tiles, 0x20, 0x99);
    if (plan.extents.size() != 16 || plan.rooms.size() != 256 || replaceOnDisk(path, plan) != ImageStatus::Done)
      std::abort();
  }, 4);
}

}  // namespace tolvane
