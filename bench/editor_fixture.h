#pragma once
// The real editor on the demo image inside a benchmark program: the Qt windows on the offscreen platform, the
// settings file of a user who spread the tool windows out and shows the image's own graphics with both object
// layers, and the benchmarks run inside the editor's message loop once start-up has made every window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "support/test_files.h"
#include "demo_fixture.h"
#include "platform/qt/editor_window.h"
#include "platform/qt/qt_platform.h"
#include "shell/commands.h"
#include "shell/editor.h"
#include "shell/start_up.h"

namespace tolvane::bench {

// A level switch as the user makes it (the level's tables and start room read, its sheets rebuilt, every view
// recomposed and repainted), once an iteration: levels 2 and 3 in turn.
inline void switchLevels(benchmark::State& state, Editor& editor) {
  editor.state.mapChanged = 0;  // nothing to ask about
  uint8_t level = 2;
  for (auto _ : state) {
    level ^= 1;
    selectLevel(editor, level);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  }
  QApplication::processEvents();
}

// Settings beside the image: the windows spread out, every sheet from the image, both object layers shown,
// the level and room to open at.
inline void writeDemoSettings(const std::filesystem::path& image, uint8_t level, uint8_t room) {
  std::string bytes(SettingsFileSize, '\0');
  // Frame places of the main window, Map Data, Tile Selection, Object Selection, Object Selection 2, Room Selection.
  const uint32_t places[][2] = {{30, 40}, {0, 0}, {268, 0}, {140, 160}, {370, 160}, {0, 212}};
  for (int slot = 0; slot <= 5; ++slot) {
    uint32_t packed = places[slot][0] | places[slot][1] << 16;
    for (int i = 0; i < 4; ++i) bytes[8 * slot + i] = char(packed >> (8 * i));
  }
  for (int option : {0, 1, 4, 6, 7}) bytes[SettingsOptionsOffset + option] = 1;
  bytes[SettingsStateOffset] = char(room);
  bytes[SettingsStateOffset + 2] = char(level);
  std::ofstream(image.parent_path() / SettingsFileName, std::ios::binary).write(bytes.data(), SettingsFileSize);
}

// Runs `session` inside the editor's message loop on the demo image, then closes the editor as a user does;
// returns what the session returned. The windows are on the offscreen platform unless another is named.
inline int runInEditor(const char* imageName, const std::function<int(Editor&, QtPlatform&, Demo&)>& session,
                       const char* windowSystem = "offscreen") {
  static int argc = 1;
  static char name[] = "tolvane-bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", windowSystem);
  QApplication application(argc, argv);
  QTemporaryDir preferences;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
  Demo demo(imageName);
  writeDemoSettings(demo.path, demo.level, demo.roomNumber);
  auto editor = std::make_unique<Editor>();
  QtPlatform platform(*editor);
  editor->platform = &platform;
  editor->files = &testFiles();
  // Recovery records kept as in the user's editor (in a folder of the run's own), so that what keeping them
  // costs is measured too.
  QTemporaryDir state;
  editor->recovery.folder = state.path().toStdString() + "/recovery";
  int status = 0;
  QTimer starter;
  QObject::connect(&starter, &QTimer::timeout, [&] {
    if (!platform.toolWindow(WindowId::ObjectSelection2) || QApplication::activeModalWidget()) return;
    starter.stop();
    QApplication::processEvents();
    status = session(*editor, platform, demo);
    // What the benchmarks painted is not to be saved, nor asked about.
    editor->state.mapChanged = 0;
    editor->state.tablesChanged = false;
    platform.mainWindow()->close();
  });
  starter.start(5);
  runEditor(*editor, demo.path.string());
  std::filesystem::remove(demo.path.parent_path() / SettingsFileName);
  return status;
}

}  // namespace tolvane::bench
