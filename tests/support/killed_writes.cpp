/*
 * Repeats one write on fresh copies of an image, killing it at a different point each time and
 * checking what recovery leaves. The observers receive only the step, so they share file-level
 * variables: the recording run fills recordedSteps, killPoints turns those sizes into kill points,
 * and each child sets killAt and stepsSeen before it writes. The write must take the same steps on
 * each run, since a kill point is a step index from the recorded one.
 */
#include "support/killed_writes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "rom/image_journal.h"
#include "support/child_process.h"
#include "support/synthetic_image.h"
#include "support/test_files.h"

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
  // Writes the kept prefix itself, since the step has not run yet. A failed write exits with 3,
  // which the parent's check for SIGKILL then rejects.
  if (killAt.keep > 0 && pwrite(step.descriptor, step.bytes.data(), killAt.keep, off_t(step.offset)) < 0) _exit(3);
  raise(SIGKILL);
}

// Before every step, and inside every write after each of `pieces` equal parts of its bytes.
std::vector<KillPoint> killPoints(const std::vector<size_t>& steps, size_t pieces) {
  std::vector<KillPoint> points;
  for (size_t step = 0; step < steps.size(); ++step) {
    points.push_back({step, 0});
    for (size_t part = 1; part < pieces; ++part) {
      // Rounds down: 10 bytes in 4 pieces give keeps of 0, 2, 5 and 7. The test below drops
      // repeats, so 2 bytes give just 0 and 1.
      size_t keep = steps[step] * part / pieces;
      if (keep > points.back().keep && keep < steps[step]) points.push_back({step, keep});
    }
  }
  return points;
}

}  // namespace

void expectOldOrNew(const std::vector<uint8_t>& old, const std::function<void(const std::string& imagePath)>& write,
                    size_t pieces) {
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
    // The previous round may have left the new image, so each one starts from the old bytes again.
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
  // Without both outcomes the kills would have missed one side of the point where the write takes
  // effect.
  EXPECT_GT(oldImages, 0);
  EXPECT_GT(newImages, 0);
  std::cout << points.size() << " kill points: " << oldImages << " old images, " << newImages << " new\n";
}


}  // namespace tolvane
