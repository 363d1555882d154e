// The comparison of two image files read piece by piece gives what the comparison of the two held in memory
// gives, while reading rooms only where bytes or tables differ; a file that cannot be read to its end is said.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/image_diff.h"
#include "demo/demo_image.h"
#include "rom/image_windows.h"
#include "rom/room_management.h"

namespace tolvane {

namespace {

using Bytes = std::vector<uint8_t>;

// Counts the reads that reach the image, and delivers nothing past `readable`.
class CountingImage final : public ImageSource {
public:
  explicit CountingImage(const Bytes& bytes, uint64_t readable = UINT64_MAX) : memory_(bytes), readable_(readable) {}
  uint64_t length() const override { return memory_.length(); }
  size_t read(uint64_t offset, std::span<uint8_t> out) override {
    ++reads;
    if (offset >= readable_) return 0;
    return memory_.read(offset, out.first(std::min<uint64_t>(out.size(), readable_ - offset)));
  }
  int reads = 0;

private:
  MemoryImage memory_;
  uint64_t readable_;
};

Bytes largestDemo() {
  Bytes image = makeDemoImage();
  image.resize(expectedImageLength(MaxExpansionBlocks), 0xFF);
  return image;
}

void expectSameComparison(const ImageComparison& pieces, const ImageComparison& whole) {
  EXPECT_EQ(pieces.sameBytes, whole.sameBytes);
  EXPECT_EQ(pieces.oldLength, whole.oldLength);
  EXPECT_EQ(pieces.newLength, whole.newLength);
  EXPECT_EQ(pieces.levels, whole.levels);
  EXPECT_EQ(pieces.other, whole.other);
}

}  // namespace

TEST(ImageDiff, PiecesGiveWhatTheWholeImagesGive) {
  const Bytes old = largestDemo();
  MemoryImage source(old);
  LevelTables tables;
  loadLevelTables(source, loadLevelDirectory(source).levels[2], tables);
  uint8_t room = 0;
  while (isEmptyRoom(tables, 2, room)) ++room;
  uint32_t recordSlot = loadLevelDirectory(source).levels[2].slots[LevelRecord::ExitsAndTilePointers];

  Bytes oneCell = old, moved = old, shorter = old;
  oneCell[tables.roomTilePointers[room] + 7] ^= 1;
  // The room's data copied into the first appended block, one cell changed, its tile pointer moved there; and a
  // run of bytes outside every room across the border of two pieces.
  uint32_t at = expansionBlockStart(1) + 0x4000;
  std::copy_n(old.begin() + tables.roomTilePointers[room], RoomTilesSize, moved.begin() + at);
  moved[at + 3] ^= 0x40;
  writeStoredPointer(at, &moved[recordSlot + 256 + 3 * room]);
  std::fill_n(moved.begin() + 20 * ComparisonPieceBytes - 10, 20, 0x00);
  shorter.resize(old.size() - ExpansionBlockSize - 5);
  shorter[tables.roomObjectPointers[room] + 1] ^= 2;

  for (const Bytes* now : std::initializer_list<const Bytes*>{&old, &oneCell, &moved, &shorter}) {
    CountingImage oldImage(old), newImage(*now);
    PiecewiseComparison pieces = compareImagesInPieces(oldImage, newImage);
    ASSERT_EQ(pieces.read, ComparisonRead::Done);
    expectSameComparison(pieces.comparison, compareImages(old, *now));
    expectSameComparison(compareImagesInPieces(newImage, oldImage).comparison, compareImages(*now, old));
  }
  CountingImage before(old), after(oneCell);
  ImageComparison cell = compareImagesInPieces(before, after).comparison;
  ASSERT_EQ(cell.levels.size(), 1u);
  EXPECT_EQ(cell.levels[0].level, 2);
  EXPECT_EQ(cell.levels[0].rooms, (std::vector<RoomChanges>{{room, {7}, {}, {}}})) << "the room whose byte differs";
  EXPECT_TRUE(cell.other.empty());

  CountingImage oldImage(old), newImage(moved);
  ImageComparison found = compareImagesInPieces(oldImage, newImage).comparison;
  ASSERT_EQ(found.other.size(), 1u);
  EXPECT_EQ(found.other[0], (ByteRange{20 * ComparisonPieceBytes - 10, 20})) << "one run across two pieces";
  ASSERT_EQ(found.levels.size(), 1u);
  EXPECT_EQ(found.levels[0].locations, std::vector<uint8_t>{room});
  ASSERT_EQ(found.levels[0].rooms.size(), 1u);
  EXPECT_EQ(found.levels[0].rooms[0].tiles, std::vector<uint8_t>{3});
}

TEST(ImageDiff, ReadsRoomsOnlyWhereBytesDifferAndSaysWhichFileEndedEarly) {
  const Bytes old = largestDemo();
  Bytes oneCell = old;
  oneCell[0x50000 + 0x123] ^= 1;
  CountingImage same(old), changed(oneCell);
  ASSERT_EQ(compareImagesInPieces(same, changed).read, ComparisonRead::Done);
  int pieces = int((old.size() + ComparisonPieceBytes - 1) / ComparisonPieceBytes);
  // The pieces, the directory and 11 levels' two tables, and a few windows of rooms near the changed byte.
  EXPECT_LE(changed.reads, pieces + 1 + 2 * LevelCount + 8);

  CountingImage whole(old), cut(old, 5 * ComparisonPieceBytes + 3);
  EXPECT_EQ(compareImagesInPieces(whole, cut).read, ComparisonRead::NewUnreadable);
  EXPECT_EQ(compareImagesInPieces(cut, whole).read, ComparisonRead::OldUnreadable);
}

TEST(ImageWindows, ReadsAsTheImageDoesThroughFewReads) {
  Bytes bytes(300000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31 + (i >> 9));
  CountingImage image(bytes);
  ImageWindows windows(image);
  std::vector<uint8_t> got(768), expected(768);
  int asked = 0;
  // Two ascending streams, as a level's room tiles and objects lie, and reads at and past the end.
  for (uint64_t at = 0; at + 768 <= 140000; at += 700, ++asked) {
    for (uint64_t offset : {at, at + 150000}) {
      size_t count = windows.read(offset, got);
      ASSERT_EQ(count, MemoryImage(bytes).read(offset, expected)) << offset;
      ASSERT_TRUE(std::equal(got.begin(), got.begin() + long(count), expected.begin())) << offset;
    }
  }
  EXPECT_LT(image.reads, 2 * asked / 10) << "a window serves many reads";
  EXPECT_EQ(windows.read(bytes.size() - 100, got), 100u);
  EXPECT_EQ(windows.read(bytes.size(), got), 0u);
  std::vector<uint8_t> large(ImageWindows::WindowBytes + 1);
  EXPECT_EQ(windows.read(10, large), large.size());
  EXPECT_TRUE(std::equal(large.begin(), large.end(), bytes.begin() + 10));
}

}  // namespace tolvane
