#pragma once
// What the tests of the Tiled verbs share: the demo image made once and Tiled's own programs run headless.
#include <QProcess>
#include <QProcessEnvironment>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "cli_fixture.h"
#include "rom/layout.h"
#include "rom/room_data.h"
#include "support/map_text.h"

namespace tolvane {

// Runs tmxrasterizer or tiled without a display. A program that cannot be started is a failed run (status -1)
// whose stderr says so: the tests need Tiled, which setup.sh installs.
inline CliResult runTiledProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  CliResult result;
  if (!process.waitForStarted(30000)) {
    result.err = program.toStdString() + " could not be started; install Debian's package tiled (setup.sh does)";
    return result;
  }
  process.waitForFinished(120000);
  result.crashed = process.exitStatus() != QProcess::NormalExit;
  result.status = result.crashed ? -1 : process.exitCode();
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

// The demo image made once for a whole test program, copied for each test that changes it.
inline const std::vector<uint8_t>& demoImage() {
  static const std::vector<uint8_t> bytes = [] {
    TempDir dir;
    std::string path = dir.file("demo.bin");
    CliResult made = runCli({"make-demo", q(path)});
    EXPECT_EQ(made.status, 0) << made.err;
    return readFile(path);
  }();
  return bytes;
}

// Where a room's cells lie in an image, as its level's tables say.
struct RoomPlace {
  uint32_t tiles = 0;
  uint32_t objects = 0;
};
inline RoomPlace roomPlace(const std::string& image, int level, int room) {
  LevelTables tables;
  loadLevelTables(testFiles(), image, loadLevelDirectory(testFiles(), image).levels[level], tables);
  return {tables.roomTilePointers[room], tables.roomObjectPointers[room]};
}

// Points a room of a level at the given data in the image's bytes, as if the level's tables said so.
inline void pointRoomAt(std::vector<uint8_t>& bytes, const std::string& image, int level, int room, RoomPlace at) {
  LevelRecord record = loadLevelDirectory(testFiles(), image).levels[level];
  writeStoredPointer(at.tiles, &bytes[record.slots[LevelRecord::ExitsAndTilePointers] + 256 + 3 * room]);
  writeStoredPointer(at.objects, &bytes[record.slots[LevelRecord::ObjectPointers] + 3 * room]);
}

}  // namespace tolvane
