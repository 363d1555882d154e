// What the Level Canvas costs on a full level (level 2 of the demo with every room given data: in memory, the
// rooms without data of their own point at the first room's): opening it to its first paint (the rooms in view;
// the others follow from the event loop) and to every room composed, against composing the level's picture in
// memory as level-image does without the PNG; scrolling one screen at 100 % and at 1/8
// against a QScrollArea that shows a QImage of the same size; and the memory the open canvas adds (two
// processes). The windows
// are on the offscreen platform, painted into their backing store in this process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <cstring>
#include <memory>

#include "child_process.h"
#include "editor_fixture.h"
#include "graphics/level_picture.h"
#include "platform/qt/level_canvas_window.h"
#include "ratio_report.h"

using namespace tolvane;

namespace {

Editor* editor = nullptr;
QtPlatform* platform = nullptr;

// Every room of the level has data: those without point at the current room's.
void fillLevel(Editor& e) {
  for (int room = 0; room < 256; ++room) {
    if (e.tables.roomTilePointers[size_t(room)] != EmptyRoomOffset) continue;
    e.tables.roomTilePointers[size_t(room)] = e.tables.roomTilePointers[e.state.currentRoom];
    e.tables.roomObjectPointers[size_t(room)] = e.tables.roomObjectPointers[e.state.currentRoom];
  }
}

void paintNow(QWidget* widget) {
  widget->repaint();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void ComposeLevelPicture(benchmark::State& state) {
  const OptionFlags& options = editor->state.options;
  for (auto _ : state) {
    std::optional<ImageFile> image = ImageFile::open(*editor->files, editor->state.romPath, ImageAccess::ReadOnly);
    Views& views = editor->views;
    LevelPicture picture(*image, views, editor->tables, editor->state.currentLevel,
                         options.isOne(OptionFlags::showObjects1), options.isOne(OptionFlags::showObjects2));
    uint16_t sum = 0;
    for (int y = 0; y < LevelPictureHeight; ++y) sum = uint16_t(sum + picture.row(y)[y]);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ComposeLevelPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenCanvasToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    auto canvas = std::make_unique<LevelCanvasWindow>(*editor, platform->mainWindow());
    canvas->open();
    paintNow(canvas->viewport());
    state.PauseTiming();
    canvas.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenCanvasToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first paint shows the rooms in view; the others are composed right after, from the event loop.
void OpenCanvasComposingEveryRoom(benchmark::State& state) {
  for (auto _ : state) {
    auto canvas = std::make_unique<LevelCanvasWindow>(*editor, platform->mainWindow());
    canvas->open();
    paintNow(canvas->viewport());
    QApplication::processEvents();
    if (canvas->canvas().stale.any()) state.SkipWithError("rooms left to compose");
    state.PauseTiming();
    canvas.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenCanvasComposingEveryRoom)->Unit(benchmark::kMillisecond)->UseRealTime();

// One screen down and back up, per iteration two scrolls of a whole page, each painted.
void scrollScreens(benchmark::State& state, QAbstractScrollArea* area) {
  QScrollBar* bar = area->verticalScrollBar();
  bar->setValue(0);
  paintNow(area->viewport());
  for (auto _ : state) {
    bar->setValue(bar->pageStep());
    paintNow(area->viewport());
    bar->setValue(0);
    paintNow(area->viewport());
  }
}

// The canvas at a zoom and the scroll area beside it, the same size: 3 x 3 rooms at 100 %, at 1/8 a view of
// 256 x 176 over the 512 x 352 picture.
QSize viewFor(int eighths) { return eighths == 8 ? QSize(768, 528) : QSize(256, 176); }

void ScrollCanvas(benchmark::State& state) {
  int eighths = int(state.range(0));
  auto canvas = std::make_unique<LevelCanvasWindow>(*editor, platform->mainWindow());
  canvas->open();
  canvas->setZoom(eighths);
  canvas->resize(canvas->size() - canvas->viewport()->size() + viewFor(eighths));
  QApplication::processEvents();
  scrollScreens(state, canvas.get());
}
BENCHMARK(ScrollCanvas)->Arg(8)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void ScrollImageInScrollArea(benchmark::State& state) {
  int eighths = int(state.range(0));
  QImage image(zoomedCanvasWidth(eighths), zoomedCanvasHeight(eighths), QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QScrollArea area;
  auto* label = new QLabel;
  label->setPixmap(QPixmap::fromImage(image));
  area.setWidget(label);
  area.show();
  area.resize(area.size() - area.viewport()->size() + viewFor(eighths));
  QApplication::processEvents();
  scrollScreens(state, &area);
}
BENCHMARK(ScrollImageInScrollArea)->Arg(8)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

const char* program = nullptr;  // this benchmark, run again as a child for the memory figure

// The peak memory of the editor on the full level with the canvas opened and shown at every zoom, against the
// editor without it: each a process of its own (this program with --child-with-canvas or --child-without).
void CanvasMemory(benchmark::State& state) {
  double added = 0;
  for (auto _ : state) {
    bench::ChildRun with = bench::runChild({program, "--child-with-canvas"});
    bench::ChildRun without = bench::runChild({program, "--child-without"});
    if (with.status != 0 || without.status != 0) state.SkipWithError("the child process failed");
    added = with.peakMiB - without.peakMiB;
  }
  state.counters["added_MiB"] = added;
  state.counters["budget_MiB"] = 48;
}
BENCHMARK(CanvasMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The child's session: the canvas opened, composed whole and painted at every zoom, or nothing.
int childSession(Editor& e, QtPlatform& p, bool withCanvas) {
  fillLevel(e);
  refreshViews(e);
  if (!withCanvas) return 0;
  p.showLevelCanvas();
  QApplication::processEvents();
  for (int eighths : CanvasZoomSteps) {
    p.levelCanvas()->setZoom(eighths);
    paintNow(p.levelCanvas()->viewport());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  program = argv[0];
  if (argc == 2 && (std::strcmp(argv[1], "--child-with-canvas") == 0 || std::strcmp(argv[1], "--child-without") == 0)) {
    bool withCanvas = std::strcmp(argv[1], "--child-with-canvas") == 0;
    return bench::runInEditor("tolvane-canvas-memory.bin", [&](Editor& e, QtPlatform& p, bench::Demo&) {
      return childSession(e, p, withCanvas);
    });
  }
  return bench::runInEditor("tolvane-canvas-bench.bin", [&](Editor& e, QtPlatform& p, bench::Demo&) {
    editor = &e;
    platform = &p;
    fillLevel(e);
    refreshViews(e);
    return bench::runWithRatios(
        argc, argv,
        {{"Opening the canvas on a full level to its first paint vs composing the level's picture",
          "OpenCanvasToFirstPaint", "ComposeLevelPicture", 1.5},
         {"Scrolling the canvas one screen at 100 % vs a QScrollArea showing a QImage", "ScrollCanvas/8",
          "ScrollImageInScrollArea/8", 2},
         {"Scrolling the canvas one screen at 1/8 vs a QScrollArea showing a QImage", "ScrollCanvas/1",
          "ScrollImageInScrollArea/1", 2},
         {"Memory the open canvas adds vs the 48 MiB it may", "CanvasMemory:added_MiB",
          "CanvasMemory:budget_MiB", 1},
         {"Opening the canvas and composing every room vs composing the level's picture", "OpenCanvasComposingEveryRoom",
          "ComposeLevelPicture", 0}});
  });
}
