// Writes killed at each of their steps in another process (before each write, flush, removal, and part-way
// through each write): reopened and rolled back as start-up does, the image is the old one or the new one,
// byte for byte, and no journal is left.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_files.h"
#include "rom/image_journal.h"
#include "rom/room_data.h"
#include "rom/room_management.h"
#include "support/child_process.h"
#include "support/synthetic_image.h"

namespace tolvane {

namespace {

// The bytes each step of a write wrote (0 for the steps that write none), as the run without a kill took them.
std::vector<size_t> recordedSteps;
void recordStep(const FileStep& step) { recordedSteps.push_back(step.bytes.size()); }

// Killed at `step` (counted from 0), once `keep` of its bytes have reached the file.
struct KillPoint {
  size_t step;
  size_t keep;
};
KillPoint killAt{};
size_t stepsSeen = 0;
void killAtPoint(const FileStep& step) {
  if (stepsSeen++ != killAt.step) return;
  if (killAt.keep > 0 && pwrite(step.descriptor, step.bytes.data(), killAt.keep, off_t(step.offset)) < 0) _exit(3);
  raise(SIGKILL);
}

// Before every step, and inside every write after each of `pieces` equal parts of its bytes.
std::vector<KillPoint> killPoints(const std::vector<size_t>& steps, size_t pieces) {
  std::vector<KillPoint> points;
  for (size_t step = 0; step < steps.size(); ++step) {
    points.push_back({step, 0});
    for (size_t part = 1; part < pieces; ++part) {
      size_t keep = steps[step] * part / pieces;
      if (keep > points.back().keep && keep < steps[step]) points.push_back({step, keep});
    }
  }
  return points;
}

using Write = std::function<void(const std::string& imagePath)>;

void expectOldOrNew(const std::vector<uint8_t>& old, const Write& write, size_t pieces) {
  TempDir dir;
  std::string path = dir.write("image.bin", old);
  recordedSteps.clear();
  testFiles().setStepObserver(recordStep);
  write(path);
  testFiles().setStepObserver(nullptr);
  const std::vector<uint8_t> fresh = readFile(path);
  ASSERT_NE(fresh, old);
  std::vector<KillPoint> points = killPoints(recordedSteps, pieces);
  EXPECT_GE(points.size(), 50u);
  int oldImages = 0, newImages = 0;
  for (const KillPoint& point : points) {
    SCOPED_TRACE("killed at step " + std::to_string(point.step) + " after " + std::to_string(point.keep) +
                 " of its " + std::to_string(recordedSteps[point.step]) + " bytes");
    dir.write("image.bin", old);
    int status = runInChild([&] {
      killAt = point;
      stepsSeen = 0;
      testFiles().setStepObserver(killAtPoint);
      write(path);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    recoverImageJournal(testFiles(), path);
    std::vector<uint8_t> now = readFile(path);
    if (now == old)
      ++oldImages;
    else if (now == fresh)
      ++newImages;
    else
      ADD_FAILURE() << "a mix of old and new: " << now.size() << " bytes, " << differences(now, old).size()
                    << " differ from the old image";
    EXPECT_EQ(dir.names(), std::set<std::string>{"image.bin"});
  }
  EXPECT_GT(oldImages, 0);
  EXPECT_GT(newImages, 0);
  std::cout << points.size() << " kill points: " << oldImages << " old images, " << newImages << " new\n";
}

// A level's tables and one of its rooms, as the editor has them before it writes.
struct Loaded {
  LevelDirectory directory;
  LevelTables tables;
  RoomData room;
  Loaded(const std::string& path, uint8_t level, uint8_t roomNumber) : directory(loadLevelDirectory(testFiles(), path)) {
    loadLevelTables(testFiles(), path, directory.levels[level], tables);
    loadRoom(testFiles(), path, tables, roomNumber, room);
  }
};

}  // namespace

TEST(KilledWrite, SaveMapLeavesTheOldOrTheNewRoom) {
  expectOldOrNew(SyntheticImage::standard().bytes, [](const std::string& path) {
    Loaded loaded(path, 2, 0x34);
    for (RoomCell& cell : loaded.room.cells) cell = {0x5A, 0x1234};
    saveRoom(testFiles(), path, loaded.tables, 0x34, loaded.room);
  }, 16);
}

TEST(KilledWrite, AnExpansionLeavesTheOldOrTheNewImage) {
  expectOldOrNew(SyntheticImage::standard().bytes, [](const std::string& path) {
    Loaded loaded(path, 4, 0x21);
    RoomBuffer buffer;
    FreedRooms freed;
    RoomContext context{testFiles(), path, loaded.directory, loaded.tables, loaded.room, buffer, freed, 4, 0x21};
    RoomSpacePlan plan = planRoomSpace(context);
    commitRoomSpace(context, plan, false);
  }, 4);
}

TEST(KilledWrite, TheRepairOfAnUnfinishedExpansionLeavesTheOldOrTheRepairedImage) {
  // An older editor's expansion killed before it wrote the header: a block of FF past what the header counts.
  std::vector<uint8_t> old = SyntheticImage::standard().bytes;
  old.resize(old.size() + ExpansionBlockSize / 4, 0xFF);
  expectOldOrNew(old, [](const std::string& path) {
    std::optional<UncountedTail> tail = findUncountedTail(testFiles(), path);
    ASSERT_TRUE(tail);
    std::optional<ImageFile> image = ImageFile::open(testFiles(), path);
    ASSERT_TRUE(image);
    ASSERT_EQ(cutUncountedTail(*image, *tail), ImageStatus::Done);
  }, 64);
}

}  // namespace tolvane
